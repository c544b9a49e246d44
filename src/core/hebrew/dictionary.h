#pragma once
// The personal English-Hebrew dictionary: its entries in list order, the rules the dictionary
// window applies to them, and its file "diction.ehd" in the program folder.
//
// File: a 32-bit little-endian version (1), then entries up to the end: the English length and
// bytes, the Hebrew length and bytes in drawing order (the word's first letter is the last byte).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

inline constexpr std::uint32_t kDictionaryVersion = 1;
inline constexpr const char* kDictionaryFileName = "diction.ehd";

struct DictionaryEntry {
    std::string hebrew;  // logical (typing) order, Windows-1255 letters
    std::string english; // as typed, Windows-1252 (see english_text.h)

    bool operator==(const DictionaryEntry&) const = default;
};

// The entry "Add Translation" makes from the English box and the Hebrew field's text. Nothing is
// checked: empty texts and repeats are kept.
DictionaryEntry MakeDictionaryEntry(std::string_view english, std::string_view hebrewDrawingOrder);

// The Hebrew as its list column shows it and the file stores it: drawing order.
std::string DrawnHebrew(const DictionaryEntry& entry);

// What "Send to Window" puts into the target field: the drawn Hebrew with every final letter
// in its regular form, ready for SetText.
std::string SendToWindowText(const DictionaryEntry& entry);

// Appends each entry whose English text differs, ignoring letter case, from that of every entry
// already in the list (including those appended before it). Returns how many were appended.
std::size_t AppendNewEntries(std::vector<DictionaryEntry>& list,
                             const std::vector<DictionaryEntry>& entries);

enum class DictionaryColumn { English, Hebrew };

// The key a column sorts by: the English text, or the Hebrew word in typing order (so a sort by
// Hebrew follows the first letter typed).
std::string_view DictionarySortKey(const DictionaryEntry& entry, DictionaryColumn column);

// Ascending byte order of the column's key, equal keys keeping their order.
void SortDictionary(std::vector<DictionaryEntry>& list, DictionaryColumn column);

struct ParsedDictionary {
    std::uint32_t version = 0;            // 0 when the file is shorter than its version word
    std::vector<DictionaryEntry> entries; // every whole entry in file order, repeats kept
    std::size_t wholeBytes = 0;           // the bytes up to the end of the last whole entry
    bool damaged = false;                 // bytes follow that are no whole entry
};

// Reads entries until the bytes end. A length word cut short or a length beyond the bytes that
// remain ends the list at the last whole entry.
ParsedDictionary ParseDictionary(std::string_view bytes);

// Version 1 and every entry in list order, the Hebrew in drawing order.
std::string EncodeDictionary(const std::vector<DictionaryEntry>& list);

enum class DictionaryLoadStatus {
    Loaded,
    Missing,    // no file: an empty list
    Unreadable, // the file is there but cannot be read; the list is left as it was
};

// The list the dictionary window opens with: the file's whole entries in file order without the
// later ones whose English repeats an earlier one ignoring letter case. The version is not
// checked. The list is replaced only after the whole file has been read; damaged, when given,
// says whether bytes after the last whole entry were left out.
[[nodiscard]] DictionaryLoadStatus LoadDictionary(const std::filesystem::path& path,
                                                  std::vector<DictionaryEntry>& list,
                                                  bool* damaged = nullptr);

// Writes the list in list order, replacing the file whole or not at all (the window then stays
// open). On failure, error says why when given.
bool SaveDictionary(const std::filesystem::path& path, const std::vector<DictionaryEntry>& list,
                    std::string* error = nullptr);

} // namespace tavlon
