/*
 * Turns a significance histogram into picture bytes and writes them under a name the user gave.
 * The chart is drawn by the window's own drawing function, with the caption, on a picture of the
 * given size. Writing first settles the format and the final path, so the caller learns the path
 * even when writing fails.
 */
#include "gui/significance/significance_chart_file.h"

#include "gui/base/picture_file.h"
#include "gui/significance/significance_chart_view.h"

#include <QPainter>

#include <string>

namespace tavlon::gui {

QByteArray EncodeSignificanceChart(PictureFormat format, const SignificanceHistogram& chart,
                                   QSize size) {
    const QRectF area(0, 0, size.width(), size.height());
    return EncodePicture(
        format, {QSizeF(size), 1.0, 96.0}, "Significance test",
        [&](QPainter& painter) { DrawSignificanceChart(painter, area, chart, true); });
}

bool WriteSignificanceChart(const QString& name, PictureFormat chosen,
                            const SignificanceHistogram& chart, QString* written, QString* error) {
    // The format comes from the name's suffix, or else chosen is used and its suffix appended;
    // path is the name actually written.
    const auto [format, path] = PictureFileFor(name.toStdString(), chosen);
    const QString shown = QString::fromStdString(path);
    if (written)
        *written = shown;
    std::string why;
    if (WritePictureFile(path, EncodeSignificanceChart(format, chart), &why))
        return true;
    // The message names the path tried and the reason WritePictureFile gave.
    if (error)
        *error = "Could not save the chart to " + shown + ": " + QString::fromStdString(why) + ".";
    return false;
}

} // namespace tavlon::gui
