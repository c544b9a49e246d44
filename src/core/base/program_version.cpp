/*
 * Returns the version string that the build defines as TAVLON_VERSION.
 */
#include "base/program_version.h"

namespace tavlon {

const char* ProgramVersion() {
    return TAVLON_VERSION;
}

} // namespace tavlon
