/*
 * Encodes and parses the library file, a version word followed by whole records, and loads it into
 * an ImportIndex that records any damage. Every change goes through EditImportIndex: it locks,
 * reloads through LoadForChange, which refuses a damaged file, applies the edit and rewrites the
 * whole file. RemoveImportedText builds on it and deletes the text's files only after the write
 * succeeds. PrintableTitle is a separate helper that makes titles safe to show on a terminal.
 */
#include "import/import_index.h"

#include "base/atomic_file.h"
#include "base/binary_io.h"
#include "base/file_lock.h"
#include "base/utf8.h"
#include "import/imported_files.h"

namespace tavlon {

std::string EncodeImportIndex(const std::vector<ImportedText>& texts) {
    ByteWriter out;
    out.WriteI32(kImportIndexVersion);
    for (const ImportedText& text : texts)
        WriteImportedText(out, text);
    return out.Take();
}

ParsedImportIndex ParseImportIndexFile(std::string_view bytes) {
    ParsedImportIndex parsed;
    ByteReader in(bytes);
    // A file too short for its version word holds no text: replacing it loses nothing.
    if (!in.Skip(4))
        return parsed;
    ImportedText text;
    // The end offset of the last whole record, starting past the version word; a 10-byte file with
    // a 6-byte partial record gives unreadBytes 6.
    std::size_t wholeBytes = 4;
    while (ReadImportedText(in, text)) {
        wholeBytes = bytes.size() - in.Remaining();
        // A refused record was still read whole, so it counts under refusedNames, not unreadBytes.
        if (IsValidBaseName(text.baseName))
            parsed.texts.push_back(std::move(text));
        else
            ++parsed.refusedNames;
    }
    parsed.unreadBytes = bytes.size() - wholeBytes;
    return parsed;
}

std::vector<ImportedText> ParseImportIndex(std::string_view bytes) {
    return ParseImportIndexFile(bytes).texts;
}

std::string PrintableTitle(std::string_view title) {
    std::string out;
    out.reserve(title.size());
    for (std::size_t pos = 0; pos < title.size();) {
        const char32_t cp = NextCodePoint(title, pos);
        // Re-encoded, so an overlong form of a control character is caught as well.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        const bool notACharacter = (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF;
        AppendUtf8(out, control || notACharacter ? U'\uFFFD' : cp);
    }
    return out;
}

bool ImportIndex::Load(const std::filesystem::path& indexPath, std::string* error) {
    // Reset before any check, so a failed Load leaves an empty list and no damage from an earlier
    // load.
    path_ = indexPath;
    texts_.clear();
    damage_.clear();
    std::error_code ec;
    // symlink_status: a dangling link is a file that cannot be read, not a missing library.
    const auto type = std::filesystem::symlink_status(indexPath, ec).type();
    if (type == std::filesystem::file_type::not_found)
        return true;
    if (ec) {
        if (error)
            *error = indexPath.string() + ": " + ec.message();
        return false;
    }
    // This follows links, so a link to a regular file is read, while any other kind of file is
    // refused.
    if (!std::filesystem::is_regular_file(indexPath, ec)) {
        if (error)
            *error = indexPath.string() + ": not a regular file";
        return false;
    }
    std::string bytes;
    if (!ReadWholeFile(indexPath, bytes, error, kMaxImportIndexBytes))
        return false;
    ParsedImportIndex parsed = ParseImportIndexFile(bytes);
    texts_ = std::move(parsed.texts);
    if (parsed.unreadBytes != 0)
        damage_ = "the " + std::to_string(parsed.unreadBytes) + " bytes after text " +
                  std::to_string(texts_.size()) + " are not a whole record";
    if (parsed.refusedNames != 0)
        damage_ += std::string(damage_.empty() ? "" : "; ") + std::to_string(parsed.refusedNames) +
                   " records name files outside the library";
    return true;
}

bool ImportIndex::FilesPresent(std::size_t index) const {
    return index < texts_.size() && ImportedFilesExist(Folder(), texts_[index].baseName);
}

bool ImportIndex::Append(ImportedText text) {
    // The same check the parser applies, so every appended entry reads back after a rewrite.
    if (!IsValidBaseName(text.baseName))
        return false;
    texts_.push_back(std::move(text));
    return true;
}

bool ImportIndex::RemoveAt(std::size_t index) {
    if (index >= texts_.size())
        return false;
    // Later entries move down by one, so indexes taken before the removal no longer match.
    texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool ImportIndex::Rewrite(std::string* error) const {
    // Only a Load sets the path, so a library that was never loaded cannot be written.
    if (path_.empty()) {
        if (error)
            *error = "no library file";
        return false;
    }
    return WriteUserFile(path_, EncodeImportIndex(texts_), error);
}

namespace {

// Loads the library for a change; false with the message when it must not be written.
bool LoadForChange(ImportIndex& library, const std::filesystem::path& indexPath,
                   std::string& error) {
    std::string why;
    if (!library.Load(indexPath, &why)) {
        error = "The library of imported texts could not be read: " + why;
        return false;
    }
    // Rewriting would write only texts_, dropping the records after the damage and those refused
    // for their name.
    if (library.Damaged()) {
        error = "The library of imported texts is damaged (" + library.Damage() +
                "); it is left as it is, since writing it would lose the texts after the "
                "damage: " +
                indexPath.string() +
                ". A repair keeps the texts that can be read and copies the damaged file aside: "
                "tavlon-cli imports --repair, or Yes to the question the desktop program asks "
                "when it first reads the library.";
        return false;
    }
    return true;
}

} // namespace

bool CheckImportIndexCanChange(const std::filesystem::path& indexPath, std::string* error) {
    ImportIndex library;
    std::string why;
    // No lock is taken, so another process can change the file before a later EditImportIndex.
    if (LoadForChange(library, indexPath, why))
        return true;
    if (error)
        *error = std::move(why);
    return false;
}

bool EditImportIndex(const std::filesystem::path& indexPath, const ImportIndexEdit& edit,
                     std::string* error) {
    std::string why;
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    // Read and written under the lock: an import that ran beside this one has either written
    // its entry already, and it is read here, or waits and reads this one's.
    FileLock lock;
    if (!lock.Lock(LockPathFor(indexPath), &why))
        return fail("The library of imported texts could not be locked: " + why);
    ImportIndex library;
    // edit runs only on a library that loaded whole; its own reason is passed out without a
    // prefix.
    if (!LoadForChange(library, indexPath, why) || !edit(library, why))
        return fail(why);
    if (!library.Rewrite(&why))
        return fail("The library of imported texts could not be written: " + why);
    return true;
}

bool RemoveImportedText(const std::filesystem::path& indexPath, std::size_t index,
                        std::string_view expectedBaseName, std::string* error) {
    std::string baseName;
    const bool removed = EditImportIndex(
        indexPath,
        [&](ImportIndex& library, std::string& why) {
            // A mismatched name fails the same way as a missing index, so a stale listing removes
            // nothing.
            if (index >= library.Count() ||
                (!expectedBaseName.empty() && library.At(index).baseName != expectedBaseName)) {
                why = "There is no imported text " + std::to_string(index) + ".";
                return false;
            }
            // Copied before RemoveAt, after which this entry is gone from the list.
            baseName = library.At(index).baseName;
            return library.RemoveAt(index);
        },
        error);
    // The files go once the library no longer names them: a failed write leaves the text whole.
    if (removed)
        DeleteImportedFiles(indexPath.parent_path(), baseName);
    return removed;
}

} // namespace tavlon
