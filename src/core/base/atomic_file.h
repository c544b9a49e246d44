#pragma once
// Files the program rewrites are written to a temporary file in the same folder and renamed
// over the old one: a failure at any point leaves the old file as it was.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavlon {

// Writes a file the user named (a report, a .sav, a .lng, a picture) or one the program keeps
// for the user (ELS.dat, index.imp, diction.ehd), without ever replacing something that is not
// a file the user meant:
//  - a regular file (or no file) is written atomically as above, keeping its permissions; one
//    the user may not write is refused, as a shell's ">" would refuse it;
//  - a character device or a FIFO is written into directly (a FIFO waits for its reader);
//  - any other kind (a folder, a socket, a block device) is refused;
//  - a symlink is followed to the file it points to, which is written atomically in its own
//    folder, so the link stays a link. A link that points at nothing creates the file it
//    names, as ">" does; the kernel opens it through the link, so the system's rules against
//    links planted in shared folders apply.
// The new contents reach the disk (fsync) before they replace the old ones. On failure returns
// false, leaves what was there as it was and, when error is given, says why.
bool WriteUserFile(const std::filesystem::path& path, std::string_view data,
                   std::string* error = nullptr);

} // namespace tavlon
