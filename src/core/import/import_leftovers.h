#pragma once
// What interrupted work leaves in the user's folder, and its removal. An import that is killed
// (kill -9, a crash, a second Ctrl-C) leaves the empty .org that reserved its base name and its
// ".part" files in the imports folder; a save killed before its rename leaves the atomic
// writer's temporary file ("index.imp.tmp...", "ELS.dat.tmp...") beside the file it replaces.
// Nothing else ever removes them, and an import's can be as large as its source.
//
// A running import holds its files (ImportClaim), so the removal tells its files from those of
// an import that died; it looks under the lock of the file the work writes (the library's for
// the imports folder, the cache's for ELS.dat), so that no import or save starts meanwhile.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tavlon {

struct RemovedLeftovers {
    std::size_t imports = 0; // unfinished imports whose files were removed
    std::size_t saves = 0;   // temporary files of unfinished saves
    std::uintmax_t bytes = 0;
    bool Any() const { return imports != 0 || saves != 0; }
};

// Removes from importsFolder the files of imports that are not running: every "impXXXX.org.part",
// ".dat.part" and ".idx.part"; with them, for a text the library does not list, its .org, .dat
// and .idx; and an unlisted empty .org alone (a name reserved by an import that went no
// further). A listed text's files are never touched, nor is any .org while the library cannot
// be read whole. Also removes the temporary files of unfinished saves of index.imp and, when
// cacheFile is given, of the minimum-skip cache beside it. Only regular files are removed; a
// folder that cannot be locked or read is left as it is. Safe beside running imports and saves
// in this process or any other.
RemovedLeftovers RemoveLeftovers(const std::filesystem::path& importsFolder,
                                 const std::filesystem::path& cacheFile = {});

// "Removed 2 unfinished imports (305 MB)." and the like; empty when nothing was removed.
std::string DescribeRemovedLeftovers(const RemovedLeftovers& removed);

// A running import's hold on its base name: the placeholder .org that reserves it, then the copy
// (".org.part") that is moved over the placeholder when the import succeeds, are locked until
// the claim ends. End the claim only after the import's files are removed or listed.
class ImportClaim {
public:
    ImportClaim() = default;
    ~ImportClaim();
    ImportClaim(const ImportClaim&) = delete;
    ImportClaim& operator=(const ImportClaim&) = delete;

    // Reserves a new base name in folder (ReserveBaseName) and locks its placeholder, both under
    // the library's lock so that RemoveLeftovers never sees the placeholder unheld. False with
    // the reason in error.
    bool Reserve(const std::filesystem::path& folder, std::string* error);
    // Locks the copy as well: the placeholder's lock leaves the name when the copy replaces it.
    bool HoldCopy(const std::filesystem::path& copy);
    const std::string& BaseName() const { return baseName_; }

private:
    std::string baseName_;
    int placeholder_ = -1;
    int copy_ = -1;
};

} // namespace tavlon
