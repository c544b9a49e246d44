#include "files/program_files.h"

#include "base/program_dir.h"
#include "corpus/corpus_files.h"
#include "els/min_skip_cache.h"
#include "hebrew/dictionary.h"
#include "import/imported_files.h"
#include "import/language_definition.h"

namespace tavlon {

ProgramFiles::ProgramFiles(std::filesystem::path home)
    : home_(std::move(home)), userFolder_(home_) {}

ProgramFiles::ProgramFiles(std::filesystem::path home, std::filesystem::path userFolder)
    : home_(std::move(home)), userFolder_(std::move(userFolder)) {}

namespace {

// The user starts with the languages that came with the program, and edits copies: the copies
// are the user's, writable whatever mode the program folder has. A copy made read-only (and so
// left empty) by an earlier version is repaired; a folder the user can write is left as it
// is, so a language the user deleted does not come back.
void CopyShippedLanguages(const std::filesystem::path& shipped, const std::filesystem::path& own) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(shipped, ec))
        return;
    const fs::file_status ownStatus = fs::status(own, ec);
    const bool made = fs::exists(ownStatus);
    if (made && (ownStatus.permissions() & fs::perms::owner_write) != fs::perms::none)
        return;
    fs::create_directories(own, ec);
    fs::permissions(own, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const fs::path copy = own / entry.path().filename();
        if (!fs::exists(copy, ec))
            fs::copy_file(entry.path(), copy, ec);
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        ec);
    }
}

} // namespace

const std::filesystem::path& ProgramFiles::UserDir() const {
    if (!userFolderReady_) {
        userFolderReady_ = true;
        std::error_code ec;
        if (userFolder_ != home_ && !std::filesystem::equivalent(userFolder_, home_, ec)) {
            // Failures show later, where a file cannot be written, with that file's name.
            std::filesystem::create_directories(userFolder_, ec);
            CopyShippedLanguages(home_ / kLanguageFolder, userFolder_ / kLanguageFolder);
        }
    }
    return userFolder_;
}

std::filesystem::path ProgramFiles::TanachDat() const {
    return home_ / kTanachDat;
}
std::filesystem::path ProgramFiles::TanachIdx() const {
    return home_ / kTanachIdx;
}
std::filesystem::path ProgramFiles::BibleDat() const {
    return home_ / kBibleDat;
}
std::filesystem::path ProgramFiles::BibleIdx() const {
    return home_ / kBibleIdx;
}

std::filesystem::path ProgramFiles::MinSkipCache() const {
    return UserDir() / kMinSkipCacheFile;
}
std::filesystem::path ProgramFiles::ImportsFolder() const {
    return tavlon::ImportsFolder(UserDir());
}
std::filesystem::path ProgramFiles::ImportIndex() const {
    return ImportIndexPath(UserDir());
}
std::filesystem::path ProgramFiles::LanguagesFolder() const {
    return UserDir() / kLanguageFolder;
}
std::filesystem::path ProgramFiles::Dictionary() const {
    return UserDir() / kDictionaryFileName;
}
std::filesystem::path ProgramFiles::ReportFile() const {
    std::error_code ec;
    if (!documentsFolder_.empty() && std::filesystem::is_directory(documentsFolder_, ec))
        return documentsFolder_ / kReportFileName;
    return UserDir() / kReportFileName;
}
std::filesystem::path ProgramFiles::ImportedTextFile(std::string_view baseName,
                                                     std::string_view extension) const {
    return ImportedFilePath(ImportsFolder(), baseName, extension);
}

std::filesystem::path ProgramFiles::DialogFolder(SavedFileKind kind) const {
    const std::filesystem::path& last = dialogFolders_[static_cast<std::size_t>(kind)];
    if (!last.empty())
        return last;
    if (kind == SavedFileKind::kSearchWords)
        return UserDir() / kSavedSearchFolder;
    return documentsFolder_.empty() ? UserDir() : documentsFolder_;
}

void ProgramFiles::KeepDialogFolder(SavedFileKind kind, const std::filesystem::path& file) const {
    if (file.has_parent_path())
        dialogFolders_[static_cast<std::size_t>(kind)] = file.parent_path();
}

std::optional<std::string> ProgramFiles::OpenCorpus(std::string* detail) {
    if (!corpusChecked_) {
        corpusChecked_ = true;
        problem_ = CheckCorpus(home_, &detail_);
        if (!problem_) {
            // The check accepted the index, so the tables load; should the file change in
            // between, the corpus counts as missing.
            if (tables_.Load(TanachIdx(), &detail_))
                corpusOpen_ = true;
            else
                problem_ = kCorpusProblemMessage;
        }
    }
    if (detail)
        *detail = detail_;
    return problem_;
}

ProgramFiles LocateProgramFiles(const ProgramLocation& location) {
    const bool oneFolder = (location.homeOption && !location.homeOption->empty()) ||
                           (location.homeEnvironment && *location.homeEnvironment);
    if (oneFolder)
        return ProgramFiles(ResolveProgramDir(location.homeOption, location.homeEnvironment,
                                              location.executableDir));

    std::error_code ec;
    std::filesystem::path home = location.executableDir;
    if (!std::filesystem::exists(home / kTanachDat, ec)) {
        const std::filesystem::path installed =
            (location.executableDir / kInstalledDataDir).lexically_normal();
        if (std::filesystem::exists(installed / kTanachDat, ec))
            home = installed;
    }
    if (FolderWritable(home))
        return ProgramFiles(home);
    std::filesystem::path user = UserDataDir(location.xdgDataHome, location.userHome);
    if (user.empty())
        return ProgramFiles(home); // nowhere else to go; a write then says what failed
    return ProgramFiles(std::move(home), std::move(user));
}

} // namespace tavlon
