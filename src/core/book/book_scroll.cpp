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

int BookScrollPosition(int topVerse, std::uint32_t first, std::uint32_t count) {
    if (count == 0 || topVerse < static_cast<std::int64_t>(first))
        return 0;
    return static_cast<int>((std::int64_t(topVerse) - first) * kBookScrollRange / count);
}

} // namespace tavlon
