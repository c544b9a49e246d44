/*
 * Cleans one verse of OSIS-style markup from the KJV export into plain ASCII text, split into a
 * canonical title and a body; SplitWords then cuts text into words. Cleaner scans the markup once,
 * left to right, branching on '<', '&' and backslash. A stack of open elements decides where each
 * character goes: the body, the title, or nowhere. Notes and non-canonical titles are dropped
 * together with everything inside them. Word-breaking tags and markers insert spaces, which
 * Collapse squeezes at the end. The result also counts dropped non-ASCII characters and stray
 * markup.
 */
#include "english_text.h"

#include <array>
#include <charconv>

#include "base/utf8.h"

namespace tavlon::corpus_tool {

namespace {

// Where emitted text goes. The innermost open element's sink rules, and Body applies when nothing
// is open.
enum class Sink { Body, Title, Drop };

struct OpenElement {
    std::string name;
    Sink sink;
};

// Elements that sit inside a word run ("LORD</w>'s"): their tags must not separate words.
// Every other tag (verse divisions, line and paragraph markers, titles) is a word break.
bool IsInline(std::string_view name) {
    static constexpr std::array<std::string_view, 11> kInline{
        "w",    "transChange", "divineName", "foreign", "seg",  "hi",
        "name", "catchWord",   "rdg",        "q",       "index"};
    for (const auto& n : kInline)
        if (n == name)
            return true;
    return false;
}

// The value of attribute `name` inside a start tag's text, or empty.
std::string_view AttributeValue(std::string_view tag, std::string_view name) {
    // A match counts only when the name is preceded by a space or tab and followed by = and a
    // quote. For example, "noncanonical=" is skipped because an 'n' precedes the name. An unquoted
    // value moves on to the next match, and an unterminated one gives empty.
    for (std::size_t pos = 0; (pos = tag.find(name, pos)) != std::string_view::npos;
         pos += name.size()) {
        const bool startsName = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\t');
        std::size_t eq = pos + name.size();
        if (!startsName || eq >= tag.size() || tag[eq] != '=' || eq + 1 >= tag.size())
            continue;
        const char quote = tag[eq + 1];
        if (quote != '"' && quote != '\'')
            continue;
        const auto end = tag.find(quote, eq + 2);
        if (end == std::string_view::npos)
            return {};
        return tag.substr(eq + 2, end - eq - 2);
    }
    return {};
}

class Cleaner {
public:
    CleanVerse Run(std::string_view m) {
        std::size_t pos = 0;
        while (pos < m.size()) {
            if (m[pos] == '<') {
                pos = Tag(m, pos);
            } else if (m[pos] == '&') {
                pos = Entity(m, pos);
            } else if (m[pos] == '\\') {
                pos = UsfmMarker(m, pos);
            } else {
                Emit(NextCodePoint(m, pos));
            }
        }
        result_.title = Collapse(title_);
        result_.body = Collapse(body_);
        return std::move(result_);
    }

private:
    Sink Current() const { return stack_.empty() ? Sink::Body : stack_.back().sink; }

    void Append(std::string_view text) {
        if (Current() == Sink::Body)
            body_ += text;
        else if (Current() == Sink::Title)
            title_ += text;
    }

    // Drop is checked first, so dropped text adds nothing, not even to the non-ASCII count.
    // Controls, DEL and the no-break space become spaces. Curly quotes, dashes and the ellipsis
    // map to ASCII, and anything else is counted and left out.
    void Emit(char32_t cp) {
        if (Current() == Sink::Drop)
            return;
        if (cp < 0x20 || cp == 0x7F || cp == 0xA0) {
            Append(" ");
        } else if (cp < 0x80) {
            const char c = static_cast<char>(cp);
            Append(std::string_view(&c, 1));
        } else if (cp == 0x2018 || cp == 0x2019) {
            Append("'");
        } else if (cp == 0x201C || cp == 0x201D) {
            Append("\"");
        } else if (cp == 0x2013 || cp == 0x2014) {
            Append("-");
        } else if (cp == 0x2026) {
            Append("...");
        } else if (cp == 0xB6) {
            // The pilcrow marks a paragraph in the 1611 printing; it is not a word.
        } else {
            ++result_.droppedNonAscii;
        }
    }

    std::size_t Tag(std::string_view m, std::size_t pos) {
        // A comment is skipped to its end; an unclosed one swallows the rest of the verse.
        if (m.substr(pos, 4) == "<!--") {
            const auto end = m.find("-->", pos + 4);
            return end == std::string_view::npos ? m.size() : end + 3;
        }
        const auto close = m.find('>', pos);
        if (close == std::string_view::npos) { // a cut-off tag: nothing after it is text
            ++result_.strayMarkup;
            return m.size();
        }
        std::string_view tag = m.substr(pos + 1, close - pos - 1);
        // Processing instructions and declarations are skipped without a word break or a stack
        // change.
        if (tag.empty() || tag[0] == '?' || tag[0] == '!')
            return close + 1;
        const bool isEnd = tag[0] == '/';
        const bool selfClosing = tag.back() == '/';
        if (isEnd)
            tag.remove_prefix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && tag[nameEnd] != ' ' && tag[nameEnd] != '\t' &&
               tag[nameEnd] != '/')
            ++nameEnd;
        const std::string_view name = tag.substr(0, nameEnd);
        // The space goes into both buffers whatever the sink is, so a word break survives next to
        // dropped text. Collapse removes the extra spaces.
        if (!IsInline(name)) {
            body_ += ' ';
            title_ += ' ';
        }
        if (isEnd) {
            Close(name);
        } else if (!selfClosing) {
            // Self-closing tags such as line breaks only separate words; they never enter the
            // stack.
            stack_.push_back({std::string(name), SinkFor(name, tag)});
        }
        return close + 1;
    }

    // Drop passes down to every descendant, so even a canonical title inside a note is dropped. A
    // title feeds the title buffer only with canonical="true", and any other element inherits its
    // parent's sink.
    Sink SinkFor(std::string_view name, std::string_view tag) const {
        if (Current() == Sink::Drop || name == "note")
            return Sink::Drop;
        if (name == "title")
            return AttributeValue(tag, "canonical") == "true" ? Sink::Title : Sink::Drop;
        return Current();
    }

    // Closes the innermost open element of that name; an end tag with no start (the module
    // has a few "</divineName>" whose start was left as a USFM marker) is ignored. The search
    // stops at a note or title, so a stray end tag inside one cannot end it early.
    void Close(std::string_view name) {
        // The search runs from the innermost element outward. Closing an outer element also pops
        // unclosed inner ones; for example, with w then hi open, "</w>" removes both.
        for (std::size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].name == name) {
                stack_.resize(i);
                return;
            }
            if (stack_[i].name == "note" || stack_[i].name == "title")
                break;
        }
        // Stray end tags inside dropped text are not counted.
        if (Current() != Sink::Drop)
            ++result_.strayMarkup;
    }

    std::size_t Entity(std::string_view m, std::size_t pos) {
        const auto semi = m.find(';', pos);
        // A ';' more than 10 bytes away means this '&' is plain text. Unknown or malformed
        // entities also emit '&' and resume just after it, so "&nbsp;" comes out letter for
        // letter.
        if (semi == std::string_view::npos || semi - pos > 10) {
            Emit('&');
            return pos + 1;
        }
        const std::string_view name = m.substr(pos + 1, semi - pos - 1);
        char32_t cp = 0;
        if (name == "amp") {
            cp = '&';
        } else if (name == "lt") {
            cp = '<';
        } else if (name == "gt") {
            cp = '>';
        } else if (name == "quot") {
            cp = '"';
        } else if (name == "apos") {
            cp = '\'';
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            unsigned long value = 0;
            const auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
            // All digits must be consumed and the value must be a Unicode code point. For example,
            // "&#x2019;" gives U+2019, which Emit turns into "'", while "&#12a;" and "&#0;" stay
            // literal.
            if (ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty() &&
                value <= 0x10FFFF)
                cp = static_cast<char32_t>(value);
        }
        if (cp == 0) {
            Emit('&');
            return pos + 1;
        }
        Emit(cp);
        return semi + 1;
    }

    // "\nd", "\+nd*", "\nd*": character-style markers the module's converter left in the text
    // in place of markup. They are dropped; a backslash not starting one stays as it is.
    std::size_t UsfmMarker(std::string_view m, std::size_t pos) {
        // A marker is a backslash, an optional '+', one or more lowercase letters or digits, and
        // an optional '*'. For example, "\+nd*" is consumed whole and replaced by a space.
        std::size_t end = pos + 1;
        if (end < m.size() && m[end] == '+')
            ++end;
        const std::size_t nameStart = end;
        while (end < m.size() &&
               ((m[end] >= 'a' && m[end] <= 'z') || (m[end] >= '0' && m[end] <= '9')))
            ++end;
        if (end == nameStart) {
            Emit('\\');
            return pos + 1;
        }
        if (end < m.size() && m[end] == '*')
            ++end;
        // Only markers outside dropped text are counted; the space goes through Append, which also
        // ignores Drop.
        if (Current() != Sink::Drop)
            ++result_.strayMarkup;
        Append(" ");
        return end;
    }

    // Runs of spaces become one space and both ends are trimmed; leading spaces vanish because out
    // is still empty.
    static std::string Collapse(const std::string& text) {
        std::string out;
        out.reserve(text.size());
        for (const char c : text) {
            if (c == ' ') {
                if (!out.empty() && out.back() != ' ')
                    out += ' ';
            } else {
                out += c;
            }
        }
        if (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out;
    }

    std::vector<OpenElement> stack_;
    std::string title_;
    std::string body_;
    CleanVerse result_;
};

} // namespace

CleanVerse CleanVerseMarkup(std::string_view markup) {
    return Cleaner().Run(markup);
}

// Any byte up to and including space separates words, so tabs and newlines split too. Bytes above
// 0x7F count as word bytes, and empty or blank input gives no words.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= ' ')
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && static_cast<unsigned char>(text[pos]) > ' ')
            ++pos;
        if (pos > start)
            words.emplace_back(text.substr(start, pos - start));
    }
    return words;
}

} // namespace tavlon::corpus_tool
