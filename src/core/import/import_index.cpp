#include "import/import_index.h"

#include "base/atomic_file.h"
#include "base/binary_io.h"
#include "import/imported_files.h"

namespace tavlon {

namespace {

// A record takes at least 844 bytes; this allows tens of thousands of texts while a stray
// huge file is never read into memory.
constexpr std::uintmax_t kMaxImportIndexBytes = std::uintmax_t(64) << 20;

} // namespace

std::string EncodeImportIndex(const std::vector<ImportedText>& texts) {
    ByteWriter out;
    out.WriteI32(kImportIndexVersion);
    for (const ImportedText& text : texts)
        WriteImportedText(out, text);
    return out.Take();
}

std::vector<ImportedText> ParseImportIndex(std::string_view bytes) {
    ByteReader in(bytes);
    std::vector<ImportedText> texts;
    if (!in.Skip(4))
        return texts;
    ImportedText text;
    while (ReadImportedText(in, text)) {
        if (IsValidBaseName(text.baseName))
            texts.push_back(std::move(text));
    }
    return texts;
}

ImportIndex::~ImportIndex() {
    if (path_.empty() || texts_.empty())
        return;
    try {
        Rewrite();
    } catch (...) {
        // Closing a library never fails: the file simply keeps its old contents.
    }
}

bool ImportIndex::Load(const std::filesystem::path& indexPath, std::string* error) {
    std::string bytes;
    std::vector<ImportedText> texts;
    std::error_code ec;
    const bool exists = std::filesystem::exists(indexPath, ec);
    const bool read = exists && ReadWholeFile(indexPath, bytes, error, kMaxImportIndexBytes);
    if (read)
        texts = ParseImportIndex(bytes);
    else if (!exists && ec && error)
        *error = indexPath.string() + ": " + ec.message();
    const std::filesystem::path folder = indexPath.parent_path();
    std::erase_if(texts, [&](const ImportedText& text) {
        return !ImportedFilesExist(folder, text.baseName);
    });
    path_ = indexPath;
    texts_ = std::move(texts);
    return read || (!exists && !ec);
}

bool ImportIndex::Append(ImportedText text) {
    if (!IsValidBaseName(text.baseName))
        return false;
    texts_.push_back(std::move(text));
    return true;
}

bool ImportIndex::RemoveAt(std::size_t index) {
    if (index >= texts_.size())
        return false;
    texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool ImportIndex::RemoveWithFiles(std::size_t index) {
    if (index >= texts_.size())
        return false;
    DeleteImportedFiles(Folder(), texts_[index].baseName);
    return RemoveAt(index);
}

bool ImportIndex::Rewrite(std::string* error) const {
    if (path_.empty()) {
        if (error)
            *error = "no library file";
        return false;
    }
    return WriteFileAtomically(path_, EncodeImportIndex(texts_), error);
}

} // namespace tavlon
