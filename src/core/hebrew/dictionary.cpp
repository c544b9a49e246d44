/*
 * Keeps the personal dictionary in typing order in memory while its list column and file hold the
 * Hebrew in drawing order, reversing at each boundary. Loading goes status check, ReadWholeFile,
 * ParseDictionary, then AppendNewEntries into a fresh vector, which drops later English repeats
 * before the caller's list is replaced. Saving goes EncodeDictionary then WriteUserFile.
 * ParseDictionary and EncodeDictionary undo each other because both reverse the Hebrew.
 */
#include "hebrew/dictionary.h"

#include "base/atomic_file.h"
#include "base/binary_io.h"
#include "corpus/hebrew_letters.h"
#include "hebrew/english_text.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

namespace tavlon {

DictionaryEntry MakeDictionaryEntry(std::string_view english, std::string_view hebrewDrawingOrder) {
    // Reversing turns drawing order into typing order, and DrawnHebrew reverses it back: drawn
    // "abc" is stored as "cba".
    return {ReverseString(hebrewDrawingOrder), std::string(english)};
}

std::string DrawnHebrew(const DictionaryEntry& entry) {
    return ReverseString(entry.hebrew);
}

std::string SendToWindowText(const DictionaryEntry& entry) {
    std::string text = DrawnHebrew(entry);
    // The cast to uint8_t keeps bytes above 0x7F from reaching RegularFormOf as negative values.
    for (char& c : text)
        c = static_cast<char>(RegularFormOf(static_cast<std::uint8_t>(c)));
    return text;
}

std::size_t AppendNewEntries(std::vector<DictionaryEntry>& list,
                             const std::vector<DictionaryEntry>& entries) {
    // Keys are case-folded English, so a set insert that fails marks a repeat, whether of the list
    // or of an entry appended earlier in this call.
    std::unordered_set<std::string> listed;
    for (const DictionaryEntry& e : list)
        listed.insert(FoldEnglishCase(e.english));
    std::size_t appended = 0;
    for (const DictionaryEntry& e : entries) {
        // With the list holding "Dog" and entries "dog", "Cat", "CAT", only "Cat" is appended and
        // 1 is returned.
        if (!listed.insert(FoldEnglishCase(e.english)).second)
            continue;
        list.push_back(e);
        ++appended;
    }
    return appended;
}

std::string_view DictionarySortKey(const DictionaryEntry& entry, DictionaryColumn column) {
    // The view points into the entry, so it is valid only while that entry is alive and unchanged.
    return column == DictionaryColumn::English ? entry.english : entry.hebrew;
}

void SortDictionary(std::vector<DictionaryEntry>& list, DictionaryColumn column) {
    // string_view compares bytes as unsigned, so letters above 0x7F sort after ASCII.
    std::stable_sort(list.begin(), list.end(),
                     [column](const DictionaryEntry& a, const DictionaryEntry& b) {
                         // The views avoid copying strings per comparison, and stable_sort keeps
                         // equal keys in their earlier order.
                         return DictionarySortKey(a, column) < DictionarySortKey(b, column);
                     });
}

ParsedDictionary ParseDictionary(std::string_view bytes) {
    ParsedDictionary parsed;
    ByteReader in(bytes);
    // A version word cut short yields version 0: empty input is not damaged, while 1 to 3 bytes
    // are.
    if (!in.ReadU32(parsed.version)) {
        parsed.version = 0;
        parsed.damaged = !bytes.empty();
        return parsed;
    }
    // Starting wholeBytes just past the version word means a file with no whole entries still
    // keeps its header when an import trims to wholeBytes.
    parsed.wholeBytes = in.Position();
    while (!in.AtEnd()) {
        // ReadString checks each length against what remains before taking any bytes.
        std::string english, drawn;
        // An English string that reads but has no Hebrew after it is dropped too, and wholeBytes
        // stays at the end of the previous entry.
        if (!in.ReadString(english) || !in.ReadString(drawn)) {
            parsed.damaged = true;
            break;
        }
        parsed.entries.push_back({ReverseString(drawn), std::move(english)});
        parsed.wholeBytes = in.Position();
    }
    return parsed;
}

std::string EncodeDictionary(const std::vector<DictionaryEntry>& list) {
    ByteWriter out;
    // The current version is always written, whatever version the list was loaded from.
    out.WriteU32(kDictionaryVersion);
    for (const DictionaryEntry& e : list) {
        out.WriteString(e.english);
        out.WriteString(DrawnHebrew(e));
    }
    return out.Take();
}

DictionaryLoadStatus LoadDictionary(const std::filesystem::path& path,
                                    std::vector<DictionaryEntry>& list, bool* damaged) {
    std::error_code ec;
    // The error_code overload does not throw, and testing not_found before ec makes a missing file
    // Missing rather than Unreadable.
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        list.clear();
        if (damaged)
            *damaged = false;
        return DictionaryLoadStatus::Missing;
    }
    std::string bytes;
    // Folders, devices and read failures return here before list is touched.
    if (ec || !std::filesystem::is_regular_file(status) || !ReadWholeFile(path, bytes))
        return DictionaryLoadStatus::Unreadable;
    const ParsedDictionary parsed = ParseDictionary(bytes);
    std::vector<DictionaryEntry> loaded;
    // Building into a fresh vector keeps the first of each case-insensitive English repeat, and
    // list is assigned only once parsing is done.
    AppendNewEntries(loaded, parsed.entries);
    list = std::move(loaded);
    // A damaged tail still returns Loaded with the whole entries; only the flag reports it.
    if (damaged)
        *damaged = parsed.damaged;
    return DictionaryLoadStatus::Loaded;
}

bool SaveDictionary(const std::filesystem::path& path, const std::vector<DictionaryEntry>& list,
                    std::string* error) {
    return WriteUserFile(path, EncodeDictionary(list), error);
}

} // namespace tavlon
