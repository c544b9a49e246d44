#pragma once
// Saved search words (.sav): an ELS search view's word list with each word's skip range and
// colour, the view's search options, and the face name of the font the words were typed in.
// A file is loaded only into a view whose word font has the same face name.

#include "els/search_options.h"
#include "els/search_word.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

inline constexpr std::int32_t kSavedWordsVersion = 1;
inline constexpr const char* kSavedWordsExtension = ".sav";

enum class SavedWordsStatus {
    Ok,
    InvalidFileName,     // "Invalid File Name"
    ProblemCreatingFile, // "Problem creating file."
    ProblemOpeningFile,  // "Problem opening file"
    UnknownFileFormat,   // "Unknown file format"
    ErrorReadingFile,    // "Error reading file"
    FontMismatch,        // the two-line font message
};

// The message the window shows for status; empty for Ok.
std::string_view SavedWordsMessage(SavedWordsStatus status);

// The path a chosen name is saved under: its extension replaced by ".sav", or ".sav" appended
// when it has none (dots in folder names do not count). Nothing when the name before the
// extension is empty.
std::optional<std::filesystem::path> SavedWordsPath(const std::filesystem::path& chosen);

// The file's bytes. Of the options, every field but cyclic is kept.
std::string EncodeSavedWords(const std::vector<SearchWord>& words, std::string_view faceName,
                             const SearchOptions& options);

// Parses a whole file. Only when it is complete, of version 1 and made with faceName does it
// replace words and the options' saved fields (Ok); otherwise nothing is changed. Bytes after
// the last word are ignored.
SavedWordsStatus ParseSavedWords(std::string_view bytes, std::string_view faceName,
                                 std::vector<SearchWord>& words, SearchOptions& options);

// Saves under SavedWordsPath(chosen) as WriteUserFile writes (an old file replaced whole or
// not at all, a link followed, a device or FIFO written into, anything else refused). savedAs
// receives the path written.
SavedWordsStatus SaveSearchWords(const std::filesystem::path& chosen,
                                 const std::vector<SearchWord>& words, std::string_view faceName,
                                 const SearchOptions& options,
                                 std::filesystem::path* savedAs = nullptr);

// Reads path and parses it as ParseSavedWords does.
[[nodiscard]] SavedWordsStatus LoadSearchWords(const std::filesystem::path& path,
                                               std::string_view faceName,
                                               std::vector<SearchWord>& words,
                                               SearchOptions& options);

} // namespace tavlon
