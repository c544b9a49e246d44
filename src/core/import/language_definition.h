#pragma once
// LanguageDefinition: what makes a text in some language importable for ELS searches: which
// bytes of the file are letters and which character each counts as ("Maps To"), which key
// types each one ("Keyboard"), the font that draws them and the direction of the text. Kept
// as ".lng" files of exactly 576 bytes in the folder "lang" of the program folder.

#include "base/log_font.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavlon {

inline constexpr const char* kLanguageFolder = "lang";
inline constexpr const char* kLanguageExtension = ".lng";
inline constexpr std::size_t kLanguageFileSize = 576;
// Letter codes take the seven low bits of a .dat byte; the eighth marks a word's start.
inline constexpr int kMaxMappedChars = 128;
inline constexpr std::uint8_t kNoKey = 0x20;

inline constexpr const char* kInvalidFileNameMessage = "Invalid File Name";

// Arial, width 6, height 0.
LogFont DefaultLanguageFont();

struct LanguageDefinition {
    using Table = std::array<std::uint8_t, 256>;

    Table charMap{};            // byte -> the character it is taken as; 0 = a separator
    Table keyOfChar = NoKeys(); // byte -> the key that types it; 0x20 = no key
    LogFont font = DefaultLanguageFont();
    std::int32_t direction = 0; // 0 = left to right, 1 = right to left

    // The number of byte values with a "Maps To" character.
    int MappedCount() const;

    static Table NoKeys() {
        Table t;
        t.fill(kNoKey);
        return t;
    }

    bool operator==(const LanguageDefinition&) const = default;
};

enum class LanguageLoadStatus {
    Ok,
    CannotOpen,      // the definition stays as it was
    TooManyMappings, // more than 128 letters: refused, the definition stays as it was
};

// charMap, keyOfChar, the font as a 60-byte LOGFONT, direction (32-bit little-endian).
std::string EncodeLanguage(const LanguageDefinition& language);
// Reads the fields in file order into language. A short file sets the fields it holds whole
// and keeps the others; bytes past 576 are ignored. A map of more than 128 letters is refused
// without changing anything: the import would give codes of 128 and more, which collide with
// the word-start bit of the letter stream.
LanguageLoadStatus ParseLanguage(std::string_view bytes, LanguageDefinition& language);
[[nodiscard]] LanguageLoadStatus LoadLanguage(const std::filesystem::path& path,
                                              LanguageDefinition& language);

// The file of the language called name in the folder "lang": name + ".lng".
std::filesystem::path LanguagePath(const std::filesystem::path& languageFolder,
                                   std::string_view name);

// The path a language chosen under `chosen` is saved to: its file name cut before its first
// "." and ".lng" appended (dots in folder names do not count). Nothing when no name is left
// ("Invalid File Name").
std::optional<std::filesystem::path> LanguageSavePath(const std::filesystem::path& chosen);

enum class LanguageSaveStatus { Ok, InvalidFileName, WriteFailed };

// Saves under LanguageSavePath(chosen) as WriteUserFile writes (an old file replaced whole or
// not at all, a link followed, a device or FIFO written into, anything else refused). savedAs
// receives the path written.
LanguageSaveStatus SaveLanguage(const std::filesystem::path& chosen,
                                const LanguageDefinition& language,
                                std::filesystem::path* savedAs = nullptr);

} // namespace tavlon
