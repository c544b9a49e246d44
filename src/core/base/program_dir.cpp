/*
 * Finds the folders the program works from: the executable's folder, the places a module may be
 * loaded from, the user's data folder and the program folder. Each is chosen from the sources
 * passed in, in a fixed precedence. The functions read only the values given to them,
 * /proc/self/exe and the file system's permissions, and none of them creates a folder.
 */
#include "base/program_dir.h"

#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace tavlon {

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        // When /proc/self/exe cannot be read, argv0 is made absolute against the current folder,
        // so a bare name gives the current folder. If even that fails, the current folder is
        // returned.
        exe = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
        if (ec)
            return std::filesystem::current_path(ec);
    }
    return exe.parent_path();
}

std::optional<std::filesystem::path> OwnExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Unlike ExecutableDir there is no fallback to argv0, whose value is whatever the starting
    // process passed.
    if (ec || !exe.is_absolute())
        return std::nullopt;
    return exe.parent_path();
}

std::vector<std::filesystem::path>
PictureModuleCandidates(const std::optional<std::filesystem::path>& executableDir,
                        const char* moduleFile) {
    if (!executableDir)
        return {};
    // The executable's own folder is tried first. For /opt/x/bin the two paths are /opt/x/bin/mod
    // and /opt/x/lib/tavlon/mod.
    return {*executableDir / moduleFile,
            executableDir->parent_path() / "lib" / "tavlon" / moduleFile};
}

bool FolderWritable(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // Checked before access(), which succeeds for root even when no write bit is set.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(folder.c_str(), W_OK) == 0;
}

std::filesystem::path UserDataDir(const char* xdgDataHome, const char* userHome) {
    if (xdgDataHome && *xdgDataHome) {
        const std::filesystem::path base(xdgDataHome);
        if (base.is_absolute())
            return base / kUserDataFolderName;
    }
    if (userHome && *userHome)
        return std::filesystem::path(userHome) / ".local" / "share" / kUserDataFolderName;
    return {};
}

std::filesystem::path ResolveProgramDir(const std::optional<std::string>& homeOption,
                                        const char* homeEnvironment,
                                        const std::filesystem::path& executableDir) {
    // An empty --home or TAVLON_HOME counts as unset and falls through to the next source.
    if (homeOption && !homeOption->empty())
        return std::filesystem::path(*homeOption);
    if (homeEnvironment && *homeEnvironment)
        return std::filesystem::path(homeEnvironment);
    return executableDir;
}

} // namespace tavlon
