#include "book/book_scroll.h"

#include <algorithm>

namespace tavlon {

int VisibleLines(int clientHeight, int lineHeight) {
    return lineHeight > 0 ? std::max(clientHeight, 0) / lineHeight : 0;
}

int ScrolledTopVerse(int topVerse, BookScrollAction action, int visibleLines, int thumb,
                     std::uint32_t first, std::uint32_t count) {
    if (count == 0)
        return topVerse;
    // A pane of two lines or fewer still pages forwards by a verse, never backwards.
    const std::int64_t page = std::max(visibleLines - 2, 1);
    const std::int64_t start = first;
    std::int64_t top = topVerse;
    switch (action) {
    case BookScrollAction::LineUp:
        top -= 1;
        break;
    case BookScrollAction::LineDown:
        top += 1;
        break;
    case BookScrollAction::PageUp:
        top -= page;
        break;
    case BookScrollAction::PageDown:
        top += page;
        break;
    case BookScrollAction::Top:
        top = start;
        break;
    case BookScrollAction::Bottom:
        top = start + count - page / 2;
        break;
    case BookScrollAction::Thumb:
        top = start + std::int64_t(thumb) * count / kBookScrollRange;
        break;
    }
    return static_cast<int>(std::clamp<std::int64_t>(top, start, start + count - 1));
}

namespace {

// Verses from line 0 whose heights add up to lines are wholly shown when their last text line,
// two above the next label, is one of the visible lines.
bool Fits(std::int64_t lines, int visibleLines) {
    return lines - 2 < visibleLines;
}

// The earliest verse from which the verses up to end (exclusive) all fit; end - 1 when even
// that one does not.
int TopEndingAt(int end, int visibleLines, std::uint32_t first, const VerseHeight& height) {
    std::int64_t lines = 0;
    int top = end - 1;
    for (int verse = end - 1; verse >= static_cast<std::int64_t>(first); --verse) {
        lines += std::max(height(verse), 1);
        if (!Fits(lines, visibleLines))
            break;
        top = verse;
    }
    return top;
}

} // namespace

int PageDownTop(int topVerse, int visibleLines, std::uint32_t first, std::uint32_t count,
                const VerseHeight& height) {
    const std::int64_t end = std::int64_t(first) + count;
    if (count == 0 || topVerse < static_cast<std::int64_t>(first) || topVerse >= end)
        return topVerse;
    std::int64_t lines = 0;
    for (int verse = topVerse; verse < end; ++verse) {
        lines += std::max(height(verse), 1);
        if (!Fits(lines, visibleLines))
            return verse == topVerse ? static_cast<int>(std::min<std::int64_t>(verse + 1, end - 1))
                                     : verse;
    }
    return topVerse; // the book ends on screen
}

int PageUpTop(int topVerse, int visibleLines, std::uint32_t first, std::uint32_t count,
              const VerseHeight& height) {
    if (count == 0 || topVerse <= static_cast<std::int64_t>(first) ||
        topVerse >= std::int64_t(first) + count)
        return count == 0 ? topVerse : std::max<int>(topVerse, static_cast<int>(first));
    return TopEndingAt(topVerse, visibleLines, first, height);
}

int EndTop(int visibleLines, std::uint32_t first, std::uint32_t count, const VerseHeight& height) {
    if (count == 0)
        return static_cast<int>(first);
    return TopEndingAt(static_cast<int>(first + count), visibleLines, first, height);
}

int BookScrollPosition(int topVerse, std::uint32_t first, std::uint32_t count) {
    if (count == 0 || topVerse < static_cast<std::int64_t>(first))
        return 0;
    return static_cast<int>((std::int64_t(topVerse) - first) * kBookScrollRange / count);
}

} // namespace tavlon
