#include "import/import_leftovers.h"

#include "base/file_lock.h"
#include "import/import_index.h"
#include "import/imported_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavlon {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPartSuffix = ".part";

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    // symlink_status: a link is never taken for the file it points to.
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

// "<target>.tmp<digits>-<digits>-<digits>": the atomic writer's temporary file for target.
bool IsTemporaryOf(std::string_view name, std::string_view target) {
    constexpr std::string_view kTmp = ".tmp";
    if (name.size() <= target.size() + kTmp.size() || name.substr(0, target.size()) != target ||
        name.substr(target.size(), kTmp.size()) != kTmp)
        return false;
    int dashes = 0;
    bool digits = false;
    for (const char c : name.substr(target.size() + kTmp.size())) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '-' && digits) {
            ++dashes;
            digits = false;
        } else {
            return false;
        }
    }
    return digits && dashes == 2;
}

// Opens path and locks it for this descriptor alone, without waiting; -1 when the file is not
// there, cannot be opened, or someone holds it.
int OpenLocked(const fs::path& path) {
    // O_NONBLOCK: a FIFO put at the name meanwhile does not stop the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The files of one base name in the imports folder that are leftovers unless a running import
// holds the name.
struct Candidate {
    std::string baseName;
    std::vector<fs::path> files;
};

struct Plan {
    std::vector<Candidate> imports;
    bool Empty() const { return imports.empty(); }
};

// What the imports folder holds of each base name.
struct NameFiles {
    std::vector<fs::path> parts;
    bool org = false, orgEmpty = false, dat = false, idx = false;
};

Plan PlanImportLeftovers(const fs::path& folder) {
    std::map<std::string, NameFiles> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsRegularFile(it->path()))
            continue;
        const std::string name = it->path().filename().string();
        std::string_view stem = name;
        const bool part = stem.ends_with(kPartSuffix);
        if (part)
            stem.remove_suffix(kPartSuffix.size());
        const std::size_t dot = stem.rfind('.');
        if (dot == std::string_view::npos || !IsValidBaseName(stem.substr(0, dot)))
            continue;
        const std::string_view extension = stem.substr(dot);
        NameFiles& files = found[std::string(stem.substr(0, dot))];
        if (part && (extension == kSourceCopyExtension || extension == kLetterStreamExtension ||
                     extension == kLineIndexExtension)) {
            files.parts.push_back(it->path());
        } else if (!part && extension == kSourceCopyExtension) {
            std::error_code sizeError;
            files.org = true;
            files.orgEmpty = fs::file_size(it->path(), sizeError) == 0 && !sizeError;
        } else if (!part && extension == kLetterStreamExtension) {
            files.dat = true;
        } else if (!part && extension == kLineIndexExtension) {
            files.idx = true;
        }
    }

    // Which texts are finished comes from the library; while it cannot be read whole, any
    // .org may be the copy of a text after the damage.
    ImportIndex library;
    std::string ignored;
    const bool known = library.Load(folder / kImportIndexFile, &ignored) && !library.Damaged();
    std::set<std::string> listed;
    for (const ImportedText& text : library.Texts())
        listed.insert(text.baseName);

    Plan plan;
    for (const auto& [baseName, files] : found) {
        Candidate candidate{baseName, files.parts};
        const bool unlisted = known && listed.count(baseName) == 0;
        // The files of an import that died while moving its files into place, or the bare
        // placeholder of one that died before it wrote anything. A full unlisted .org without
        // ".part" files is left: it is not known to be unfinished.
        const bool diedMoving = !files.parts.empty();
        const bool onlyReserved = files.orgEmpty && !files.dat && !files.idx;
        if (unlisted && files.org && (diedMoving || onlyReserved)) {
            for (const char* extension :
                 {kSourceCopyExtension, kLetterStreamExtension, kLineIndexExtension}) {
                const fs::path path = ImportedFilePath(folder, baseName, extension);
                if (IsRegularFile(path))
                    candidate.files.push_back(path);
            }
        }
        if (!candidate.files.empty())
            plan.imports.push_back(std::move(candidate));
    }
    return plan;
}

std::vector<fs::path> TemporariesOf(const fs::path& target) {
    std::vector<fs::path> temporaries;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsTemporaryOf(it->path().filename().string(), name) && IsRegularFile(it->path()))
            temporaries.push_back(it->path());
    return temporaries;
}

// Removes path when it is still a regular file; adds its size to bytes when it went.
bool RemoveFile(const fs::path& path, std::uintmax_t& bytes) {
    if (!IsRegularFile(path))
        return false;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!fs::remove(path, ec) || ec)
        return false;
    bytes += size == static_cast<std::uintmax_t>(-1) ? 0 : size;
    return true;
}

// The descriptors that keep an import's files from being taken while they are removed.
class HeldFiles {
public:
    ~HeldFiles() {
        for (const int fd : fds_)
            ::close(fd);
    }
    // False when the file is there and someone else holds it (or it cannot be opened to tell).
    bool Hold(const fs::path& path) {
        const int fd = OpenLocked(path);
        if (fd >= 0) {
            fds_.push_back(fd);
            return true;
        }
        std::error_code ec;
        return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
    }

private:
    std::vector<int> fds_;
};

void RemoveImportLeftovers(const fs::path& folder, RemovedLeftovers& removed) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return;
    // Looked at first without the lock, so that a folder with nothing to remove gets no lock
    // file and waits for no one.
    if (PlanImportLeftovers(folder).Empty())
        return;
    // Under the library's lock no import reserves a name: every running import holds its own.
    FileLock lock;
    if (!lock.Lock(LockPathFor(folder / kImportIndexFile)))
        return;
    for (const Candidate& candidate : PlanImportLeftovers(folder).imports) {
        HeldFiles held;
        std::filesystem::path copy =
            ImportedFilePath(folder, candidate.baseName, kSourceCopyExtension);
        if (!held.Hold(copy))
            continue; // a running import
        copy += kPartSuffix;
        if (!held.Hold(copy))
            continue;
        bool any = false;
        for (const fs::path& file : candidate.files)
            any = RemoveFile(file, removed.bytes) || any;
        if (any)
            ++removed.imports;
    }
}

// The temporary files of target's unfinished saves, removed under target's lock: every save
// of it writes its temporary file while holding that lock.
void RemoveSaveLeftovers(const fs::path& target, RemovedLeftovers& removed) {
    if (TemporariesOf(target).empty())
        return;
    FileLock lock;
    if (!lock.Lock(LockPathFor(target)))
        return;
    for (const fs::path& temporary : TemporariesOf(target))
        if (RemoveFile(temporary, removed.bytes))
            ++removed.saves;
}

std::string Counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// 305 MB, 1.5 GB, 12 KB, 800 bytes; the decimal point is written here, whatever the locale.
std::string FormatBytes(std::uintmax_t bytes) {
    if (bytes < 1024)
        return Counted(static_cast<std::size_t>(bytes), "byte", "bytes");
    static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
    std::size_t unit = 0;
    std::uintmax_t size = 1024;
    while (unit + 1 < std::size(kUnits) && bytes >= size * 1024) {
        size *= 1024;
        ++unit;
    }
    const std::uintmax_t tenths = (bytes * 10 + size / 2) / size;
    if (tenths < 100)
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[unit];
    return std::to_string((bytes + size / 2) / size) + " " + kUnits[unit];
}

} // namespace

RemovedLeftovers RemoveLeftovers(const fs::path& importsFolder, const fs::path& cacheFile) {
    RemovedLeftovers removed;
    RemoveImportLeftovers(importsFolder, removed);
    std::error_code ec;
    if (fs::is_directory(importsFolder, ec))
        RemoveSaveLeftovers(importsFolder / kImportIndexFile, removed);
    if (!cacheFile.empty())
        RemoveSaveLeftovers(cacheFile, removed);
    return removed;
}

std::string DescribeRemovedLeftovers(const RemovedLeftovers& removed) {
    if (!removed.Any())
        return {};
    std::string what;
    if (removed.imports != 0)
        what = Counted(removed.imports, "unfinished import", "unfinished imports");
    if (removed.saves != 0)
        what += (what.empty() ? "" : " and ") +
                Counted(removed.saves, "unfinished save", "unfinished saves");
    return "Removed " + what + " (" + FormatBytes(removed.bytes) + ").";
}

ImportClaim::~ImportClaim() {
    for (const int fd : {copy_, placeholder_})
        if (fd >= 0)
            ::close(fd);
}

bool ImportClaim::Reserve(const fs::path& folder, std::string* error) {
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    FileLock lock;
    std::string why;
    if (!lock.Lock(LockPathFor(folder / kImportIndexFile), &why))
        return fail("The library of imported texts could not be locked: " + why);
    const std::optional<std::string> baseName = ReserveBaseName(folder);
    if (!baseName)
        return fail("Cannot create a new file in " + folder.string());
    const fs::path placeholder = ImportedFilePath(folder, *baseName, kSourceCopyExtension);
    placeholder_ = OpenLocked(placeholder);
    if (placeholder_ < 0) {
        std::error_code ignored;
        fs::remove(placeholder, ignored);
        return fail("Cannot create a new file in " + folder.string());
    }
    baseName_ = *baseName;
    return true;
}

bool ImportClaim::HoldCopy(const fs::path& copy) {
    if (copy_ >= 0)
        ::close(copy_);
    copy_ = OpenLocked(copy);
    return copy_ >= 0;
}

} // namespace tavlon
