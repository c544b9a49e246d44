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

const std::filesystem::path& ProgramFiles::UserDir() const {
    if (!userFolderReady_) {
        userFolderReady_ = true;
        std::error_code ec;
        if (userFolder_ != home_ && !std::filesystem::equivalent(userFolder_, home_, ec)) {
            // Failures show later, where a file cannot be written, with that file's name.
            std::filesystem::create_directories(userFolder_, ec);
            // The user starts with the languages that came with the program, and edits copies.
            const std::filesystem::path shipped = home_ / kLanguageFolder;
            const std::filesystem::path own = userFolder_ / kLanguageFolder;
            if (std::filesystem::is_directory(shipped, ec) && !std::filesystem::exists(own, ec))
                std::filesystem::copy(shipped, own, std::filesystem::copy_options::recursive, ec);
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
