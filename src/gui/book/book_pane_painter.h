#pragma once
// Drawing one pane of the book viewer from the page the model laid out: the verse labels with
// their rule, the lines of text, and the highlighted words. Both panes share the line grid, so
// a verse starts at the same height in each.

#include "base/log_font.h"
#include "book/book_layout.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>

#include <string_view>
#include <vector>

class QPainter;
class QPalette;

namespace tavlon::gui {

// The background of a highlighted word (a light yellow).
inline constexpr QColor kHighlightColour{0xF8, 0xEA, 0x98};

// Room between a pane's edges (and its scroll bar) and its text.
inline constexpr int kPaneMargin = 4;

// The fonts of the panes and the one line height both panes draw with.
struct BookFonts {
    // hebrew: the record of the Hebrew pane's face. zoom: percent of the normal size. Hebrew
    // letters are drawn at least as tall as the English capitals beside them.
    explicit BookFonts(const LogFont& hebrew, int zoom = 100);

    QFont english;
    QFont hebrew;
    QFont label;
    int lineHeight = 1;
    int ascent = 0; // the baseline's distance from the top of a line

    // Widths as the panes draw: ASCII for English, Windows-1255 in drawing order for Hebrew.
    int EnglishWidth(std::string_view text) const;
    int HebrewWidth(std::string_view drawingOrder) const;

private:
    QFontMetrics englishMetrics_;
    QFontMetrics hebrewMetrics_;
};

enum class PaneSide { English, Hebrew };

// Draws the page onto a pane of the given width: English from the left edge, Hebrew right-aligned,
// both kPaneMargin inside the pane; verses chosen for copying on the selection colour.
void PaintPane(QPainter& painter, const QPalette& palette, const BookFonts& fonts, PaneSide side,
               int paneWidth, const std::vector<VerseLayout>& page);

} // namespace tavlon::gui
