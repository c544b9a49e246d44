#pragma once
// The font record kept in the program's files: the 60-byte little-endian layout of a Windows
// LOGFONT (five 32-bit fields, eight bytes, a 32-byte NUL-padded face name).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon {

struct LogFont {
    static constexpr std::size_t kSize = 60;
    static constexpr std::size_t kFaceSize = 32;

    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::array<char, kFaceSize> lfFaceName{};

    // The face name up to its first NUL.
    std::string FaceName() const;
    // Sets the face name, cut to 31 bytes so that a NUL always ends it.
    void SetFaceName(std::string_view face);

    std::array<std::uint8_t, kSize> Encode() const;
    static LogFont Decode(const std::uint8_t* bytes); // reads exactly kSize bytes

    bool operator==(const LogFont&) const = default;
};

// The face name of the program's Hebrew display font.
inline constexpr const char* kHebrewFaceName = "Netextmo";

} // namespace tavlon
