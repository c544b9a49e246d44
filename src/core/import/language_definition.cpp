/*
 * Builds, encodes, parses, loads and saves language definitions. EncodeLanguage and ParseLanguage
 * share one field order. LoadLanguage reads at most kLanguageFileSize bytes and hands them to
 * ParseLanguage. SaveLanguage finds the file name through LanguageSavePath and then writes the
 * encoded bytes with WriteUserFile.
 */
#include "import/language_definition.h"

#include "base/atomic_file.h"
#include "base/binary_io.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tavlon {

LogFont DefaultLanguageFont() {
    LogFont font;
    font.lfWidth = 6;
    font.SetFaceName("Arial");
    return font;
}

int LanguageDefinition::MappedCount() const {
    return static_cast<int>(
        std::count_if(charMap.begin(), charMap.end(), [](std::uint8_t c) { return c != 0; }));
}

std::string EncodeLanguage(const LanguageDefinition& language) {
    ByteWriter out;
    out.WriteBytes(language.charMap.data(), language.charMap.size());
    out.WriteBytes(language.keyOfChar.data(), language.keyOfChar.size());
    const auto font = language.font.Encode();
    out.WriteBytes(font.data(), font.size());
    out.WriteI32(language.direction);
    return out.Take();
}

LanguageLoadStatus ParseLanguage(std::string_view bytes, LanguageDefinition& language) {
    // Cutting the view to 576 bytes means anything past one record is ignored, even when the
    // caller passes more bytes.
    ByteReader in(bytes.substr(0, kLanguageFileSize));
    // Working on a copy of the caller's definition lets a short file keep the fields it lacks, and
    // lets a refused map leave language untouched.
    LanguageDefinition read = language;
    std::array<std::uint8_t, LogFont::kSize> font;
    // Each field is taken only when the file holds all of it; reading stops at the first
    // that is cut short.
    if (in.ReadBytes(read.charMap.size(), read.charMap.data()) &&
        in.ReadBytes(read.keyOfChar.size(), read.keyOfChar.data()) &&
        in.ReadBytes(font.size(), font.data())) {
        read.font = LogFont::Decode(font.data());
        // A file that ends before the direction still keeps the tables and font read above.
        in.ReadI32(read.direction);
    }
    // The limit is checked on the merged result. If the file's charMap was cut short, the old
    // charMap is the one counted.
    if (read.MappedCount() > kMaxMappedChars)
        return LanguageLoadStatus::TooManyMappings;
    language = read;
    return LanguageLoadStatus::Ok;
}

LanguageLoadStatus LoadLanguage(const std::filesystem::path& path, LanguageDefinition& language) {
    std::error_code ec;
    // The error_code overload does not throw. A missing path, a directory or a failed query all
    // give CannotOpen.
    if (!std::filesystem::is_regular_file(path, ec))
        return LanguageLoadStatus::CannotOpen;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return LanguageLoadStatus::CannotOpen;
    // The buffer holds exactly 576 bytes, and gcount trims it to what the file held. For example,
    // a 300-byte file fills charMap (256 bytes), but its 44 remaining bytes are too few for
    // keyOfChar, which keeps its old value.
    std::string bytes(kLanguageFileSize, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return ParseLanguage(bytes, language);
}

std::filesystem::path LanguagePath(const std::filesystem::path& languageFolder,
                                   std::string_view name) {
    return languageFolder / (std::string(name) + kLanguageExtension);
}

std::optional<std::filesystem::path> LanguageSavePath(const std::filesystem::path& chosen) {
    const std::string name = chosen.filename().string();
    // Only the file name is searched. "my.lang.txt" becomes "my.lng", a name without a dot is kept
    // whole (npos), and ".hidden" leaves an empty stem.
    const std::string stem = name.substr(0, name.find('.'));
    if (stem.empty())
        return std::nullopt;
    return chosen.parent_path() / (stem + kLanguageExtension);
}

LanguageSaveStatus SaveLanguage(const std::filesystem::path& chosen,
                                const LanguageDefinition& language,
                                std::filesystem::path* savedAs) {
    const std::optional<std::filesystem::path> path = LanguageSavePath(chosen);
    if (!path)
        return LanguageSaveStatus::InvalidFileName;
    if (!WriteUserFile(*path, EncodeLanguage(language)))
        return LanguageSaveStatus::WriteFailed;
    // savedAs is written only after the file was written.
    if (savedAs)
        *savedAs = *path;
    return LanguageSaveStatus::Ok;
}

} // namespace tavlon
