/*
 * Draws a significance histogram onto any QPainter, for both the window and the picture file. It
 * fills the rectangle white and, when asked, draws a wrapped caption at the top. It then fits a
 * plot under the caption with room for axes and labels. It draws the grid and count labels, the
 * bars, a thinned set of bin-edge labels, the axis title, and a marker with a label for the real
 * search's value. SignificanceChartView only stores an optional histogram and calls the drawer
 * from paintEvent.
 */
#include "gui/significance/significance_chart_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tavlon::gui {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void DrawSignificanceChart(QPainter& painter, const QRectF& whole,
                           const SignificanceHistogram& chart, bool withCaption) {
    painter.save();
    painter.fillRect(whole, Qt::white);
    QRectF area = whole;
    // There is no caption when withCaption is false or the chart has no caption lines.
    if (withCaption && !chart.caption.empty()) {
        // The caption's lines, each wrapped to the width, and the plot below them.
        QStringList lines;
        for (const std::string& line : chart.caption)
            lines << Text(line);
        const QString caption = lines.join('\n');
        // The caption keeps 8 units clear left and right and 6 top and bottom.
        const QRectF room = whole.adjusted(8, 6, -8, -6);
        const QRectF used =
            painter.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
        painter.setPen(Qt::black);
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
        // The plot starts 6 below the caption's measured foot but never below the whole rectangle.
        // A caption taller than the area leaves the plot with no height, and the size check below
        // then stops the drawing.
        area.setTop(std::min(whole.bottom(), used.bottom() + 6));
    }
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    // ticks.back() is used below as the count at the plot's top edge.
    const std::vector<int> ticks = CountTicks(chart.MaxCount());
    double countWidth = 0;
    for (const int tick : ticks)
        countWidth = std::max(countWidth, metrics.horizontalAdvance(QString::number(tick)));
    // Room for the count axis and its title on the left, the edge labels and the axis title
    // below, and the real value's label above.
    const QRectF plot(area.left() + countWidth + line * 1.8, area.top() + line * 2.2,
                      area.width() - countWidth - line * 2.8, area.height() - line * 5.0);
    const int bars = chart.Bars();
    // When there are no bars or no room, nothing but the white fill and caption is drawn. The plot
    // takes 5 lines of height and about 2.8 lines plus the widest count label of width, so with a
    // 16-unit line the area must be more than 80 units high.
    if (bars == 0 || plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    // The bars share the plot's width evenly; bar b starts at plot.left() + b * barWidth.
    const double barWidth = plot.width() / bars;
    const double top = ticks.back();
    // Maps a count to a y coordinate: 0 at the plot's bottom and top at its top edge. For example,
    // with top 40 a count of 10 sits a quarter of the way up.
    const auto yOf = [&](double count) { return plot.bottom() - plot.height() * count / top; };

    // The count axis: grid lines and numbers.
    painter.setPen(QPen(QColor(225, 225, 225), 0));
    for (const int tick : ticks)
        painter.drawLine(QPointF(plot.left(), yOf(tick)), QPointF(plot.right(), yOf(tick)));
    painter.setPen(Qt::black);
    for (const int tick : ticks)
        painter.drawText(
            QRectF(plot.left() - countWidth - line * 0.4, yOf(tick) - line / 2, countWidth, line),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(tick));
    // The title is drawn turned a quarter turn anticlockwise about a point level with the plot's
    // middle. Its rectangle is centred on 0 along the turned x axis, so the text is centred on the
    // plot's height.
    painter.save();
    painter.translate(area.left() + line * 0.2, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignCenter,
                     "Control texts");
    painter.restore();

    // The bars.
    for (int b = 0; b < bars; ++b) {
        // With noResultBar set, the bar at NoResultIndex shows chart.noResult instead of a counts
        // entry, in its own colour.
        const bool none = chart.noResultBar && b == chart.NoResultIndex();
        const int count = none ? chart.noResult : chart.counts[static_cast<std::size_t>(b)];
        // Empty bins draw nothing, not even an outline.
        if (count == 0)
            continue;
        const QRectF bar(plot.left() + b * barWidth, yOf(count), barWidth,
                         plot.bottom() - yOf(count));
        painter.fillRect(bar, none ? kChartNoResultColour : kChartBarColour);
        // A white outline parts neighbouring bars.
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(bar);
    }
    painter.setPen(Qt::black);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // The bin edges under the axis, as many as fit side by side.
    const double labelWidth =
        metrics.horizontalAdvance(Text(ShortNumber(chart.edges.empty() ? 0 : chart.edges.back()))) +
        line;
    // Only every nth edge is labelled, where n is the number of bar widths one label needs. For
    // example, a 50-unit label over 20-unit bars gives ceil(2.5) = 3. Edge e sits at bar e's left
    // side, and every label is sized by the last edge's text.
    const int every = std::max(1, static_cast<int>(std::ceil(labelWidth / barWidth)));
    for (std::size_t e = 0; e < chart.edges.size(); e += static_cast<std::size_t>(every)) {
        const double x = plot.left() + static_cast<double>(e) * barWidth;
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + line * 0.25));
        painter.drawText(QRectF(x - labelWidth / 2, plot.bottom() + line * 0.25, labelWidth, line),
                         Qt::AlignCenter, Text(ShortNumber(chart.edges[e])));
    }
    // The no-result label is a line wider than its bar on each side, so it may spill past a narrow
    // bar.
    if (chart.noResultBar)
        painter.drawText(QRectF(plot.left() + chart.NoResultIndex() * barWidth - line,
                                plot.bottom() + line * 0.25, barWidth + 2 * line, line),
                         Qt::AlignCenter, "no result");
    painter.drawText(QRectF(plot.left(), plot.bottom() + line * 1.4, plot.width(), line),
                     Qt::AlignCenter, Text(chart.axisTitle));

    // The real search's best: a solid line, drawn without smoothing so that its colour is the
    // same in every pixel of a PNG, and its value above it.
    const double x = std::round(plot.left() + chart.realOffset * barWidth);
    // Antialiasing stays off for the rest of the drawing, including the label, until the restore
    // at the end brings back the caller's setting.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The marker is 3 wide, centred on the rounded x, and rises 0.3 line above the plot toward its
    // label.
    painter.fillRect(QRectF(x - 1, plot.top() - line * 0.3, 3, plot.height() + line * 0.3),
                     kChartRealColour);
    const QString label =
        "This search: " + (chart.real ? Text(ShortNumber(*chart.real)) : QString("no result"));
    const double width = metrics.horizontalAdvance(label) + line;
    // The label is centred on the marker but kept inside the area: its left is held between
    // area.left() and area.right() - width.
    const double left = std::clamp(x - width / 2, area.left(), area.right() - width);
    painter.setPen(kChartRealColour);
    painter.drawText(QRectF(left, plot.top() - line * 1.5, width, line), Qt::AlignCenter, label);
    painter.restore();
}

SignificanceChartView::SignificanceChartView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// update() schedules a repaint; nullopt clears the chart.
void SignificanceChartView::SetHistogram(std::optional<SignificanceHistogram> chart) {
    chart_ = std::move(chart);
    update();
}

void SignificanceChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (chart_) {
        // The window draws the chart smoothed; the chart itself turns smoothing off for its
        // marker.
        painter.setRenderHint(QPainter::Antialiasing);
        DrawSignificanceChart(painter, rect(), *chart_);
    } else {
        // Without a histogram, the widget shows only its palette's base colour.
        painter.fillRect(rect(), palette().base());
    }
}

} // namespace tavlon::gui
