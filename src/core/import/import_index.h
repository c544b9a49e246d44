#pragma once
// ImportIndex: the imported-text library in memory, read from and written to "index.imp" in
// the folder "imports". The file is a version word (1) followed by one record per text; its
// texts' files lie in the same folder as the file.

#include "import/imported_text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

inline constexpr std::int32_t kImportIndexVersion = 1;

// The bytes of an index.imp holding texts in order.
std::string EncodeImportIndex(const std::vector<ImportedText>& texts);
// The records of an index.imp. The version is skipped unchecked; reading stops at the first
// record that is not whole. Records whose base name is not one the library gives are dropped.
std::vector<ImportedText> ParseImportIndex(std::string_view bytes);

class ImportIndex {
public:
    ImportIndex() = default;
    // Writes the list back to the file when it holds at least one entry (a library that was
    // never loaded, or has become empty, leaves the file as it is). Failures are ignored.
    ~ImportIndex();
    ImportIndex(const ImportIndex&) = delete;
    ImportIndex& operator=(const ImportIndex&) = delete;

    // Makes indexPath the library file and replaces the list with its texts whose .dat and
    // .idx exist beside it; the others are dropped, and so leave the file at the next
    // rewrite. A missing file is an empty library. False (with an empty list, and the reason
    // in error) when the file is there but cannot be read: adding to that list and writing it
    // back would lose the texts it holds.
    [[nodiscard]] bool Load(const std::filesystem::path& indexPath, std::string* error = nullptr);

    const std::filesystem::path& Path() const { return path_; }
    // The folder of the texts' files: the folder of the library file.
    std::filesystem::path Folder() const { return path_.parent_path(); }

    std::size_t Count() const { return texts_.size(); }
    const ImportedText& At(std::size_t index) const { return texts_.at(index); }
    const std::vector<ImportedText>& Texts() const { return texts_; }

    // Refused (false) for an entry whose base name IsValidBaseName refuses: it could not be
    // read back.
    bool Append(ImportedText text);
    // Removes the entry from the list only; false when there is no such entry.
    bool RemoveAt(std::size_t index);
    // Deletes the text's .idx, .org and .dat (failures ignored), then removes its entry.
    bool RemoveWithFiles(std::size_t index);

    // Writes version 1 and every entry in order, replacing the file whole or not at all.
    bool Rewrite(std::string* error = nullptr) const;

private:
    std::filesystem::path path_;
    std::vector<ImportedText> texts_;
};

} // namespace tavlon
