#include "import/code_page.h"

#include <iconv.h>

#include <cerrno>

namespace tavlon {

namespace {

// iconv over the whole input; false at the first sequence it cannot convert.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[1024];
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

} // namespace

const char* CodePageOfCharSet(std::uint8_t charSet) {
    switch (charSet) {
    case 161:
        return "CP1253"; // Greek
    case 162:
        return "CP1254"; // Turkish
    case 163:
        return "CP1258"; // Vietnamese
    case 177:
        return "CP1255"; // Hebrew
    case 178:
        return "CP1256"; // Arabic
    case 186:
        return "CP1257"; // Baltic
    case 204:
        return "CP1251"; // Cyrillic
    case 222:
        return "CP874"; // Thai
    case 238:
        return "CP1250"; // Central European
    default:
        return "CP1252";
    }
}

std::string CodePageToUtf8(std::string_view bytes, std::uint8_t charSet) {
    const char* page = CodePageOfCharSet(charSet);
    std::string out;
    // Byte by byte, so that one unassigned byte costs only itself.
    std::string one;
    for (const char c : bytes) {
        if (c == 0) {
            out += ' ';
        } else if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else if (Convert("UTF-8", page, std::string_view(&c, 1), one)) {
            out += one;
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

std::optional<std::string> Utf8ToCodePage(std::string_view utf8, std::uint8_t charSet) {
    std::string out;
    if (!Convert(CodePageOfCharSet(charSet), "UTF-8", utf8, out))
        return std::nullopt;
    return out;
}

} // namespace tavlon
