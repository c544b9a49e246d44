/*
 * Measures the legend once in the constructor. It turns the summary parts and the words into
 * strings, widths and colours, using the regular font for the summary and details and the bold
 * font for the words. Height and Paint both flow these widths with FlowLegend at the same
 * truncated width, so the painted rows take exactly the height that was reported. The summary
 * parts flow first, a space apart. The word entries follow on rows below them, Gap apart. Each
 * entry is a colour square, a gap of half that square, the word in bold in its colour, and then
 * its details in the text colour.
 */
#include "gui/matrix/matrix_legend_painter.h"

#include "gui/matrix/matrix_painter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavlon::gui {

namespace {

// Space between entries of a row, in widths of the font's "M".
constexpr double kEntryGap = 1.5;

} // namespace

MatrixLegendPainter::MatrixLegendPainter(const MatrixLegend& legend, const QFont& font)
    : legend_(legend), font_(font), bold_(font) {
    bold_.setBold(true);
    const QFontMetricsF metrics(font_);
    for (const std::string& part : LegendSummaryParts(legend)) {
        summary_.push_back(QString::fromStdString(part));
        summaryWidths_.push_back(
            static_cast<int>(std::ceil(metrics.horizontalAdvance(summary_.back()))));
    }
    const QFontMetricsF boldMetrics(bold_);
    // The square's side is also its gap unit: the word starts 1.5 sides after the square's left
    // edge.
    swatch_ = metrics.ascent() * 0.8;
    for (const MatrixLegendWord& word : legend.words) {
        Entry entry;
        entry.word = QString::fromStdString(word.text);
        // A word with empty text gets no ": ", so its entry shows only the square and the details.
        entry.details = (entry.word.isEmpty() ? QString() : QString(": ")) +
                        QString::fromStdString(LegendWordDetails(word));
        entry.colour = ColorFromColorRef(word.colour);
        entry.wordWidth = boldMetrics.horizontalAdvance(entry.word);
        // The entry's width is the square, the gap after it, the word and the details. For
        // example, a side of 8 puts 12 pixels before the word.
        entry.width = swatch_ * 1.5 + entry.wordWidth + metrics.horizontalAdvance(entry.details);
        entries_.push_back(entry);
    }
}

double MatrixLegendPainter::LineHeight() const {
    return QFontMetricsF(bold_).height() * 1.2;
}

namespace {

std::vector<int> Widths(const auto& entries) {
    std::vector<int> widths;
    for (const auto& entry : entries)
        widths.push_back(static_cast<int>(std::ceil(entry.width)));
    return widths;
}

} // namespace

int MatrixLegendPainter::Gap() const {
    // The gap is truncated to whole pixels. A 10-pixel "M" gives a gap of 15.
    return static_cast<int>(QFontMetricsF(font_).horizontalAdvance('M') * kEntryGap);
}

double MatrixLegendPainter::Height(double width) const {
    // The summary's parts a space apart, then the words on rows of their own.
    const int space = static_cast<int>(QFontMetricsF(font_).horizontalAdvance(' '));
    // The summary and the words flow separately, so the words always begin on a new row after the
    // summary.
    const int summaryRows = LegendRows(FlowLegend(summaryWidths_, static_cast<int>(width), space));
    const int wordRows = LegendRows(FlowLegend(Widths(entries_), static_cast<int>(width), Gap()));
    return LineHeight() * (summaryRows + wordRows);
}

void MatrixLegendPainter::Paint(QPainter& painter, const QRectF& area,
                                const QColor& textColour) const {
    // The font and pen changes below are undone at the end, so they do not reach the caller's
    // painter.
    painter.save();
    const double line = LineHeight();
    const QFontMetricsF metrics(font_);
    painter.setFont(font_);
    painter.setPen(textColour);
    const int space = static_cast<int>(metrics.horizontalAdvance(' '));
    const auto parts = FlowLegend(summaryWidths_, static_cast<int>(area.width()), space);
    for (std::size_t i = 0; i < summary_.size(); ++i)
        painter.drawText(QRectF(area.left() + parts[i].offset, area.top() + line * parts[i].row,
                                summaryWidths_[i] + 1, line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, summary_[i]);

    const int summaryRows = LegendRows(parts);
    const auto placed = FlowLegend(Widths(entries_), static_cast<int>(area.width()), Gap());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        // Word rows are counted after the summary's rows, as Height counts them.
        const double top = area.top() + line * (summaryRows + placed[i].row);
        double x = area.left() + placed[i].offset;
        const QRectF swatch(x, top + (line - swatch_) / 2, swatch_, swatch_);
        painter.fillRect(swatch, entry.colour);
        // A pen of width 0 draws a one-pixel outline around the square.
        painter.setPen(QPen(textColour, 0));
        painter.drawRect(swatch);
        x += swatch_ * 1.5;
        painter.setFont(bold_);
        painter.setPen(entry.colour);
        painter.drawText(QRectF(x, top, entry.wordWidth + 1, line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, entry.word);
        x += entry.wordWidth;
        painter.setFont(font_);
        painter.setPen(textColour);
        // The details may run to the area's right edge; TextDontClip lets longer text spill past
        // it rather than be cut.
        painter.drawText(QRectF(x, top, area.right() - x, line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, entry.details);
    }
    painter.restore();
}

} // namespace tavlon::gui
