/*
 * Lays out one verse for the English and Hebrew panes. Stream bytes become letters and are broken
 * into lines that fit the pane, measured by a caller-supplied width. Divine names are then
 * hyphenated for display, and the words to highlight are located with their pixel extents. Hebrew
 * lines are built in reading order and passed through ReverseString into drawn form, and their
 * highlights are measured against right-aligned lines. VerseLabel, NextVerseLine and VerseAtLine
 * then stack verses down a page and map a line back to its verse.
 */
#include "book/book_layout.h"

#include "corpus/hebrew_letters.h"
#include "text_search/divine_names.h"

#include <algorithm>
#include <cstdio>

namespace tavlon {

namespace {

// Breaks a verse into lines, letter by letter as the panes always have: the line is built in
// reading order and measured in the form the pane draws it (drawn). A blank goes before every
// word but the first of a line.
template <typename CharAt, typename Drawn>
std::vector<std::string> WrapWords(std::string_view stream, CharAt charAt, Drawn drawn,
                                   int paneWidth, const TextWidth& width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t wordStart = 0; // where the current word begins in line
    for (std::size_t i = 0; i < stream.size(); ++i) {
        // A byte with kWordStartBit set begins a word. The blank is added only when the line
        // already holds text.
        if ((static_cast<std::uint8_t>(stream[i]) & kWordStartBit) && !line.empty()) {
            line.push_back(' ');
            wordStart = line.size();
        }
        line.push_back(charAt(i));
        // The current word moves down only when words stand before it; alone it stays, however
        // wide, so a narrow pane never loses text nor fills with empty lines.
        if (wordStart > 0 && width(drawn(line)) > paneWidth) {
            // The line is cut before the blank that preceded the current word, and the word's
            // letters start the next line. If "IN THE" becomes too wide with wordStart 3, the
            // result is "IN", and "THE" carries over.
            lines.push_back(line.substr(0, wordStart - 1));
            line.erase(0, wordStart);
            wordStart = 0;
        }
    }
    // The last line is always kept, so an empty stream yields one empty line.
    lines.push_back(std::move(line));
    return lines;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ToUpper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view word) {
    return !word.empty() && at + word.size() <= text.size() && text.substr(at, word.size()) == word;
}

} // namespace

std::vector<std::string> WrapEnglishVerse(std::string_view stream, int paneWidth,
                                          const TextWidth& width) {
    // English letters are the low seven bits of each stream byte, and lines are measured as they
    // stand.
    return WrapWords(
        stream, [&](std::size_t i) { return static_cast<char>(stream[i] & 0x7F); },
        [](const std::string& line) -> const std::string& { return line; }, paneWidth, width);
}

std::vector<std::string> WrapHebrewVerse(std::string_view stream, std::uint8_t followingByte,
                                         int paneWidth, const TextWidth& width) {
    auto charAt = [&](std::size_t i) {
        // A letter takes its final form when the next byte starts a word. For the verse's last
        // letter, the caller's followingByte stands in as the next byte.
        const std::uint8_t next =
            i + 1 < stream.size() ? static_cast<std::uint8_t>(stream[i + 1]) : followingByte;
        std::uint8_t letter = StreamByteToHebrew(static_cast<std::uint8_t>(stream[i]));
        if (next & kWordStartBit)
            letter = FinalFormOf(letter);
        return static_cast<char>(letter);
    };
    // Lines are measured through ReverseString, the form the pane draws, while they are built in
    // reading order. Each finished line is then passed through ReverseString once more.
    std::vector<std::string> lines = WrapWords(
        stream, charAt, [](const std::string& line) { return ReverseString(line); }, paneWidth,
        width);
    for (std::string& line : lines)
        line = ReverseString(line);
    return lines;
}

std::vector<HighlightSpan> FindEnglishHighlights(std::string_view raw, std::string_view drawn,
                                                 const std::vector<std::string>& words,
                                                 const TextWidth& width) {
    std::vector<HighlightSpan> spans;
    const std::string upperRaw = ToUpper(raw);
    const std::string upperDrawn = ToUpper(drawn);
    for (const std::string& word : words) {
        const std::string upperWord = ToUpper(word);
        const std::string upperHyphenated = ToUpper(HyphenateDivineNames(word));
        // Every position is tried against the hyphenated word in the drawn line and the plain word
        // in the raw line, at the same offset. span.length is the word's own size, and left and
        // right measure the drawn text from that offset.
        for (std::size_t at = 0; at < upperDrawn.size();) {
            if (!MatchesAt(upperDrawn, at, upperHyphenated) &&
                !MatchesAt(upperRaw, at, upperWord)) {
                ++at;
                continue;
            }
            HighlightSpan span;
            span.begin = at;
            span.length = word.size();
            span.left = width(drawn.substr(0, at));
            span.right = span.left + width(drawn.substr(at, word.size()));
            spans.push_back(span);
            // Matches do not overlap: the search resumes after the matched word.
            at += word.size();
        }
    }
    return spans;
}

std::vector<HighlightSpan> FindHebrewHighlights(std::string_view drawn,
                                                const std::vector<std::string>& words,
                                                int paneWidth, const TextWidth& width) {
    std::vector<HighlightSpan> spans;
    // Lines are right-aligned. With pane width 400 and line width 300, the line starts at 100. A
    // word of width 40 after text of width 50 then spans 150 to 190.
    const int lineLeft = paneWidth - width(drawn);
    for (const std::string& word : words) {
        // The word is turned into drawn form the same way as the line, so a plain byte search
        // finds it.
        const std::string target = HyphenateDivineNames(ReverseString(word));
        if (target.empty())
            continue;
        const int wordWidth = width(target);
        for (std::size_t at = drawn.find(target); at != std::string_view::npos;
             at = drawn.find(target, at + target.size())) {
            HighlightSpan span;
            span.begin = at;
            span.length = target.size();
            span.right = lineLeft + width(drawn.substr(0, at)) + wordWidth;
            span.left = span.right - wordWidth;
            spans.push_back(span);
        }
    }
    return spans;
}

std::vector<PaneLine> LayOutEnglishVerse(std::string_view stream, int paneWidth,
                                         const TextWidth& width,
                                         const std::vector<std::string>& highlightWords) {
    std::vector<PaneLine> lines;
    for (const std::string& raw : WrapEnglishVerse(stream, paneWidth, width)) {
        // Highlights are searched in the hyphenated text the pane draws, with the raw line
        // alongside for plain words.
        PaneLine line{HyphenateDivineNames(raw), {}};
        line.highlights = FindEnglishHighlights(raw, line.text, highlightWords, width);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<PaneLine> LayOutHebrewVerse(std::string_view stream, std::uint8_t followingByte,
                                        int paneWidth, const TextWidth& width,
                                        const std::vector<std::string>& highlightWords) {
    std::vector<PaneLine> lines;
    // A pane narrower than kMinHebrewPaneWidth gets no Hebrew lines at all.
    if (paneWidth < kMinHebrewPaneWidth)
        return lines;
    for (const std::string& raw : WrapHebrewVerse(stream, followingByte, paneWidth, width)) {
        PaneLine line{HyphenateDivineNames(raw), {}};
        line.highlights = FindHebrewHighlights(line.text, highlightWords, paneWidth, width);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string VerseLabel(int chapter, int verseNumber) {
    char text[32];
    // Chapter 3, verse 16 gives "3:16". Even two minimum ints need 24 bytes, so 32 bytes never
    // truncate.
    std::snprintf(text, sizeof text, "%d:%d", chapter, verseNumber);
    return text;
}

int NextVerseLine(int labelLine, std::size_t englishLines, std::size_t hebrewLines) {
    // The last text line of a pane is labelLine + its line count; the next label goes two
    // below the later one, leaving an empty line between verses.
    return labelLine + static_cast<int>(std::max(englishLines, hebrewLines)) + 2;
}

int VerseAtLine(const std::vector<VerseLayout>& page, int line) {
    // Each verse owns the lines from its label up to, not including, nextLine, so the empty
    // separating line belongs to the verse above. The result is -1 for a line outside every verse.
    for (const VerseLayout& verse : page)
        if (line >= verse.hint.line && line < verse.nextLine)
            return verse.hint.verse;
    return -1;
}

} // namespace tavlon
