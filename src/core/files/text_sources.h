#pragma once
// The texts an ELS search can run over, as the program's files hold them. The search window
// and tavlon-cli take the Hebrew text from here, so both search the same files with the same
// ranges.

#include "els/els_text_source.h"
#include "files/program_files.h"

namespace tavlon {

// Tanach.dat placed by Tanach.idx, with the corpus's search ranges (OpenCorpus first).
ElsTextSource HebrewTextSource(const ProgramFiles& files);

} // namespace tavlon
