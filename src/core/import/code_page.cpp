#include "import/code_page.h"

#include <iconv.h>

#include <cerrno>

namespace tavlon {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// One conversion descriptor for a whole call; closed when it goes.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts in and then flushes: some converters (glibc's CP1255 and CP1258) hold a base
    // letter back to combine it with the marks that may follow, and give it out only at the
    // next byte or at the flush. False at the first sequence that cannot be converted; the
    // state is then reset, so the next call starts clean.
    bool Convert(std::string_view in, std::string& out) {
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            if (!Step(&src, &srcLeft, out)) {
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return Step(nullptr, nullptr, out);
    }

private:
    bool Step(char** src, std::size_t* srcLeft, std::string& out) {
        for (;;) {
            char buffer[1024];
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, src, srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r != static_cast<std::size_t>(-1))
                return true;
            if (errno != E2BIG)
                return false;
        }
    }

    iconv_t cd_;
};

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
    Converter converter("UTF-8", CodePageOfCharSet(charSet));
    std::string out;
    out.reserve(bytes.size() * 2);
    // Byte by byte with a flush after each, so that one unassigned byte costs only itself and a
    // letter comes out as itself with its marks after it, never merged into a presentation form
    // that the text's font may not have.
    for (const char c : bytes) {
        if (c == 0) {
            out += ' ';
        } else if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else if (!converter.Ok() || !converter.Convert(std::string_view(&c, 1), out)) {
            out += kReplacement;
        }
    }
    return out;
}

std::optional<std::string> Utf8ToCodePage(std::string_view utf8, std::uint8_t charSet) {
    Converter converter(CodePageOfCharSet(charSet), "UTF-8");
    std::string out;
    if (!converter.Ok() || !converter.Convert(utf8, out))
        return std::nullopt;
    return out;
}

} // namespace tavlon
