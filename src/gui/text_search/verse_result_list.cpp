/*
 * The verse column is drawn here, on top of what the base ReportList paints for the row. verseOf
 * maps a row's data to its verse and says whether it is Hebrew. The text is laid out on one
 * unwrapped line, with each hit span given the hit colour. Hebrew lines are right-aligned in the
 * cell and English ones left-aligned. When the first hit would fall outside the cell, the line
 * shifts to bring it in, and an ellipsis covers the cut-off start.
 */
#include "gui/text_search/verse_result_list.h"

#include "gui/base/hebrew_text.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace tavlon::gui {

namespace {
constexpr int kInset = 4;
} // namespace

void VerseResultList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    ReportList::drawRow(painter, option, index);
    // Without a valid, visible verse column or a verseOf callback, the row keeps only the base
    // drawing.
    if (verseColumn_ < 0 || verseColumn_ >= ColumnCount() || !verseOf ||
        header()->isSectionHidden(verseColumn_))
        return;
    bool hebrew = false;
    const VerseInContext* verse = verseOf(RowData(index.row()), hebrew);
    if (!verse)
        return;
    const QRect cell(header()->sectionViewportPosition(verseColumn_), option.rect.top(),
                     header()->sectionSize(verseColumn_), option.rect.height());
    if (cell.isEmpty())
        return;

    const bool selected = selectionModel()->isSelected(index);
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                       : hasFocus() ? QPalette::Active
                                                    : QPalette::Inactive;
    const QPalette& pal = palette();

    // Hebrew is one Windows-1255 byte per letter, so the spans index the Unicode text too.
    const QString text = hebrew ? HebrewToQString(verse->text) : QString::fromLatin1(verse->text);
    const QFont font = hebrew ? ColumnFont(verseColumn_) : this->font();
    QTextLayout layout(text, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTextDirection(hebrew ? Qt::RightToLeft : Qt::LeftToRight);
    // The line starts at its left edge either way; where it goes in the cell is placed below.
    textOption.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(textOption);
    QList<QTextLayout::FormatRange> marks;
    for (const TextSpan& span : verse->hits) {
        // Spans that are empty, reversed or past the text's end are skipped, so every mark lies
        // inside the text.
        if (span.begin >= span.end || span.end > static_cast<std::size_t>(text.size()))
            continue;
        QTextLayout::FormatRange mark;
        mark.start = static_cast<int>(span.begin);
        mark.length = static_cast<int>(span.end - span.begin);
        mark.format.setBackground(HitColour());
        mark.format.setForeground(QColor(Qt::black));
        marks.push_back(mark);
    }
    layout.setFormats(marks);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    if (!line.isValid())
        return;

    const QRect area = cell.adjusted(kInset, 0, -kInset, 0);
    const qreal width = line.naturalTextWidth();
    // Say the area runs from 10 to 209 (right() is 209) and the text is 300 wide. Hebrew then
    // starts at 210 - 300 = -90, so its right end, where right-to-left text begins, meets the
    // right edge. English starts at 10.
    qreal x = hebrew ? area.right() + 1 - width : area.left();
    const qreal y = area.top() + (area.height() - line.height()) / 2.0;
    // A first hit beyond the cell's end would leave the row without a visible hit: the verse
    // then slides so that the hit stands a quarter into the cell, and an ellipsis shows that
    // words come before it.
    bool cutAtStart = false;
    if (!verse->hits.empty()) {
        const TextSpan& first = verse->hits.front();
        // cursorToX gives positions within the line; in right-to-left text the hit's start can lie
        // right of its end, hence min and max.
        const qreal a = line.cursorToX(static_cast<int>(first.begin));
        const qreal b = line.cursorToX(static_cast<int>(first.end));
        const qreal low = std::min(a, b), high = std::max(a, b);
        if (!hebrew && x + high > area.right() + 1) {
            // With area left 10 and width 200, an English hit at 350 to 380 ends past 210. x
            // becomes 10 + 50 - 350 = -290, so the hit begins at 60, a quarter into the area.
            x = area.left() + area.width() / 4.0 - low;
            cutAtStart = true;
        } else if (hebrew && x + low < area.left()) {
            x = area.right() + 1 - area.width() / 4.0 - high;
            cutAtStart = true;
        }
    }

    painter->save();
    painter->setClipRect(cell);
    // The cell is refilled with the base or highlight colour, so the laid-out text replaces
    // whatever the base drawing put in this column.
    painter->fillRect(cell, pal.color(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(pal.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(x, y));
    if (cutAtStart) {
        const QString ellipsis(QChar(0x2026));
        // The box is the ellipsis width plus the inset and is filled with the cell background. It
        // hides the first glyphs on the side where the line starts: right for Hebrew, left for
        // English.
        const int mark = QFontMetrics(font).horizontalAdvance(ellipsis) + kInset;
        const QRect at = hebrew ? QRect(cell.right() + 1 - mark, cell.top(), mark, cell.height())
                                : QRect(cell.left(), cell.top(), mark, cell.height());
        painter->fillRect(at, pal.color(group, selected ? QPalette::Highlight : QPalette::Base));
        painter->setFont(font);
        painter->drawText(at, Qt::AlignCenter, ellipsis);
    }
    // Restoring undoes the clip, pen and font so later painting is unaffected.
    painter->restore();
}

} // namespace tavlon::gui
