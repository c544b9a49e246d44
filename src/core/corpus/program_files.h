#pragma once
// ProgramFiles: where every file of the program lives, and the corpus opened once. Commands
// and windows are handed one of these instead of joining the program folder with file names
// themselves, so the one place that decides a file's folder is here.

#include "corpus/book_tables.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tavlon {

class ProgramFiles {
public:
    explicit ProgramFiles(std::filesystem::path home);

    // The program folder.
    const std::filesystem::path& Home() const { return home_; }

    // The corpus (read only).
    std::filesystem::path TanachDat() const;
    std::filesystem::path TanachIdx() const;
    std::filesystem::path BibleDat() const;
    std::filesystem::path BibleIdx() const;

    // The files the program keeps for the user.
    std::filesystem::path MinSkipCache() const;    // ELS.dat
    std::filesystem::path ImportsFolder() const;   // imports/
    std::filesystem::path ImportIndex() const;     // imports/index.imp
    std::filesystem::path LanguagesFolder() const; // lang/
    std::filesystem::path Dictionary() const;      // diction.ehd

    // Checks that the four corpus files exist and agree, then reads the book tables from
    // Tanach.idx; done once, later calls give the first answer. Nothing when the corpus is
    // usable, else the message to show (detail: what exactly was wrong).
    [[nodiscard]] std::optional<std::string> OpenCorpus(std::string* detail = nullptr);
    bool CorpusOpen() const { return corpusOpen_; }
    // The book tables and ranges; filled by a successful OpenCorpus.
    const BookTables& Tables() const { return tables_; }

private:
    std::filesystem::path home_;
    bool corpusChecked_ = false;
    bool corpusOpen_ = false;
    std::optional<std::string> problem_;
    std::string detail_;
    BookTables tables_;
};

} // namespace tavlon
