#include "import/import_repair.h"

#include "base/atomic_file.h"
#include "base/binary_io.h"
#include "base/file_lock.h"
#include "import/import_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace tavlon {

namespace fs = std::filesystem;

namespace {

// More earlier copies of one day than anyone keeps: past this, something else is wrong.
constexpr unsigned kMaxCopiesADay = 1000;

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char date[16] = "undated";
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

// Writes all of data to fd and makes it reach the disk; false with errno set.
bool WriteAllAndSync(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t wrote = ::write(fd, data.data(), data.size());
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return ::fsync(fd) == 0;
}

// Creates a new file beside indexPath named after it, date and a number when the plain name is
// taken, holding bytes, with the permissions of the file it copies. Exclusive creation: an
// earlier copy, or anything else that holds a name, is never opened. The path made, or empty
// with the reason in why.
fs::path CopyAside(const fs::path& indexPath, std::string_view date, std::string_view bytes,
                   std::string& why) {
    std::error_code ec;
    const fs::perms perms = fs::status(indexPath, ec).permissions();
    const mode_t mode =
        ec ? mode_t(0600) : static_cast<mode_t>(perms & fs::perms::all) | mode_t(S_IRUSR);
    const std::string stem = indexPath.filename().string() + ".damaged-" + std::string(date);
    for (unsigned number = 1; number <= kMaxCopiesADay; ++number) {
        const fs::path copy =
            indexPath.parent_path() / (number == 1 ? stem : stem + "-" + std::to_string(number));
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            why = copy.string() + ": " + std::strerror(errno);
            return {};
        }
        const bool written = WriteAllAndSync(fd, bytes);
        const int writeErrno = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            why = copy.string() + ": write error: " + std::strerror(!written ? writeErrno : errno);
            fs::remove(copy, ec); // made here, and not whole
            return {};
        }
        return copy;
    }
    why = "every name from " + stem + " to " + stem + "-" + std::to_string(kMaxCopiesADay) +
          " is taken";
    return {};
}

} // namespace

std::string_view ImportRepairMessage(ImportRepairStatus status) {
    switch (status) {
    case ImportRepairStatus::Repaired:
        return "The library of imported texts was repaired.";
    case ImportRepairStatus::Sound:
        return "The library of imported texts is not damaged; nothing was changed.";
    case ImportRepairStatus::LockFailed:
        return "The library of imported texts could not be locked; nothing was changed.";
    case ImportRepairStatus::Unreadable:
        return "The library of imported texts could not be read, so it cannot be repaired.";
    case ImportRepairStatus::CopyFailed:
        return "The damaged library could not be copied aside, so it is left as it is.";
    case ImportRepairStatus::WriteFailed:
        return "The repaired library could not be written; the damaged one is left as it is.";
    }
    return {};
}

std::string DescribeImportRepair(const ImportRepair& repair) {
    std::string text(ImportRepairMessage(repair.status));
    if (repair.status == ImportRepairStatus::Repaired)
        text += " It keeps the " + std::to_string(repair.keptTexts) +
                (repair.keptTexts == 1 ? " text" : " texts") +
                " that could be read; the damaged file was copied to " +
                repair.damagedCopy.string() + ".";
    else if (repair.status == ImportRepairStatus::WriteFailed)
        text += " A copy of it was made: " + repair.damagedCopy.string() + ".";
    if (!repair.reason.empty())
        text += "\n" + repair.reason;
    return text;
}

ImportRepair RepairImportIndex(const fs::path& indexPath, std::string_view date) {
    ImportRepair repair;
    auto fail = [&](ImportRepairStatus status, std::string reason) {
        repair.status = status;
        repair.reason = std::move(reason);
        return repair;
    };
    std::error_code ec;
    // No library, no damage; the lock file is not made for nothing.
    if (fs::symlink_status(indexPath, ec).type() == fs::file_type::not_found)
        return repair;

    FileLock lock;
    std::string why;
    if (!lock.Lock(LockPathFor(indexPath), &why))
        return fail(ImportRepairStatus::LockFailed, why);
    ImportIndex library;
    if (!library.Load(indexPath, &why))
        return fail(ImportRepairStatus::Unreadable, why);
    if (!library.Damaged())
        return repair;
    repair.damage = library.Damage();

    // The bytes copied aside are the bytes the sound library is made from.
    std::string bytes;
    if (!ReadWholeFile(indexPath, bytes, &why, kMaxImportIndexBytes))
        return fail(ImportRepairStatus::Unreadable, why);
    const ParsedImportIndex parsed = ParseImportIndexFile(bytes);
    if (!parsed.Damaged())
        return repair;

    // The copy is on the disk before the file is replaced: whatever happens next, the records
    // the repair leaves out are kept somewhere.
    repair.damagedCopy = CopyAside(indexPath, date.empty() ? Today() : date, bytes, why);
    if (repair.damagedCopy.empty())
        return fail(ImportRepairStatus::CopyFailed, why);
    if (!WriteUserFile(indexPath, EncodeImportIndex(parsed.texts), &why))
        return fail(ImportRepairStatus::WriteFailed, why);
    repair.status = ImportRepairStatus::Repaired;
    repair.keptTexts = parsed.texts.size();
    return repair;
}

} // namespace tavlon
