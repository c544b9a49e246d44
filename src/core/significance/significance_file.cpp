/*
 * Writes a significance run as one JSON object and reads it back. EncodeSignificanceJson writes
 * the run's settings, each statistic's tally and the per-control lists. ParseSignificanceJson
 * walks the text with Reader, a forward-only cursor that knows strings, whole numbers, null and
 * nested lists, and skips any member it does not use. The parse notes which required members it
 * has seen and checks the lists against the run's size before it returns a result; any failure
 * returns nothing, with the reason through error. MaxSignificanceFileBytes bounds a file's size
 * from the controls count in its head.
 */
#include "significance/significance_file.h"

#include "base/json_text.h"
#include "base/utf8.h"
#include "significance/significance_chart.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace tavlon {

namespace {

// A missing best is written as null. Otherwise the stored whole number is written as it is, or,
// when proximity is set, as ProximityOf's value with six decimals.
void AppendBest(std::string& out, const BestMatrix& best, bool proximity) {
    if (!best) {
        out += "null";
        return;
    }
    if (!proximity) {
        out += std::to_string(*best);
        return;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", ProximityOf(*best));
    out += text;
}

// A reader of the few JSON forms the file uses: strings without escapes, whole numbers,
// decimals (skipped), null, and arrays of these.
class Reader {
public:
    // text_ is a view: the text must outlive the Reader. at_ only moves forward.
    explicit Reader(std::string_view text) : text_(text) {}

    void Space() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }
    // Skips white space, then consumes c only if it is next. On false, only the white space has
    // been passed.
    bool Take(char c) {
        Space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Like Take, but c is left in place.
    bool Peek(char c) {
        Space();
        return at_ < text_.size() && text_[at_] == c;
    }
    // A string; escapes are read as JSON has them (\uXXXX as UTF-8, a surrogate pair whole).
    bool String(std::string& out) {
        // String is where Take consumes the opening quote; out is cleared only after that quote is
        // found.
        if (!Take('"'))
            return false;
        out.clear();
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"')
                return true;
            // Raw control characters inside a string are refused, as JSON requires.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end of the text is a damaged string.
            if (at_ >= text_.size())
                return false;
            const char e = text_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t code = 0;
                if (!Hex4(code))
                    return false;
                if (code >= 0xD800 && code < 0xDC00) {
                    std::uint32_t low = 0;
                    if (text_.substr(at_, 2) != "\\u")
                        return false;
                    at_ += 2;
                    if (!Hex4(low) || low < 0xDC00 || low >= 0xE000)
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code < 0xE000) {
                    return false;
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }
    bool Null() {
        Space();
        // substr stops at the end of the text, so a short tail simply fails to match.
        if (text_.substr(at_, 4) != "null")
            return false;
        at_ += 4;
        return true;
    }
    // A whole number, or nothing for null; false for anything else.
    bool Whole(std::optional<std::uint64_t>& out) {
        if (Null()) {
            out.reset();
            return true;
        }
        // Null has already skipped white space, so from_chars starts at the number itself. A value
        // too large for 64 bits, or a sign, makes it fail.
        std::uint64_t value = 0;
        const char* begin = text_.data() + at_;
        const auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), value);
        if (ec != std::errc() || end == begin)
            return false;
        at_ += static_cast<std::size_t>(end - begin);
        out = value;
        return true;
    }
    // Any value of the file, skipped. Lists nest only so deep: a file of brackets from
    // elsewhere must not run the reader out of stack.
    bool Skip(int depth = 0) {
        constexpr int kDeepest = 64;
        Space();
        std::string ignored;
        if (Peek('"'))
            return String(ignored);
        // Each nested list goes one level deeper; past kDeepest the whole value is refused.
        if (Take('[')) {
            if (depth >= kDeepest)
                return false;
            if (Take(']'))
                return true;
            do {
                if (!Skip(depth + 1))
                    return false;
            } while (Take(','));
            return Take(']');
        }
        if (Null())
            return true;
        // Anything else is taken as a number: a run of digits and of the characters +, -, ., e and
        // E, not checked further. At least one such character is needed, so an object is refused
        // here.
        const std::size_t start = at_;
        while (at_ < text_.size() &&
               (std::isdigit(static_cast<unsigned char>(text_[at_])) ||
                std::string_view("+-.eE").find(text_[at_]) != std::string_view::npos))
            ++at_;
        return at_ > start;
    }
    bool AtEnd() {
        Space();
        return at_ == text_.size();
    }

private:
    bool Hex4(std::uint32_t& out) {
        // Four characters must remain; digits are taken in either case.
        if (at_ + 4 > text_.size())
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            out = out * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Fills error only when the caller gave somewhere to put it.
std::optional<SignificanceResult> Refuse(std::string* error, const char* why) {
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::uint64_t MaxSignificanceFileBytes(std::string_view head) {
    // The members besides the lists (the words, range and options of a search of up to 31
    // words with their skips, each escaped at most six bytes a byte, and an imported text's name),
    // and per control a best (20 digits), a proximity (10 digits, the point, 6 decimals) and a
    // count (19 digits), each with its comma.
    constexpr std::uint64_t kFixed = 64 * 1024;
    constexpr std::uint64_t kPerControl = 21 + 18 + 20;
    // With no readable count, the bound is for the most controls a run may have.
    std::uint64_t controls = kMaxSignificanceControls;
    // The digits must follow the colon at once, as EncodeSignificanceJson writes them.
    constexpr std::string_view kKey = "\"controls\":";
    if (const std::size_t at = head.find(kKey); at != std::string_view::npos) {
        std::uint64_t value = 0;
        std::size_t i = at + kKey.size();
        std::size_t digits = 0;
        for (; i < head.size() && digits < 12 && head[i] >= '0' && head[i] <= '9'; ++i, ++digits)
            value = value * 10 + static_cast<std::uint64_t>(head[i] - '0');
        // A count is kept only when a non-digit follows it inside head, so a number cut off at
        // head's end is not trusted. For example, "controls":100, gives 65536 + 59 × 100 = 71436
        // bytes.
        if (digits > 0 && i < head.size() && value <= std::uint64_t(kMaxSignificanceControls))
            controls = value;
    }
    return kFixed + kPerControl * controls;
}

std::string EncodeSignificanceJson(const SignificanceResult& result) {
    std::string out = "{";
    const auto text = [&](const char* key, std::string_view value) {
        // Only the first member has no comma, and words is always written first, so raw can always
        // start with one.
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += key;
        out += "\":";
        AppendJsonString(out, value);
    };
    const auto raw = [&](const char* key, const std::string& value) {
        out += ",\"";
        out += key;
        out += "\":" + value;
    };
    const auto best = [](const BestMatrix& value, bool proximity) {
        std::string written;
        AppendBest(written, value, proximity);
        return written;
    };
    text("words", result.subject.words);
    text("range", result.subject.range);
    text("options", result.subject.options);
    text("kind", ControlKindName(result.kind));
    // The other text is named only for window controls; other kinds leave controlText out.
    if (result.kind == ControlKind::kText)
        text("controlText", result.controlText);
    raw("seed", std::to_string(result.seed));
    raw("controls", std::to_string(result.controls));
    // part is written as the string "I/K", which the parse reads back with sscanf.
    text("part", std::to_string(result.part) + "/" + std::to_string(result.parts));
    raw("first", std::to_string(result.firstControl));
    // Each statistic: the real text's value, k, the ties, and p and mid-p once the whole run is
    // held, written as every other output writes p.
    const auto tally = [&](const char* prefix, SignificanceStatistic statistic) {
        const SignificanceTally counted = result.Tally(statistic);
        const std::string p = prefix;
        raw((p.empty() ? "k" : p + "K").c_str(), std::to_string(counted.k));
        raw((p.empty() ? "ties" : p + "Ties").c_str(), std::to_string(counted.ties));
        if (result.Complete()) {
            raw((p.empty() ? "p" : p + "P").c_str(), PText(counted.P()));
            raw((p.empty() ? "midP" : p + "MidP").c_str(), PText(counted.MidP()));
        }
    };
    raw("real", best(result.real, false));
    raw("realProximity", best(result.real, true));
    tally("", SignificanceStatistic::kBestProximity);
    raw("threshold", best(result.threshold, false));
    raw("thresholdProximity", best(result.threshold, true));
    raw("realCompact", std::to_string(result.realCompact));
    tally("compact", SignificanceStatistic::kCompactMatrices);
    // The same list twice: whole squared bests, which the parse reads, then proximities, which it
    // skips.
    for (const bool proximity : {false, true}) {
        out += proximity ? ",\"proximities\":[" : ",\"bests\":[";
        for (std::size_t i = 0; i < result.bests.size(); ++i) {
            if (i)
                out += ',';
            AppendBest(out, result.bests[i], proximity);
        }
        out += ']';
    }
    out += ",\"compacts\":[";
    for (std::size_t i = 0; i < result.compacts.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(result.compacts[i]);
    }
    out += "]}\n";
    return out;
}

std::optional<SignificanceResult> ParseSignificanceJson(std::string_view text, std::string* error) {
    Reader in(text);
    SignificanceResult result;
    // Each flag marks a required member as seen; a missing one refuses the file once the object is
    // read.
    bool kind = false, seed = false, controls = false, first = false, real = false, bests = false;
    bool threshold = false, realCompact = false, compacts = false;
    if (!in.Take('{'))
        return Refuse(error, "not a significance run (no JSON object)");
    // A list of whole numbers (null among them only where nullable).
    const auto wholeList = [&](auto&& keep, bool nullable) -> const char* {
        if (!in.Take('['))
            return "a list is not a list";
        if (in.Take(']'))
            return nullptr;
        do {
            std::optional<std::uint64_t> number;
            if (!in.Whole(number) || (!number && !nullable))
                return "a list holds something that is not a whole number";
            keep(number);
        } while (in.Take(','));
        return in.Take(']') ? nullptr : "damaged JSON";
    };
    // An empty object skips the loop and fails at the check for missing members.
    if (!in.Take('}')) {
        do {
            std::string key;
            if (!in.String(key) || !in.Take(':'))
                return Refuse(error, "damaged JSON");
            std::optional<std::uint64_t> number;
            constexpr auto kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
            if (key == "words" || key == "range" || key == "options" || key == "controlText") {
                std::string value;
                if (!in.String(value))
                    return Refuse(error, "a text member is not a string");
                (key == "words"     ? result.subject.words
                 : key == "range"   ? result.subject.range
                 : key == "options" ? result.subject.options
                                    : result.controlText) = std::move(value);
            } else if (key == "part") {
                std::string value;
                int i = 0, k = 0;
                char slash = 0, after = 0;
                // Exactly three fields must match: "2/5" gives i = 2 and k = 5, while trailing
                // text fills the fourth %c and is refused. The part must satisfy 1 ≤ i ≤ k.
                if (!in.String(value) ||
                    std::sscanf(value.c_str(), "%d%c%d%c", &i, &slash, &k, &after) != 3 ||
                    slash != '/' || i < 1 || k < i)
                    return Refuse(error, "part is not I/K");
                result.part = i;
                result.parts = k;
            } else if (key == "kind") {
                std::string name;
                if (!in.String(name) || !ControlKindOfName(name))
                    return Refuse(error, "unknown control kind");
                result.kind = *ControlKindOfName(name);
                kind = true;
            } else if (key == "seed" || key == "controls" || key == "first") {
                // controls and first must fit an int; the seed may take any 64-bit value.
                if (!in.Whole(number) || !number || (key != "seed" && *number > kIntMax))
                    return Refuse(error, "a count that is not a whole number");
                if (key == "seed")
                    result.seed = *number, seed = true;
                else if (key == "controls")
                    result.controls = static_cast<int>(*number), controls = true;
                else
                    result.firstControl = static_cast<int>(*number), first = true;
            } else if (key == "real" || key == "threshold") {
                // Whole accepts null here: a run whose search found no matrix has no real best and
                // no threshold.
                if (!in.Whole(number))
                    return Refuse(error, "a best that is not a whole number or null");
                (key == "real" ? result.real : result.threshold) = number;
                (key == "real" ? real : threshold) = true;
            } else if (key == "realCompact") {
                // realCompact is stored signed, so larger values are refused.
                if (!in.Whole(number) || !number || *number > std::uint64_t(INT64_MAX))
                    return Refuse(error, "a count that is not a whole number");
                result.realCompact = static_cast<std::int64_t>(*number);
                realCompact = true;
            } else if (key == "bests") {
                if (const char* why = wholeList(
                        [&](const BestMatrix& best) { result.bests.push_back(best); }, true))
                    return Refuse(error, why);
                bests = true;
            } else if (key == "compacts") {
                if (const char* why = wholeList(
                        [&](const std::optional<std::uint64_t>& count) {
                            // A count above the signed maximum is clamped rather than refused.
                            result.compacts.push_back(static_cast<std::int64_t>(
                                std::min<std::uint64_t>(*count, INT64_MAX)));
                        },
                        false))
                    return Refuse(error, why);
                compacts = true;
            } else if (!in.Skip()) {
                return Refuse(error, "damaged JSON");
            }
        } while (in.Take(','));
        if (!in.Take('}'))
            return Refuse(error, "damaged JSON");
    }
    // Only white space may follow the closing brace.
    if (!in.AtEnd())
        return Refuse(error, "more than one JSON object");
    if (!kind || !seed || !controls || !first || !real || !bests || !threshold || !realCompact ||
        !compacts)
        return Refuse(error, "a member of the run is missing");
    // The first control plus the bests held may not pass the run's count: first 50 with 60 bests
    // in a run of 100 is refused, while first 50 with 50 bests passes.
    if (std::uint64_t(result.firstControl) + result.bests.size() > std::uint64_t(result.controls))
        return Refuse(error, "more controls than the run has");
    // Each control has one best and one count, so the two lists must be the same length.
    if (result.compacts.size() != result.bests.size())
        return Refuse(error, "compacts and bests differ in length");
    return result;
}

} // namespace tavlon
