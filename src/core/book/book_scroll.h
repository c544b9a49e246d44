#pragma once
// The book viewer scrolls by verses within the shown book; its vertical scroll bar runs from 0
// to 10000 over the book, whatever the book's length.

#include <cstdint>
#include <functional>

namespace tavlon {

inline constexpr int kBookScrollRange = 10000;

enum class BookScrollAction { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Thumb };

// Whole lines of lineHeight in a pane of clientHeight pixels; 0 when lineHeight is not positive.
int VisibleLines(int clientHeight, int lineHeight);

// The verse at the top after a scroll action in the book whose verses are [first, first +
// count): a line is one verse, a page visibleLines - 2 verses (at least one), and thumb (for
// Thumb only) a position in 0..kBookScrollRange. The result stays inside the book; a book
// without verses keeps topVerse.
int ScrolledTopVerse(int topVerse, BookScrollAction action, int visibleLines, int thumb,
                     std::uint32_t first, std::uint32_t count);

// The scroll bar position of topVerse in that book: (topVerse - first) * 10000 / count.
int BookScrollPosition(int topVerse, std::uint32_t first, std::uint32_t count);

// Lines a verse takes on screen from its label's line to the next verse's label (its label, its
// text lines in the longer pane, the empty line after it).
using VerseHeight = std::function<int(int verse)>;

// Paging by what is on screen, in the book [first, first + count) with visibleLines whole lines:
// Page Down puts the first verse not wholly shown at the top (the next verse when the top verse
// alone is taller than the pane; no move when the book ends on screen); Page Up shows the
// most verses before the top that fit, ending just above it (one verse at least).
int PageDownTop(int topVerse, int visibleLines, std::uint32_t first, std::uint32_t count,
                const VerseHeight& height);
int PageUpTop(int topVerse, int visibleLines, std::uint32_t first, std::uint32_t count,
              const VerseHeight& height);
// The top verse that shows the book's last verse wholly at the foot of the pane, with as many
// verses above it as fit (the last verse itself when it is taller than the pane).
int EndTop(int visibleLines, std::uint32_t first, std::uint32_t count, const VerseHeight& height);

} // namespace tavlon
