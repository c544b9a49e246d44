#include "book/book_scroll.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

using A = BookScrollAction;

TEST(BookScroll, ActionsStayInsideTheBook) {
    // A book of 50 verses from verse 100; 12 visible lines make a page of 10 verses.
    constexpr std::uint32_t first = 100, count = 50;
    struct Case {
        int top;
        A action;
        int thumb;
        int expected;
    } cases[] = {
        {120, A::LineUp, 0, 119},   {120, A::LineDown, 0, 121},
        {120, A::PageUp, 0, 110},   {120, A::PageDown, 0, 130},
        {120, A::Top, 0, 100},      {120, A::Bottom, 0, 145},
        {120, A::Thumb, 5000, 125}, {120, A::Thumb, 0, 100},
        {149, A::LineDown, 0, 149}, // past the last verse: stays on it
        {145, A::PageDown, 0, 149}, {100, A::LineUp, 0, 100},
        {105, A::PageUp, 0, 100},   {120, A::Thumb, 10000, 149},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrolledTopVerse(c.top, c.action, 12, c.thumb, first, count), c.expected)
            << "from " << c.top << " action " << static_cast<int>(c.action);
}

TEST(BookScroll, ThumbPositionFollowsTheTopVerse) {
    EXPECT_EQ(BookScrollPosition(100, 100, 50), 0);
    EXPECT_EQ(BookScrollPosition(125, 100, 50), 5000);
    EXPECT_EQ(BookScrollPosition(149, 100, 50), 9800);
    EXPECT_EQ(BookScrollPosition(1532, 0, 1533), 9993); // last verse of a long book, truncated
    EXPECT_EQ(BookScrollPosition(5, 0, 0), 0);
}

TEST(BookScroll, TinyPaneAndEmptyBook) {
    // Two visible lines or fewer: a page is still one verse forwards.
    EXPECT_EQ(ScrolledTopVerse(120, A::PageDown, 1, 0, 100, 50), 121);
    EXPECT_EQ(ScrolledTopVerse(120, A::PageUp, 0, 0, 100, 50), 119);
    EXPECT_EQ(ScrolledTopVerse(7, A::LineDown, 12, 0, 100, 0), 7);
    EXPECT_EQ(VisibleLines(100, 16), 6);
    EXPECT_EQ(VisibleLines(100, 0), 0);
}

} // namespace
} // namespace tavlon
