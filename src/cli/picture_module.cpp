#include "picture_module.h"

#include "base/program_dir.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tavlon::cli {

WriteMatrixPictureFunction LoadPictureModule(std::string* error) {
    static WriteMatrixPictureFunction loaded = nullptr;
    if (loaded)
        return loaded;
    // Only from the folder the kernel says this program is in: a guess (the current folder,
    // say) could load a module someone planted there.
    const std::optional<std::filesystem::path> folder = OwnExecutableDir();
    if (!folder) {
        if (error)
            *error = "The picture module is not loaded: the program's own folder cannot be read "
                     "(/proc/self/exe), and it is loaded from nowhere else.";
        return nullptr;
    }
    std::string why;
    for (const std::filesystem::path& candidate :
         PictureModuleCandidates(folder, kPictureModuleFile)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec))
            continue;
        // Kept loaded to the end: Qt does not expect its libraries to go away.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* message = ::dlerror();
            why = message ? message : candidate.string();
            continue;
        }
        loaded = reinterpret_cast<WriteMatrixPictureFunction>(
            ::dlsym(module, kWriteMatrixPictureSymbol));
        if (loaded)
            return loaded;
        why = candidate.string() + " is not Tavlon's picture module";
    }
    if (error)
        *error = why.empty() ? std::string("The picture module ") + kPictureModuleFile +
                                   " is not installed beside tavlon-cli."
                             : "The picture module cannot be loaded: " + why;
    return nullptr;
}

} // namespace tavlon::cli
