// Printing the book viewer's chapter: the chapter at the top of the panes, English on the left
// half of the page and Hebrew on the right, verse by verse on the same lines as on screen, under
// a heading that names the book and chapter, over as many pages as it takes.

#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/book/book_pane_painter.h"
#include "gui/book/book_viewer.h"
#include "gui/matrix/display_view_els.h"

#include "book/verse_reference.h"

#include <QPainter>
#include <QPalette>
#include <QPrinter>

#include <algorithm>

namespace tavlon::gui {

namespace {

// The page is laid out in screen pixels (96 an inch) and scaled to the printer's resolution.
constexpr double kLayoutDpi = 96.0;
constexpr int kGutter = 24; // between the columns
constexpr int kHeadingLines = 2;

// The verses of one printed page, their lines counted from the page's first.
std::vector<std::vector<VerseLayout>> Pages(std::vector<VerseLayout> verses, int linesPerPage) {
    std::vector<std::vector<VerseLayout>> pages;
    int pageStart = 0;
    for (VerseLayout& verse : verses) {
        verse.selected = false; // the choice for copying is not printed
        // A verse goes to a new page when its last text line would not fit (unless it starts
        // the page: a verse longer than a page runs off its foot).
        if (pages.empty() ||
            (verse.nextLine - 2 - pageStart >= linesPerPage && verse.hint.line > pageStart)) {
            pages.emplace_back();
            pageStart = verse.hint.line;
        }
        verse.hint.line -= pageStart;
        verse.nextLine -= pageStart;
        pages.back().push_back(std::move(verse));
    }
    return pages;
}

} // namespace

bool CConcordance::PrintTo(QPrinter& printer) {
    int first = 0, last = 0;
    if (!model_.ChapterVerses(model_.TopVerse(), first, last))
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessage(this, CDisplayViewELS::kPrintFailedMessage);
        return false;
    }
    const double scale = printer.resolution() / kLayoutDpi;
    const QSizeF printable = printer.pageRect(QPrinter::DevicePixel).size();
    const int width = static_cast<int>(printable.width() / scale);
    const int height = static_cast<int>(printable.height() / scale);
    const BookFonts fonts(hebrewLogFont_);
    const int column = std::max((width - kGutter) / 2, 2 * kPaneMargin + 1);

    BookLayoutOptions options;
    options.english = {column - 2 * kPaneMargin,
                       [&fonts](std::string_view text) { return fonts.EnglishWidth(text); }};
    options.hebrew = {column - 2 * kPaneMargin,
                      [&fonts](std::string_view text) { return fonts.HebrewWidth(text); }};
    const int linesPerPage = std::max(height / fonts.lineHeight - kHeadingLines, 1);
    const auto pages = Pages(model_.LayOutVerses(first, last, options), linesPerPage);

    // Black on white whatever the screen's colours.
    QPalette palette;
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    const VerseReference place = model_.ReferenceOf(first);
    const QString heading =
        QString::fromStdString(FormatVerseReference({place.book, place.chapter, 0}));
    QFont headingFont = fonts.english;
    headingFont.setBold(true);

    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.setPen(Qt::black);
        painter.setFont(headingFont);
        painter.drawText(QRect(0, 0, width, fonts.lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         heading);
        painter.setFont(fonts.hebrew);
        painter.drawText(QRect(0, 0, width, fonts.lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         HebrewDrawingText(model_.HebrewBookName()));
        painter.translate(0, kHeadingLines * fonts.lineHeight);
        PaintPane(painter, palette, fonts, PaneSide::English, column, pages[i]);
        painter.translate(column + kGutter, 0);
        PaintPane(painter, palette, fonts, PaneSide::Hebrew, column, pages[i]);
        painter.restore();
    }
    return painter.end();
}

} // namespace tavlon::gui
