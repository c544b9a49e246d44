/*
 * Writes and reads the library records described in the header, and checks the base names that
 * records carry. The writer and the reader share one field order. The reader works on a copied
 * reader and a scratch entry, so a record that is cut short leaves both the caller's reader and
 * entry as they were.
 */
#include "import/imported_text.h"

#include "base/binary_io.h"

namespace tavlon {

bool IsValidBaseName(std::string_view name) {
    constexpr std::string_view kPrefix = "imp";
    // The name must be 4 to 7 characters long: "imp" alone (3) fails, "imp1234" (7) passes, and
    // "imp12345" (8) fails before any digit is looked at.
    if (name.size() <= kPrefix.size() || name.size() > kPrefix.size() + 4 ||
        name.substr(0, kPrefix.size()) != kPrefix)
        return false;
    for (const char c : name.substr(kPrefix.size())) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex)
            return false;
    }
    return true;
}

void WriteImportedText(ByteWriter& out, const ImportedText& text) {
    out.WriteString(text.title);
    out.WriteI32(text.letterCount);
    out.WriteI32(text.direction);
    out.WriteString(text.baseName);
    const auto font = text.font.Encode();
    out.WriteBytes(font.data(), font.size());
    out.WriteBytes(text.keyMap.data(), text.keyMap.size());
    out.WriteBytes(text.codeChars.data(), text.codeChars.size());
    out.WriteBytes(text.charMap.data(), text.charMap.size());
}

bool ReadImportedText(ByteReader& in, ImportedText& text) {
    ByteReader probe = in; // consume only a whole record
    ImportedText read;
    std::array<std::uint8_t, LogFont::kSize> font;
    if (!probe.ReadString(read.title) || !probe.ReadI32(read.letterCount) ||
        !probe.ReadI32(read.direction) || !probe.ReadString(read.baseName) ||
        !probe.ReadBytes(font.size(), font.data()) ||
        !probe.ReadBytes(read.keyMap.size(), read.keyMap.data()) ||
        !probe.ReadBytes(read.codeChars.size(), read.codeChars.data()) ||
        !probe.ReadBytes(read.charMap.size(), read.charMap.data()))
        return false;
    // The entry and the reader are replaced only after every field was read whole. A failure at
    // any field returns before either one changes.
    read.font = LogFont::Decode(font.data());
    text = std::move(read);
    in = probe;
    return true;
}

} // namespace tavlon
