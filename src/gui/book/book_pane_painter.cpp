/*
 * Paints one book pane from laid-out verses. BookFonts fixes the faces and one shared line height,
 * and PaintPane draws the selection tint, then each verse's label and lines on that grid. A
 * verse's top is its line number times lineHeight in both panes.
 */
#include "gui/book/book_pane_painter.h"

#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <string>

namespace tavlon::gui {

namespace {

constexpr int kTextPixels = 16;

QFont PixelFont(QFont font, int pixels, bool italic = false) {
    font.setPixelSize(pixels);
    font.setItalic(italic);
    font.setBold(false);
    return font;
}

QString EnglishText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString LineText(PaneSide side, std::string_view text) {
    return side == PaneSide::English ? EnglishText(text) : HebrewDrawingText(text);
}

void PaintLabel(QPainter& painter, const QPalette& palette, const BookFonts& fonts, PaneSide side,
                int paneWidth, const VerseLayout& verse) {
    // The rule runs across the pane at the top of the verse's first line, which holds the label.
    const int top = verse.hint.line * fonts.lineHeight;
    painter.setPen(palette.color(QPalette::Text));
    painter.drawLine(0, top, paneWidth, top);

    const QString label =
        QString::fromStdString(VerseLabel(verse.hint.chapter, verse.hint.verseNumber));
    painter.setFont(fonts.label);
    const int width = QFontMetrics(fonts.label).horizontalAdvance(label);
    const int x = side == PaneSide::English ? 0 : paneWidth - width;
    if (verse.marked) {
        // A marked verse shows its label in the window's colours swapped.
        painter.fillRect(QRect(x, top, width, fonts.lineHeight), palette.color(QPalette::Text));
        painter.setPen(palette.color(QPalette::Base));
    }
    painter.drawText(x, top + fonts.ascent, label);
}

void PaintLines(QPainter& painter, const QPalette& palette, const BookFonts& fonts, PaneSide side,
                int paneWidth, const VerseLayout& verse) {
    const std::vector<PaneLine>& lines = side == PaneSide::English ? verse.english : verse.hebrew;
    painter.setFont(side == PaneSide::English ? fonts.english : fonts.hebrew);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PaneLine& line = lines[i];
        const int top = (verse.hint.line + 1 + static_cast<int>(i)) * fonts.lineHeight;
        const int x = side == PaneSide::English ? 0 : paneWidth - fonts.HebrewWidth(line.text);
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(x, top + fonts.ascent, LineText(side, line.text));
        // Each highlight is filled over the line already drawn, and its word is then drawn again
        // on top so it stays visible. begin and length are byte offsets into line.text.
        for (const HighlightSpan& span : line.highlights) {
            const std::string_view word =
                std::string_view(line.text).substr(span.begin, span.length);
            painter.fillRect(QRect(span.left, top, span.right - span.left, fonts.lineHeight),
                             kHighlightColour);
            painter.drawText(span.left, top + fonts.ascent, LineText(side, word));
        }
    }
}

} // namespace

namespace {

// The Hebrew face at the pixel size whose letters stand at least as tall as the English
// capitals: Hebrew faces draw their letters smaller than Latin ones at one pixel size.
QFont HebrewFont(const LogFont& logFont, const QFont& english) {
    const int capitals = QFontMetrics(english).capHeight();
    QFont font = PixelFont(FontFromLogFont(logFont), english.pixelSize());
    const QString letters = HebrewReadingText("\xEE\xF9\xE4"); // mem shin he: full height
    // Grows the face one pixel at a time, at most 16 times, until the letters' tight height
    // reaches the English capital height.
    for (int i = 0; i < 16 && QFontMetrics(font).tightBoundingRect(letters).height() < capitals;
         ++i)
        font.setPixelSize(font.pixelSize() + 1);
    return font;
}

} // namespace

BookFonts::BookFonts(const LogFont& hebrewFont, int zoom)
    : english(PixelFont(QFont("Verdana"), std::max(4, kTextPixels * zoom / 100))),
      hebrew(HebrewFont(hebrewFont, english)),
      label(PixelFont(QFont("Times New Roman"), english.pixelSize(), true)),
      englishMetrics_(english), hebrewMetrics_(hebrew) {
    const QFontMetrics labelMetrics(label);
    // The largest ascent and descent of the three fonts, plus one pixel, give one line height that
    // fits every face in both panes.
    ascent = std::max({englishMetrics_.ascent(), hebrewMetrics_.ascent(), labelMetrics.ascent()});
    const int descent =
        std::max({englishMetrics_.descent(), hebrewMetrics_.descent(), labelMetrics.descent()});
    lineHeight = std::max(1, ascent + descent + 1);
}

int BookFonts::EnglishWidth(std::string_view text) const {
    return englishMetrics_.horizontalAdvance(EnglishText(text));
}

int BookFonts::HebrewWidth(std::string_view drawingOrder) const {
    return hebrewMetrics_.horizontalAdvance(HebrewDrawingText(drawingOrder));
}

void PaintPane(QPainter& painter, const QPalette& palette, const BookFonts& fonts, PaneSide side,
               int paneWidth, const std::vector<VerseLayout>& page) {
    for (const VerseLayout& verse : page)
        if (verse.selected) {
            QColor selection = palette.color(QPalette::Highlight);
            selection.setAlpha(60); // the text stays in its own colour on it
            painter.fillRect(QRect(0, verse.hint.line * fonts.lineHeight, paneWidth,
                                   (verse.nextLine - verse.hint.line - 1) * fonts.lineHeight),
                             selection);
        }
    painter.save();
    // The shift and the narrowing put English and right-aligned Hebrew kPaneMargin inside each
    // edge. restore then undoes the shift for the caller.
    painter.translate(kPaneMargin, 0);
    paneWidth -= 2 * kPaneMargin;
    for (const VerseLayout& verse : page) {
        // A Hebrew pane too narrow for any word draws nothing of the verse, not even its label.
        if (side == PaneSide::Hebrew && verse.hebrew.empty())
            continue;
        PaintLabel(painter, palette, fonts, side, paneWidth, verse);
        PaintLines(painter, palette, fonts, side, paneWidth, verse);
    }
    painter.restore();
}

} // namespace tavlon::gui
