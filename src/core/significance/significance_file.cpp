#include "significance/significance_file.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

namespace tavlon {

namespace {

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
    explicit Reader(std::string_view text) : text_(text) {}

    void Space() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }
    bool Take(char c) {
        Space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Peek(char c) {
        Space();
        return at_ < text_.size() && text_[at_] == c;
    }
    bool String(std::string& out) {
        if (!Take('"'))
            return false;
        const std::size_t end = text_.find('"', at_);
        if (end == std::string_view::npos ||
            text_.substr(at_, end - at_).find('\\') != std::string_view::npos)
            return false;
        out = std::string(text_.substr(at_, end - at_));
        at_ = end + 1;
        return true;
    }
    bool Null() {
        Space();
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
    std::string_view text_;
    std::size_t at_ = 0;
};

std::optional<SignificanceResult> Refuse(std::string* error, const char* why) {
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::uint64_t MaxSignificanceFileBytes(std::string_view head) {
    // The members besides the lists, and per control a best (20 digits) and a proximity
    // (10 digits, the point, 6 decimals), each with its comma.
    constexpr std::uint64_t kFixed = 1024;
    constexpr std::uint64_t kPerControl = 21 + 18;
    std::uint64_t controls = kMaxSignificanceControls;
    constexpr std::string_view kKey = "\"controls\":";
    if (const std::size_t at = head.find(kKey); at != std::string_view::npos) {
        std::uint64_t value = 0;
        std::size_t i = at + kKey.size();
        std::size_t digits = 0;
        for (; i < head.size() && digits < 12 && head[i] >= '0' && head[i] <= '9'; ++i, ++digits)
            value = value * 10 + static_cast<std::uint64_t>(head[i] - '0');
        if (digits > 0 && i < head.size() && value <= std::uint64_t(kMaxSignificanceControls))
            controls = value;
    }
    return kFixed + kPerControl * controls;
}

std::string EncodeSignificanceJson(const SignificanceResult& result) {
    std::string out = "{\"kind\":\"";
    out += ControlKindName(result.kind);
    out += "\",\"seed\":" + std::to_string(result.seed);
    out += ",\"controls\":" + std::to_string(result.controls);
    out += ",\"first\":" + std::to_string(result.firstControl);
    out += ",\"real\":";
    AppendBest(out, result.real, false);
    out += ",\"realProximity\":";
    AppendBest(out, result.real, true);
    out += ",\"k\":" + std::to_string(result.K());
    if (result.Complete()) {
        char p[40];
        std::snprintf(p, sizeof p, "%.6f", result.P());
        out += ",\"p\":";
        out += p;
    }
    for (const bool proximity : {false, true}) {
        out += proximity ? ",\"proximities\":[" : ",\"bests\":[";
        for (std::size_t i = 0; i < result.bests.size(); ++i) {
            if (i)
                out += ',';
            AppendBest(out, result.bests[i], proximity);
        }
        out += ']';
    }
    out += "}\n";
    return out;
}

std::optional<SignificanceResult> ParseSignificanceJson(std::string_view text, std::string* error) {
    Reader in(text);
    SignificanceResult result;
    bool kind = false, seed = false, controls = false, first = false, real = false, bests = false;
    if (!in.Take('{'))
        return Refuse(error, "not a significance run (no JSON object)");
    if (!in.Take('}')) {
        do {
            std::string key;
            if (!in.String(key) || !in.Take(':'))
                return Refuse(error, "damaged JSON");
            std::optional<std::uint64_t> number;
            constexpr auto kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
            if (key == "kind") {
                std::string name;
                if (!in.String(name) || !ControlKindOfName(name))
                    return Refuse(error, "unknown control kind");
                result.kind = *ControlKindOfName(name);
                kind = true;
            } else if (key == "seed" || key == "controls" || key == "first") {
                if (!in.Whole(number) || !number || (key != "seed" && *number > kIntMax))
                    return Refuse(error, "a count that is not a whole number");
                if (key == "seed")
                    result.seed = *number, seed = true;
                else if (key == "controls")
                    result.controls = static_cast<int>(*number), controls = true;
                else
                    result.firstControl = static_cast<int>(*number), first = true;
            } else if (key == "real") {
                if (!in.Whole(number))
                    return Refuse(error, "the real best is not a whole number or null");
                result.real = number;
                real = true;
            } else if (key == "bests") {
                if (!in.Take('['))
                    return Refuse(error, "bests is not a list");
                if (!in.Take(']')) {
                    do {
                        if (!in.Whole(number))
                            return Refuse(error, "a best that is not a whole number or null");
                        result.bests.push_back(number);
                    } while (in.Take(','));
                    if (!in.Take(']'))
                        return Refuse(error, "damaged JSON");
                }
                bests = true;
            } else if (!in.Skip()) {
                return Refuse(error, "damaged JSON");
            }
        } while (in.Take(','));
        if (!in.Take('}'))
            return Refuse(error, "damaged JSON");
    }
    if (!in.AtEnd())
        return Refuse(error, "more than one JSON object");
    if (!kind || !seed || !controls || !first || !real || !bests)
        return Refuse(error, "a member of the run is missing");
    if (std::uint64_t(result.firstControl) + result.bests.size() > std::uint64_t(result.controls))
        return Refuse(error, "more controls than the run has");
    return result;
}

} // namespace tavlon
