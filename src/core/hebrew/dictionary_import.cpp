/*
 * Merges another dictionary file into the local one at the byte level. Both files are read whole
 * and parsed only to learn their versions and where their last whole entry ends. The result is the
 * local prefix of whole entries plus the imported entry bytes without their version word, written
 * with WriteUserFile. The imported entries are returned for the open window, and
 * DictionaryImportMessage turns the status into message box text.
 */
#include "hebrew/dictionary_import.h"

#include "base/atomic_file.h"
#include "base/binary_io.h"

#include <string>
#include <system_error>

namespace tavlon {

namespace {

// Imported bytes are copied from just after this 32-bit version word.
constexpr std::size_t kVersionBytes = 4;

// A regular file read whole; a folder or a device is refused like a file that will not open.
bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes) {
    std::error_code ec;
    // The && keeps ReadWholeFile from ever opening a folder or device, and the error_code overload
    // returns false instead of throwing.
    return std::filesystem::is_regular_file(path, ec) && ReadWholeFile(path, bytes);
}

} // namespace

std::string_view DictionaryImportMessage(DictionaryImportStatus status) {
    switch (status) {
    case DictionaryImportStatus::Imported:
        // Imported shows no message box.
        return "";
    case DictionaryImportStatus::LocalProblem:
        return "Problem opening local dictionary";
    case DictionaryImportStatus::ImportedProblem:
        return "Problem opening imported dictionary";
    case DictionaryImportStatus::VersionMismatch:
        return "Unable to import. Unmatching versions.";
    }
    // Only a value outside the listed enumerators reaches this line.
    return "";
}

DictionaryImport ImportDictionary(const std::filesystem::path& localPath,
                                  const std::filesystem::path& importedPath) {
    DictionaryImport result;

    std::string local;
    std::error_code ec;
    const auto localType = std::filesystem::status(localPath, ec).type();
    // A missing local file becomes a bare version header, so it parses as version
    // kDictionaryVersion with wholeBytes 4 and the import can go on.
    if (localType == std::filesystem::file_type::not_found) {
        ByteWriter header;
        header.WriteU32(kDictionaryVersion);
        local = header.Take();
    } else if (!ReadRegularFile(localPath, local)) {
        result.status = DictionaryImportStatus::LocalProblem;
        return result;
    }
    const ParsedDictionary localParsed = ParseDictionary(local);

    std::string imported;
    // Both files are read in full before anything is written, which is what lets a file be
    // imported into itself.
    if (!ReadRegularFile(importedPath, imported)) {
        result.status = DictionaryImportStatus::ImportedProblem;
        return result;
    }
    ParsedDictionary importedParsed = ParseDictionary(imported);
    // A 2-byte imported file parses as version 0 and is refused against a version-1 local file.
    if (importedParsed.version != localParsed.version) {
        result.status = DictionaryImportStatus::VersionMismatch;
        return result;
    }

    // A damaged tail of the local file could never be read back; anything put after it would be
    // lost with it.
    std::string merged = local.substr(0, localParsed.wholeBytes);
    // With wholeBytes 30, bytes 4 to 29 (26 bytes) are appended; with only a version word nothing
    // is, though the local file is still rewritten without its damaged tail.
    if (importedParsed.wholeBytes > kVersionBytes)
        merged.append(imported, kVersionBytes, importedParsed.wholeBytes - kVersionBytes);
    // On a failed write no entries are returned, so the window's list gets nothing that the file
    // lacks.
    if (!WriteUserFile(localPath, merged)) {
        result.status = DictionaryImportStatus::LocalProblem;
        return result;
    }
    result.entries = std::move(importedParsed.entries);
    result.damaged = importedParsed.damaged;
    return result;
}

} // namespace tavlon
