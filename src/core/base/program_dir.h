#pragma once
// The program folder holds the corpus and every file the program keeps. It is the folder of
// the executable unless the command line (--home DIR) or the environment (TAVLON_HOME) names
// another one; the command line wins. Core code never looks it up on its own: callers resolve
// it once and pass paths down.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavlon {

inline constexpr const char* kHomeEnvironmentVariable = "TAVLON_HOME";

// The folder of the running executable (from /proc/self/exe, else from argv0).
std::filesystem::path ExecutableDir(const char* argv0);
// The folder of the running executable as the kernel names it (/proc/self/exe), or nothing
// when that cannot be read: for loading code, where a guess could run someone else's.
std::optional<std::filesystem::path> OwnExecutableDir();

// Where the picture module may be loaded from: beside the executable (a build) or in
// ../lib/tavlon (an installed program); nowhere when the executable's folder is not known.
std::vector<std::filesystem::path>
PictureModuleCandidates(const std::optional<std::filesystem::path>& executableDir,
                        const char* moduleFile);

// Where an installed program's data is, relative to the folder of its executable.
inline constexpr const char* kInstalledDataDir = "../share/tavlon";
// The user's own folder's name under the desktop's data folder.
inline constexpr const char* kUserDataFolderName = "Tavlon";

// True when the program may write files into folder. A folder without any write permission
// bit counts as read-only even for root, who passes every access check: an installer that
// marks the data folder read-only means it, whoever runs the program.
bool FolderWritable(const std::filesystem::path& folder);

// The user's data folder: $XDG_DATA_HOME/Tavlon, or ~/.local/share/Tavlon when XDG_DATA_HOME
// is unset or relative (as the desktop rules say to ignore it then). Empty when neither is
// known.
std::filesystem::path UserDataDir(const char* xdgDataHome, const char* userHome);

std::filesystem::path ResolveProgramDir(const std::optional<std::string>& homeOption,
                                        const char* homeEnvironment,
                                        const std::filesystem::path& executableDir);

} // namespace tavlon
