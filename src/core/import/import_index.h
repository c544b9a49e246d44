#pragma once
// ImportIndex: the imported-text library in memory, read from and written to "index.imp" in
// the folder "imports". The file is a version word (1) followed by one record per text; its
// texts' files lie in the same folder as the file.
//
// The library holds texts the user imported, so it is written only when a command changes it
// (an import, a removal), through EditImportIndex: under a lock beside the file, from the file
// as it is at that moment, and never when the file could not be read whole. Reading it for a
// list or a search never writes it.

#include "import/imported_text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

inline constexpr std::int32_t kImportIndexVersion = 1;
// The largest library file read. A record takes at least 844 bytes; this allows tens of
// thousands of texts while a stray huge file is never read into memory.
inline constexpr std::uintmax_t kMaxImportIndexBytes = std::uintmax_t(64) << 20;

// The bytes of an index.imp holding texts in order.
std::string EncodeImportIndex(const std::vector<ImportedText>& texts);

// The records of an index.imp. The version is skipped unchecked; reading stops at the first
// record that is not whole. Records whose base name is not one the library gives are left out.
struct ParsedImportIndex {
    std::vector<ImportedText> texts;
    std::size_t unreadBytes = 0;  // bytes after the last whole record
    std::size_t refusedNames = 0; // whole records left out for their base name
    // Whether writing texts back would lose something the file holds.
    bool Damaged() const { return unreadBytes != 0 || refusedNames != 0; }
};
ParsedImportIndex ParseImportIndexFile(std::string_view bytes);
// The texts alone.
std::vector<ImportedText> ParseImportIndex(std::string_view bytes);

class ImportIndex {
public:
    ImportIndex() = default;
    ImportIndex(const ImportIndex&) = delete;
    ImportIndex& operator=(const ImportIndex&) = delete;

    // Makes indexPath the library file and replaces the list with every text it holds, in file
    // order, those whose files are missing included (FilesPresent tells them apart). A missing
    // file is an empty library. False (with an empty list, and the reason in error) when the
    // file is there but cannot be read: not a regular file, too large, a read error. A file
    // damaged part way loads the texts before the damage; Damaged() then says why.
    [[nodiscard]] bool Load(const std::filesystem::path& indexPath, std::string* error = nullptr);

    const std::filesystem::path& Path() const { return path_; }
    // The folder of the texts' files: the folder of the library file.
    std::filesystem::path Folder() const { return path_.parent_path(); }

    std::size_t Count() const { return texts_.size(); }
    const ImportedText& At(std::size_t index) const { return texts_.at(index); }
    const std::vector<ImportedText>& Texts() const { return texts_; }
    // Whether text index's .dat and .idx are there, so that it can be searched.
    bool FilesPresent(std::size_t index) const;

    // Empty when the whole file was read; else what could not be, for a message. Writing such
    // a library back would lose the texts after the damage, so EditImportIndex refuses it;
    // RepairImportIndex (import_repair.h) sets the damaged file aside first.
    const std::string& Damage() const { return damage_; }
    bool Damaged() const { return !damage_.empty(); }

    // Refused (false) for an entry whose base name IsValidBaseName refuses: it could not be
    // read back.
    bool Append(ImportedText text);
    // Removes the entry from the list only; false when there is no such entry.
    bool RemoveAt(std::size_t index);

    // Writes version 1 and every entry in order, replacing the file whole or not at all. Call
    // it through EditImportIndex, which holds the lock and checks the file first.
    bool Rewrite(std::string* error = nullptr) const;

private:
    std::filesystem::path path_;
    std::vector<ImportedText> texts_;
    std::string damage_;
};

// A title as a terminal may be shown it: control characters (C0, DEL, C1) and bytes that are
// not UTF-8 become U+FFFD, so a title cannot carry an escape sequence, a tab or a line break.
std::string PrintableTitle(std::string_view title);

// Changes the library file: takes the lock beside it (index.imp.lock), loads the file as it is
// now, lets edit change the list, and writes the list back when edit returns true. Nothing is
// written, and false comes back with the reason in error, when the lock cannot be taken, the
// file cannot be read or is damaged, edit returns false (its own reason in error), or the write
// fails. The folder must exist.
using ImportIndexEdit = std::function<bool(ImportIndex& library, std::string& error)>;
[[nodiscard]] bool EditImportIndex(const std::filesystem::path& indexPath,
                                   const ImportIndexEdit& edit, std::string* error = nullptr);

// Whether EditImportIndex would accept the library as it is now (no lock is taken: a check
// before long work, so that it is not done for nothing); false with the reason in error.
bool CheckImportIndexCanChange(const std::filesystem::path& indexPath, std::string* error);

// Removes text index from the library, then deletes its .idx, .org and .dat (whatever of them
// is left). expectedBaseName, when given, must be the entry's base name: a removal chosen from
// an earlier listing does not remove another text that took its place meanwhile.
[[nodiscard]] bool RemoveImportedText(const std::filesystem::path& indexPath, std::size_t index,
                                      std::string_view expectedBaseName = {},
                                      std::string* error = nullptr);

} // namespace tavlon
