#pragma once
// The program folder holds the corpus and every file the program keeps. It is the folder of
// the executable unless the command line (--home DIR) or the environment (TAVLON_HOME) names
// another one; the command line wins. Core code never looks it up on its own: callers resolve
// it once and pass paths down.

#include <filesystem>
#include <optional>
#include <string>

namespace tavlon {

inline constexpr const char* kHomeEnvironmentVariable = "TAVLON_HOME";

// The folder of the running executable (from /proc/self/exe, else from argv0).
std::filesystem::path ExecutableDir(const char* argv0);

std::filesystem::path ResolveProgramDir(const std::optional<std::string>& homeOption,
                                        const char* homeEnvironment,
                                        const std::filesystem::path& executableDir);

} // namespace tavlon
