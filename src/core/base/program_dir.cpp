#include "base/program_dir.h"

#include <system_error>

namespace tavlon {

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        exe = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
        if (ec)
            return std::filesystem::current_path(ec);
    }
    return exe.parent_path();
}

std::filesystem::path ResolveProgramDir(const std::optional<std::string>& homeOption,
                                        const char* homeEnvironment,
                                        const std::filesystem::path& executableDir) {
    if (homeOption && !homeOption->empty())
        return std::filesystem::path(*homeOption);
    if (homeEnvironment && *homeEnvironment)
        return std::filesystem::path(homeEnvironment);
    return executableDir;
}

} // namespace tavlon
