/*
 * Converts the font record to and from its fixed 60-byte form. Encode writes the five signed
 * 32-bit fields little-endian at offsets 0..19, the eight single bytes at 20..27 and the face name
 * at 28..59. Decode reads the same offsets back, so Decode(Encode(f).data()) equals f.
 */
#include "base/log_font.h"

#include "base/binary_io.h"

#include <algorithm>
#include <cstring>

namespace tavlon {

std::string LogFont::FaceName() const {
    // With no NUL in the array, as a decoded record may have, all 32 bytes are the name.
    const auto end = std::find(lfFaceName.begin(), lfFaceName.end(), '\0');
    return std::string(lfFaceName.begin(), end);
}

void LogFont::SetFaceName(std::string_view face) {
    // Clearing first leaves no bytes of a longer earlier name behind the new one.
    lfFaceName.fill('\0');
    const std::size_t n = std::min(face.size(), kFaceSize - 1);
    std::copy_n(face.begin(), n, lfFaceName.begin());
}

std::array<std::uint8_t, LogFont::kSize> LogFont::Encode() const {
    std::array<std::uint8_t, kSize> out{};
    const std::int32_t ints[5] = {lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight};
    for (int i = 0; i < 5; ++i)
        StoreU32LE(out.data() + 4 * i, static_cast<std::uint32_t>(ints[i]));
    const std::uint8_t bytes[8] = {lfItalic,       lfUnderline,     lfStrikeOut, lfCharSet,
                                   lfOutPrecision, lfClipPrecision, lfQuality,   lfPitchAndFamily};
    std::memcpy(out.data() + 20, bytes, 8);
    std::memcpy(out.data() + 28, lfFaceName.data(), kFaceSize);
    return out;
}

LogFont LogFont::Decode(const std::uint8_t* in) {
    LogFont f;
    std::int32_t* ints[5] = {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation,
                             &f.lfWeight};
    for (int i = 0; i < 5; ++i)
        *ints[i] = static_cast<std::int32_t>(LoadU32LE(in + 4 * i));
    std::uint8_t* bytes[8] = {&f.lfItalic,  &f.lfUnderline,     &f.lfStrikeOut,
                              &f.lfCharSet, &f.lfOutPrecision,  &f.lfClipPrecision,
                              &f.lfQuality, &f.lfPitchAndFamily};
    for (int i = 0; i < 8; ++i)
        *bytes[i] = in[20 + i];
    std::memcpy(f.lfFaceName.data(), in + 28, kFaceSize);
    return f;
}

} // namespace tavlon
