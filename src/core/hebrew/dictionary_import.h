#pragma once
// "Import an existing English-Hebrew dictionary": the entries of another .ehd file are added to
// the end of the local diction.ehd. The local file is rewritten whole (never appended to in
// place), and only whole entries are taken from either file, so a damaged file cannot spoil the
// local dictionary.
//
// The dictionary window keeps its own list and saves it when it closes. An import made while it
// is open must reach that list too, or the close would write the file without it: the window
// passes the returned entries to AppendNewEntries, which keeps them as the next load would.

#include "hebrew/dictionary.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace tavlon {

enum class DictionaryImportStatus {
    Imported,
    LocalProblem,    // "Problem opening local dictionary"
    ImportedProblem, // "Problem opening imported dictionary"
    VersionMismatch, // "Unable to import. Unmatching versions."
};

// The message box text for status; empty for Imported.
std::string_view DictionaryImportMessage(DictionaryImportStatus status);

struct DictionaryImport {
    DictionaryImportStatus status = DictionaryImportStatus::Imported;
    // The entries added to the local file, in file order, repeats included: the file is not
    // checked for English texts it already holds (a load drops them).
    std::vector<DictionaryEntry> entries;
    // The chosen file ended in a part of an entry, which was left out.
    bool damaged = false;
};

// Adds every whole entry of importedPath, unchanged, after the whole entries of localPath. A
// missing local file starts as an empty dictionary of version 1. The two versions must be equal
// (a file shorter than its version word has version 0, so an empty file is refused). Both files
// are read whole before anything is written, so a file can be imported into itself.
DictionaryImport ImportDictionary(const std::filesystem::path& localPath,
                                  const std::filesystem::path& importedPath);

} // namespace tavlon
