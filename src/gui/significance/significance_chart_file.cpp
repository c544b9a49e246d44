#include "gui/significance/significance_chart_file.h"

#include "gui/significance/significance_chart_view.h"

#include "base/atomic_file.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <string>

namespace tavlon::gui {

namespace {

constexpr const char* kPngFilter = "PNG picture (*.png)";
constexpr const char* kSvgFilter = "SVG drawing (*.svg)";

} // namespace

QString ChartFileFilters() {
    return QString(kPngFilter) + ";;" + kSvgFilter;
}

ChartFormat ChartFormatOfFilter(const QString& filter) {
    return filter == kSvgFilter ? ChartFormat::kSvg : ChartFormat::kPng;
}

QByteArray EncodeSignificanceChart(ChartFormat format, const SignificanceHistogram& chart,
                                   QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(0, 0, size.width(), size.height());
    if (format == ChartFormat::kSvg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(area);
        svg.setTitle("Significance test");
        svg.setDescription("The best proximities of the control texts, and this search's");
        QPainter painter;
        if (!painter.begin(&svg))
            return {};
        DrawSignificanceChart(painter, area, chart);
        painter.end();
        return bytes;
    }
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        DrawSignificanceChart(painter, area, chart);
    }
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

bool WriteSignificanceChart(const QString& name, ChartFormat chosen,
                            const SignificanceHistogram& chart, QString* written, QString* error) {
    const auto [format, path] = ChartFileFor(name.toStdString(), chosen);
    const QString shown = QString::fromStdString(path);
    if (written)
        *written = shown;
    const QByteArray bytes = EncodeSignificanceChart(format, chart);
    std::string why = "the picture could not be drawn";
    if (!bytes.isEmpty() &&
        WriteUserFile(path,
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                      &why))
        return true;
    if (error)
        *error = "Could not save the chart to " + shown + ": " + QString::fromStdString(why) + ".";
    return false;
}

} // namespace tavlon::gui
