/*
 * Shows an imported text's source copy in a scroll area whose bar moves one source line per step.
 * OpenSource reads the source bytes and the line index, then builds a per-byte table of decoded
 * characters and combining-mark flags. On paint, VisibleRows has LayOutSourceRows wrap bytes from
 * the top line's start into rows that fit the width, measured through that table. Each row is
 * drawn inside a direction override, and a row ending a line is followed by a blank row with a
 * rule.
 */
#include "gui/book/text_view.h"

#include "gui/base/fonts.h"
#include "gui/base/zoom_gestures.h"

#include "base/binary_io.h"
#include "els/matrix_zoom.h"
#include "import/code_page.h"
#include "import/imported_files.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <string>

namespace tavlon::gui {

namespace {

// Room between the text and the window's sides.
constexpr int kMargin = 2;

// Unicode directional marks: a row is opened by LRO or RLO and closed by PDF.
constexpr QChar kLeftToRightOverride(0x202D);
constexpr QChar kRightToLeftOverride(0x202E);
constexpr QChar kPopDirectionalFormatting(0x202C);

} // namespace

CTextView::CTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    baseFont_ = font_ = font();
    // Until OpenSource runs, each byte is drawn as the Latin-1 character of the same value.
    for (int b = 0; b < 0x100; ++b)
        characters_[static_cast<std::size_t>(b)] = QChar(b);
    UpdateScrollBar();
}

void CTextView::OpenSource(const QString& basePath, std::uint32_t line, bool leftToRight,
                           const LogFont& font, const std::array<std::uint8_t, 256>& sourceMap) {
    const std::filesystem::path base = basePath.toStdString();
    // A missing source reads as no bytes: the window shows nothing.
    static_cast<void>(source_.Open(ImportedFileOf(base, kSourceCopyExtension)));
    std::string index;
    lines_.clear();
    if (ReadWholeFile(ImportedFileOf(base, kLineIndexExtension), index))
        lines_ = ParseLineEntries(index);
    sourceMap_ = sourceMap;
    leftToRight_ = leftToRight;
    charSet_ = font.lfCharSet;

    LogFont text = font;
    // The drawn size is set to 16 by 10 whatever size the given font had; only the other fields
    // carry over, and zoom scales from this base.
    text.lfHeight = 16;
    text.lfWidth = 10;
    baseFont_ = FontFromLogFont(text);
    font_ = ZoomedFont(baseFont_, zoom_);

    // The code page turns each byte into a character of its own, so the characters are made
    // once here instead of at every measure of a row. A vowel point or accent stays on the row
    // of its letter.
    for (int b = 0; b < 0x100; ++b) {
        const QString decoded =
            QString::fromStdString(CodePageToUtf8(std::string(1, static_cast<char>(b)), charSet_));
        characters_[static_cast<std::size_t>(b)] = decoded;
        // Only a decode of exactly one character that is a mark is flagged; a byte decoding to
        // several characters or to none is not.
        joinsPrevious_[static_cast<std::size_t>(b)] = decoded.size() == 1 && decoded[0].isMark();
    }

    UpdateScrollBar();
    // Clamped to the scroll bar's int range; setValue also keeps it within the range set just
    // above, so a line past the index shows the last indexed line.
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::uint32_t>(line, 0x7FFFFFFF)));
    viewport()->update();
}

std::uint32_t CTextView::TopLine() const {
    return static_cast<std::uint32_t>(std::max(0, verticalScrollBar()->value()));
}

int CTextView::LineHeight() const {
    return std::max(1, QFontMetrics(font_).height());
}

int CTextView::PageLines() const {
    // Example: a 400-pixel viewport with 20-pixel lines holds 20 rows, so a page moves 18 lines;
    // never fewer than 1.
    return std::max(1, viewport()->height() / LineHeight() - 2);
}

int CTextView::TextWidth() const {
    return std::max(1, viewport()->width() - 2 * kMargin);
}

std::uint32_t CTextView::LineStart(std::uint32_t line) const {
    // Line 0 starts the file; each index entry gives where the line after it starts.
    if (line == 0 || line > lines_.size())
        return 0;
    return lines_[line - 1].offset;
}

QString CTextView::RowText(std::string_view bytes) const {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes)
        text += characters_[static_cast<std::uint8_t>(c)];
    return text;
}

std::vector<SourceRow> CTextView::VisibleRows() {
    const QFontMetrics metrics(font_);
    const int width = TextWidth();
    SourceRowsInput input;
    input.byteAt = [this](std::uint32_t p) {
        // -1 tells the layout that the source has ended.
        return p < source_.Length() ? static_cast<int>(source_.ByteAt(p)) : -1;
    };
    input.start = LineStart(TopLine());
    input.sourceMap = sourceMap_;
    input.joinsPrevious = joinsPrevious_;
    input.fits = [&](std::string_view bytes) {
        return metrics.horizontalAdvance(RowText(bytes)) <= width;
    };
    // Counts whole rows of the viewport's height only; the blank rule row after each line end
    // still takes space when drawn, so the last rows may fall below the viewport.
    input.rows = viewport()->height() / LineHeight();
    return LayOutSourceRows(input);
}

void CTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font_);
    const int lineHeight = LineHeight();
    const int width = viewport()->width();
    const QFontMetrics metrics(font_);
    int y = 0;
    for (const SourceRow& row : VisibleRows()) {
        // The characters run in the text's direction whatever script they are in, as the
        // language says, so the row is drawn inside a direction override.
        const QString text = (leftToRight_ ? kLeftToRightOverride : kRightToLeftOverride) +
                             RowText(row.bytes) + kPopDirectionalFormatting;
        const QRect rect(kMargin, y, width - 2 * kMargin, lineHeight);
        painter.drawText(rect, (leftToRight_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                         text);
        y += lineHeight;
        if (row.endsLine) {
            // The rule runs through the middle of the blank row that follows the line, across the
            // full viewport width.
            const int rule = y + lineHeight / 2;
            painter.drawLine(0, rule, width, rule);
            y += lineHeight;
        }
    }
}

void CTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
}

void CTextView::SetZoom(int zoom) {
    zoom_ = ClampMatrixZoom(zoom);
    font_ = ZoomedFont(baseFont_, zoom_);
    // Line height follows the zoomed font, so the page step is recomputed.
    UpdateScrollBar();
    viewport()->update();
}

void CTextView::wheelEvent(QWheelEvent* event) {
    if (const std::optional<int> zoom = ZoomForWheel(*event, zoom_)) {
        SetZoom(*zoom);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void CTextView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    if (const std::optional<int> zoom = ZoomForKey(*event, zoom_)) {
        SetZoom(*zoom);
    } else if (event->matches(QKeySequence::MoveToStartOfDocument) ||
               event->key() == Qt::Key_Home) {
        bar->setValue(0);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument) || event->key() == Qt::Key_End) {
        // The last lines, with half a page of them showing.
        bar->setValue(static_cast<int>(LineCount()) - PageLines() / 2);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Scrolling only changes TopLine, so the whole viewport is repainted rather than shifted.
void CTextView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CTextView::UpdateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    // The highest top line is the last index entry; an empty index leaves a 0..0 range, so there
    // is no scrolling.
    const int last =
        lines_.empty() ? 0 : static_cast<int>(std::min<std::size_t>(lines_.size() - 1, 0x7FFFFFFF));
    bar->setRange(0, last);
    bar->setSingleStep(1);
    bar->setPageStep(PageLines());
}

} // namespace tavlon::gui
