#pragma once
// A character device for tests of writes that must go into a device and never replace it. A test
// that fails must not replace the system's own node (as root a rename over /dev/null would), so
// the node is made in the test's folder (root may make one) or, failing that, is a link to the
// system's node (which a user who may not make nodes may not replace either).

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>

namespace tavlon::test {

// The device "null" (1, 3) or "full" (1, 7) as dir/device; returns its path.
inline std::filesystem::path MakeCharacterDevice(const std::filesystem::path& dir,
                                                 const std::string& device) {
    const std::filesystem::path path = dir / device;
    const dev_t number = makedev(1, device == "full" ? 7 : 3);
    if (mknod(path.c_str(), S_IFCHR | 0666, number) != 0)
        std::filesystem::create_symlink("/dev/" + device, path);
    return path;
}

} // namespace tavlon::test
