/*
 * Names, creates, deletes and checks the three files of each imported text and the entries of its
 * line index. ReserveBaseName claims a fresh base name by exclusively creating its empty .org, and
 * every path is built with ImportedFilePath, which appends an extension to folder plus base name.
 * The .idx format is a run of 8-byte entries, each two little-endian 32-bit values, written by
 * AppendLineEntry and read by ParseLineEntries. A text's cache identity joins its base name, its
 * letter count and the CRC-32 of its .dat, which FileCrc32 computes block by block through Crc32.
 */
#include "import/imported_files.h"

#include "base/binary_io.h"
#include "corpus/text_index.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace tavlon {

namespace {

bool AnyFileAt(const std::filesystem::path& path) {
    // The error code is ignored: a failure other than absence yields a type other than not_found,
    // so the name counts as occupied.
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

std::string BaseNameFor(std::uint16_t number) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name = "imp";
    // Four hex digits, most significant first, so 0x1A2B gives "imp1A2B" and 10 gives "imp000A".
    for (int shift = 12; shift >= 0; shift -= 4)
        name.push_back(kHex[(number >> shift) & 0xF]);
    return name;
}

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

} // namespace

std::filesystem::path ImportsFolder(const std::filesystem::path& programDir) {
    return programDir / kImportsFolder;
}

std::filesystem::path ImportIndexPath(const std::filesystem::path& programDir) {
    return ImportsFolder(programDir) / kImportIndexFile;
}

std::filesystem::path ImportedBasePath(const std::filesystem::path& folder,
                                       std::string_view baseName) {
    return folder / baseName;
}

std::filesystem::path ImportedFilePath(const std::filesystem::path& folder,
                                       std::string_view baseName, std::string_view extension) {
    std::filesystem::path path = folder / baseName;
    path += extension;
    return path;
}

std::filesystem::path ImportedFileOf(const std::filesystem::path& basePath,
                                     std::string_view extension) {
    // The base path already ends in the base name, so "imports/imp1A2B" with ".dat" gives
    // "imports/imp1A2B.dat".
    return ImportedFilePath(basePath.parent_path(), basePath.filename().string(), extension);
}

bool ImportedFilesExist(const std::filesystem::path& folder, std::string_view baseName) {
    std::error_code ec;
    return std::filesystem::is_regular_file(
               ImportedFilePath(folder, baseName, kLetterStreamExtension), ec) &&
           std::filesystem::is_regular_file(ImportedFilePath(folder, baseName, kLineIndexExtension),
                                            ec);
}

void DeleteImportedFiles(const std::filesystem::path& folder, std::string_view baseName) {
    if (!IsValidBaseName(baseName))
        return;
    for (const char* extension :
         {kLineIndexExtension, kSourceCopyExtension, kLetterStreamExtension}) {
        std::error_code ignored;
        std::filesystem::remove(ImportedFilePath(folder, baseName, extension), ignored);
    }
}

std::optional<std::string> ReserveBaseName(const std::filesystem::path& folder,
                                           std::uint16_t start) {
    std::uint16_t number = start == 0 ? 1 : start;
    // Tries 65,535 numbers, wrapping from 0xFFFF to 1 so 0 is never used. Starting at 0xFFFF, the
    // first two names tried are impFFFF and imp0001.
    for (unsigned tried = 0; tried < 0xFFFF; ++tried, number = number == 0xFFFF ? 1 : number + 1) {
        const std::string name = BaseNameFor(number);
        if (AnyFileAt(ImportedFilePath(folder, name, kLetterStreamExtension)) ||
            AnyFileAt(ImportedFilePath(folder, name, kLineIndexExtension)))
            continue;
        // Exclusive creation: the claim fails rather than reuse a file that appeared meanwhile.
        const std::filesystem::path org = ImportedFilePath(folder, name, kSourceCopyExtension);
        // The "x" flag makes fopen fail with EEXIST when the .org already exists, and the loop
        // then moves on to the next number.
        if (std::FILE* file = std::fopen(org.c_str(), "wbx")) {
            std::fclose(file);
            return name;
        }
        if (errno != EEXIST)
            return std::nullopt; // the folder is missing or cannot be written
    }
    return std::nullopt;
}

std::optional<std::string> ReserveBaseName(const std::filesystem::path& folder) {
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Folds the clock's high bits into its low ones before truncating to 16 bits; a result of 0
    // becomes 1 in the overload above.
    return ReserveBaseName(folder, static_cast<std::uint16_t>(ticks ^ (ticks >> 16)));
}

void AppendLineEntry(std::string& out, const LineEntry& entry) {
    std::uint8_t bytes[kLineEntrySize];
    StoreU32LE(bytes, entry.key);
    StoreU32LE(bytes + 4, entry.offset);
    out.append(reinterpret_cast<const char*>(bytes), kLineEntrySize);
}

std::vector<LineEntry> ParseLineEntries(std::string_view bytes) {
    std::vector<LineEntry> entries;
    entries.reserve(bytes.size() / kLineEntrySize);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The bound excludes a trailing partial entry, so 20 bytes give two entries and the last 4
    // bytes are dropped.
    for (std::size_t at = 0; at + kLineEntrySize <= bytes.size(); at += kLineEntrySize)
        entries.push_back({LoadU32LE(p + at), LoadU32LE(p + at + 4)});
    return entries;
}

bool LineIndexCoversLetters(TextIndex& lines, std::uint64_t letters) {
    std::uint32_t previous = 0;
    for (std::uint32_t k = 0; k < lines.Count(); ++k) {
        const std::uint32_t end = lines.EndOffsetAt(k);
        if (end < previous)
            return false;
        previous = end;
    }
    // An empty index leaves previous at 0, so it covers only a text of zero letters.
    return previous >= letters;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> kTable = MakeCrcTable();
    // The crc is inverted on entry and on exit, so passing the result of one block back in
    // continues the same checksum across blocks.
    crc = ~crc;
    for (const std::uint8_t b : bytes)
        crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::optional<std::uint32_t> FileCrc32(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> block(1 << 16);
    std::uint32_t crc = 0;
    // The last read stops short and sets eof and fail, but its gcount bytes are still folded in.
    // Only bad() tells a read error apart from reaching the end.
    while (in) {
        in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        crc = Crc32(std::span<const std::uint8_t>(block.data(), got), crc);
    }
    if (in.bad())
        return std::nullopt;
    return crc;
}

std::string ImportedFileId(std::string_view baseName, std::int32_t letterCount,
                           std::uint32_t datCrc) {
    char crc[9];
    // Eight uppercase hex digits plus the terminator fill the 9 bytes exactly.
    std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(datCrc));
    std::string id(baseName);
    id += ':';
    id += std::to_string(letterCount);
    id += ':';
    id += crc;
    return id;
}

std::optional<std::string> ImportedFileId(const std::filesystem::path& folder,
                                          const ImportedText& text) {
    if (!IsValidBaseName(text.baseName))
        return std::nullopt;
    const std::optional<std::uint32_t> crc =
        FileCrc32(ImportedFilePath(folder, text.baseName, kLetterStreamExtension));
    if (!crc)
        return std::nullopt;
    return ImportedFileId(text.baseName, text.letterCount, *crc);
}

} // namespace tavlon
