#pragma once
// The files of the imported-text library. They live in the folder "imports" of the program
// folder: the library file "index.imp" and, for each text, three files sharing its base name:
// a copy of the source (.org), the letter stream the ELS search runs over (.dat) and the line
// index that maps letter positions back to lines of the copy (.idx).

#include "corpus/hebrew_letters.h"
#include "import/imported_text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

class TextIndex;

inline constexpr const char* kImportsFolder = "imports";
inline constexpr const char* kImportIndexFile = "index.imp";
inline constexpr const char* kSourceCopyExtension = ".org";
inline constexpr const char* kLetterStreamExtension = ".dat";
inline constexpr const char* kLineIndexExtension = ".idx";

// A .dat byte: the letter code in bits 0-6, bit 7 (kWordStartBit, shared with the Hebrew
// letter stream) on the first letter of each word.
inline constexpr std::uint8_t kLetterCodeMask = 0x7F;

std::filesystem::path ImportsFolder(const std::filesystem::path& programDir);
std::filesystem::path ImportIndexPath(const std::filesystem::path& programDir);

// The text's path without extension (folder + base name), as the search windows keep it;
// the three files are this path with ".org", ".dat" or ".idx" appended.
std::filesystem::path ImportedBasePath(const std::filesystem::path& folder,
                                       std::string_view baseName);
std::filesystem::path ImportedFilePath(const std::filesystem::path& folder,
                                       std::string_view baseName, std::string_view extension);
// The same from the text's base path (ImportedBasePath), as the windows of a text keep it.
std::filesystem::path ImportedFileOf(const std::filesystem::path& basePath,
                                     std::string_view extension);

// True when the text's .dat and .idx are both regular files: the library shows only texts
// that can be searched.
bool ImportedFilesExist(const std::filesystem::path& folder, std::string_view baseName);

// Deletes the text's .idx, .org and .dat, in that order; failures are ignored. Does nothing
// for a name that IsValidBaseName refuses.
void DeleteImportedFiles(const std::filesystem::path& folder, std::string_view baseName);

// Chooses the base name of a new text: "imp" and four hexadecimal digits for which none of the
// three files exists, trying the numbers from start on (0 is skipped) through all 65,535. The
// name is claimed by creating an empty .org exclusively, so neither an existing text nor an
// import running beside this one can be given it; the caller replaces that file with the copy
// of the source, and deletes it if the import does not go ahead. Nothing when the folder
// cannot be written or every name is taken.
std::optional<std::string> ReserveBaseName(const std::filesystem::path& folder,
                                           std::uint16_t start);
// The same, starting from a number taken from the clock.
std::optional<std::string> ReserveBaseName(const std::filesystem::path& folder);

// One .idx entry, written at each line boundary. key counts the letters written to .dat up to
// the end of the line, so it is a position in .dat; offset is where the following line starts
// in the .org copy.
struct LineEntry {
    std::uint32_t key = 0;
    std::uint32_t offset = 0;
    bool operator==(const LineEntry&) const = default;
};
inline constexpr std::size_t kLineEntrySize = 8;

void AppendLineEntry(std::string& out, const LineEntry& entry);
// The whole 8-byte entries of an .idx; a trailing partial entry is ignored.
std::vector<LineEntry> ParseLineEntries(std::string_view bytes);

// Whether a text's line index places every one of its letters (the length of its .dat): the
// ends never decrease and the last is at least letters. A cut or damaged .idx ends before the
// text does, and the results past its end would have no location.
bool LineIndexCoversLetters(TextIndex& lines, std::uint64_t letters);
inline constexpr const char* kDamagedTextMessage =
    "The text is damaged: its line index does not cover its letters. Import it again.";

// CRC-32 (the polynomial of zip and PNG), continued from crc.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
// CRC-32 of a whole file, read in blocks; nothing when it cannot be read.
std::optional<std::uint32_t> FileCrc32(const std::filesystem::path& path);

// The identity of an imported text in the minimum-skip cache ("imp1A2B:5120:0F3C9A21"). It
// names the content as well as the base name: a base name is reused once its text has been
// removed, and the new text must not receive the old text's minimum skips.
std::string ImportedFileId(std::string_view baseName, std::int32_t letterCount,
                           std::uint32_t datCrc);
// The identity of text from its .dat in folder; nothing when the .dat cannot be read.
std::optional<std::string> ImportedFileId(const std::filesystem::path& folder,
                                          const ImportedText& text);

} // namespace tavlon
