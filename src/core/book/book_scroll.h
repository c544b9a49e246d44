#pragma once
// The book viewer scrolls by verses within the shown book; its vertical scroll bar runs from 0
// to 10000 over the book, whatever the book's length.

#include <cstdint>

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

} // namespace tavlon
