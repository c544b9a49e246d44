/*
 * Builds the ELS text source for the Hebrew text from the program's files.
 */
#include "files/text_sources.h"

namespace tavlon {

ElsTextSource HebrewTextSource(const ProgramFiles& files) {
    return ElsTextSource(files.TanachDat(), files.TanachIdx(), files.Tables().corpusRanges);
}

} // namespace tavlon
