#pragma once
// The book viewer's text work, apart from drawing: each verse of a pane broken into lines for
// the pane's width, with divine names hyphenated and highlighted words located, and the rule
// that starts every verse on the same line in both panes. The window measures text with its
// own font through TextWidth; tests pass a fixed width per character.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

// Width in pixels of a line as the pane draws it: ASCII for the English pane, Windows-1255 in
// drawing order for the Hebrew pane.
using TextWidth = std::function<int(std::string_view text)>;

// A Hebrew pane narrower than this draws nothing.
inline constexpr int kMinHebrewPaneWidth = 10;

// Lines of one verse of Bible.dat (its stream bytes), in reading order. A word goes to the next
// line when the line with it would be wider than paneWidth; a word wider than the pane by
// itself stands alone on its line. Always at least one line, empty when the verse is.
std::vector<std::string> WrapEnglishVerse(std::string_view stream, int paneWidth,
                                          const TextWidth& width);

// Lines of one verse of Tanach.dat, each in drawing order with final forms where a letter ends
// its word. followingByte is the stream byte after the verse (a word start, unless the next
// verse is broken); it decides the form of the verse's last letter.
std::vector<std::string> WrapHebrewVerse(std::string_view stream, std::uint8_t followingByte,
                                         int paneWidth, const TextWidth& width);

// One occurrence of a highlighted word in a drawn line: bytes [begin, begin + length) of the
// line, drawn between the x positions left and right of the pane.
struct HighlightSpan {
    std::size_t begin = 0;
    std::size_t length = 0;
    int left = 0;
    int right = 0;

    bool operator==(const HighlightSpan&) const = default;
};

// English highlights, found regardless of case. drawn is HyphenateDivineNames(raw); a word is
// found where it matches the drawn line after its own hyphenation, or the line before
// hyphenation, so "god" is found where the pane shows "G-d".
std::vector<HighlightSpan> FindEnglishHighlights(std::string_view raw, std::string_view drawn,
                                                 const std::vector<std::string>& words,
                                                 const TextWidth& width);

// Hebrew highlights in a drawn (hyphenated, drawing-order) line that is right-aligned in a pane
// of paneWidth. Words are Windows-1255 in reading order and are matched exactly.
std::vector<HighlightSpan> FindHebrewHighlights(std::string_view drawn,
                                                const std::vector<std::string>& words,
                                                int paneWidth, const TextWidth& width);

// A line of a pane as drawn.
struct PaneLine {
    std::string text; // hyphenated; drawing order in the Hebrew pane
    std::vector<HighlightSpan> highlights;
};

std::vector<PaneLine> LayOutEnglishVerse(std::string_view stream, int paneWidth,
                                         const TextWidth& width,
                                         const std::vector<std::string>& highlightWords);
// Nothing when the pane is narrower than kMinHebrewPaneWidth.
std::vector<PaneLine> LayOutHebrewVerse(std::string_view stream, std::uint8_t followingByte,
                                        int paneWidth, const TextWidth& width,
                                        const std::vector<std::string>& highlightWords);

// What the English pane tells the Hebrew pane about a verse it lays out.
struct VerseLineHint {
    int verse = 0; // global verse number
    int line = 0;  // the line of the verse's label
    int chapter = 0;
    int verseNumber = 0; // within the chapter
};

// "%d:%d": chapter and verse, the label drawn above a verse in both panes.
std::string VerseLabel(int chapter, int verseNumber);

// The line the next verse starts on: two below the later of the panes' last text lines. A
// verse's text starts on the line after its label; a pane that drew nothing does not count.
int NextVerseLine(int labelLine, std::size_t englishLines, std::size_t hebrewLines);

// One verse as both panes show it: the label on hint.line, the text from the line below.
struct VerseLayout {
    VerseLineHint hint;
    bool marked = false;   // labels drawn with text and background colours swapped
    bool selected = false; // chosen for copying
    std::vector<PaneLine> english;
    std::vector<PaneLine> hebrew; // empty when the Hebrew pane draws nothing (not even the label)
    int nextLine = 0;
};

// The verse of a page drawn on line (its label, its text or the empty line after it); -1 for a
// line below the page's last verse or above the first.
int VerseAtLine(const std::vector<VerseLayout>& page, int line);

} // namespace tavlon
