#pragma once
// The program's version, as the build set it ("1.4.0").

namespace tavlon {

const char* ProgramVersion();

} // namespace tavlon
