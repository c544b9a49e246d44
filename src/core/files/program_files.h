#pragma once
// ProgramFiles: where every file of the program lives, and the corpus opened once. Commands
// and windows are handed one of these instead of joining the program folder with file names
// themselves, so the one place that decides a file's folder is here: the corpus, the files the
// program keeps for the user, the report, saved searches, the files of imported texts, and the
// folders the file dialogs open in. It sits above the subsystems whose files it names.

#include "corpus/book_tables.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavlon {

// The kinds of file a user saves through a file dialog, each remembering its own last folder.
enum class SavedFileKind {
    kSearchWords, // saved word lists (.sav)
    kPicture,     // matrices and charts as pictures
    kResults,     // result lists saved as CSV, JSON, HTML or RTF
    kCount
};

// The report every search window writes and opens, replacing the last one.
inline constexpr const char* kReportFileName = "data.rtf";
// The folder of the user's saved word lists, in the user folder.
inline constexpr const char* kSavedSearchFolder = "ELS";

class ProgramFiles {
public:
    // One folder for everything: the data the program reads and the files it keeps.
    explicit ProgramFiles(std::filesystem::path home);
    // The data in home, the user's own files in userFolder (created when first asked for).
    ProgramFiles(std::filesystem::path home, std::filesystem::path userFolder);

    // The program folder: the data the program reads.
    const std::filesystem::path& Home() const { return home_; }
    // Where the files a user changes live; the program folder unless that is read-only.
    const std::filesystem::path& UserFolder() const { return userFolder_; }

    // The corpus (read only).
    std::filesystem::path TanachDat() const;
    std::filesystem::path TanachIdx() const;
    std::filesystem::path BibleDat() const;
    std::filesystem::path BibleIdx() const;

    // The files the program keeps for the user, in the user folder (which these create, with a
    // copy of the program folder's languages, when it is a folder of its own).
    std::filesystem::path MinSkipCache() const;    // ELS.dat
    std::filesystem::path ImportsFolder() const;   // imports/
    std::filesystem::path ImportIndex() const;     // imports/index.imp
    std::filesystem::path LanguagesFolder() const; // lang/
    std::filesystem::path Dictionary() const;      // diction.ehd
    // data.rtf, the last report: in the documents folder, where a user looks for what the
    // program wrote; in the user folder when there is none.
    std::filesystem::path ReportFile() const;
    // A file of the imported text baseName (".org", ".dat" or ".idx"), in ImportsFolder().
    std::filesystem::path ImportedTextFile(std::string_view baseName,
                                           std::string_view extension) const;

    // Where a file dialog for that kind of file opens: the folder the last such file went to
    // in this run, else the kind's own folder (saved word lists: ELS/ in the user folder;
    // pictures: the documents folder, else the user folder).
    std::filesystem::path DialogFolder(SavedFileKind kind) const;
    // A file of that kind was just written (or read) at file: its folder opens next time.
    void KeepDialogFolder(SavedFileKind kind, const std::filesystem::path& file) const;
    // The user's documents folder, as the desktop names it.
    void SetDocumentsFolder(std::filesystem::path folder) { documentsFolder_ = std::move(folder); }

    // Checks that the four corpus files exist and agree, then reads the book tables from
    // Tanach.idx; done once, later calls give the first answer. Nothing when the corpus is
    // usable, else the message to show (detail: what exactly was wrong).
    [[nodiscard]] std::optional<std::string> OpenCorpus(std::string* detail = nullptr);
    bool CorpusOpen() const { return corpusOpen_; }
    // The book tables and ranges; filled by a successful OpenCorpus.
    const BookTables& Tables() const { return tables_; }

private:
    const std::filesystem::path& UserDir() const;

    std::filesystem::path home_;
    std::filesystem::path userFolder_;
    std::filesystem::path documentsFolder_;
    // Not files of the program: which folder the dialogs remember is kept while it runs.
    mutable std::array<std::filesystem::path, static_cast<std::size_t>(SavedFileKind::kCount)>
        dialogFolders_;
    mutable bool userFolderReady_ = false;
    bool corpusChecked_ = false;
    bool corpusOpen_ = false;
    std::optional<std::string> problem_;
    std::string detail_;
    BookTables tables_;
};

// Where the program's files are, from what the command line and the environment say:
//   --home DIR (homeOption), else TAVLON_HOME: that one folder holds everything;
//   else the program folder is the executable's folder when the corpus is there (a build),
//   else <executable>/../share/tavlon when the corpus is there (an installed copy); the
//   user's files stay in it when it is writable, else go to $XDG_DATA_HOME/Tavlon
//   (~/.local/share/Tavlon when XDG_DATA_HOME is unset or not absolute).
struct ProgramLocation {
    std::optional<std::string> homeOption;
    const char* homeEnvironment = nullptr; // TAVLON_HOME
    const char* xdgDataHome = nullptr;     // XDG_DATA_HOME
    const char* userHome = nullptr;        // HOME
    std::filesystem::path executableDir;
};
ProgramFiles LocateProgramFiles(const ProgramLocation& location);

} // namespace tavlon
