/*
 * Encodes a caller-supplied painting as PNG, SVG or PDF bytes and writes them to a file.
 * EncodePicture checks the geometry, then dispatches to one encoder. Each encoder opens a painter
 * on its own device and hands it to PaintOn, which scales user units to device units and fills the
 * area white before running the callback. The filter helpers share one table, so a chosen
 * save-dialog filter maps back to its format. An empty byte array stands for any failure.
 */
#include "gui/base/picture_file.h"

#include "gui/base/svg_picture.h"

#include "base/atomic_file.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace tavlon::gui {

namespace {

constexpr std::pair<PictureFormat, const char*> kFilters[] = {
    {PictureFormat::kPng, "PNG picture (*.png)"},
    {PictureFormat::kSvg, "SVG drawing (*.svg)"},
    {PictureFormat::kPdf, "PDF document (*.pdf)"},
};

constexpr int kPdfResolution = 1200;

// The scale is applied before the fill, so the white rectangle and the callback both work in the
// geometry's user units.
void PaintOn(QPainter& painter, double scale, const PictureGeometry& geometry,
             const std::function<void(QPainter&)>& paint) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(0, 0), geometry.size), Qt::white);
    paint(painter);
}

QByteArray EncodePng(const PictureGeometry& geometry, const std::function<void(QPainter&)>& paint) {
    const double scale = geometry.pngPixelsPerUnit;
    // Rounding up keeps a partial pixel. For example, 100.5 units at 2 pixels per unit gives 201
    // pixels.
    QImage image(static_cast<int>(std::ceil(geometry.size.width() * scale)),
                 static_cast<int>(std::ceil(geometry.size.height() * scale)), QImage::Format_RGB32);
    // A size the image cannot allocate yields a null image, which is reported as empty bytes.
    if (image.isNull())
        return {};
    // Pixels per inch is unitsPerInch times scale, and dividing by 0.0254 metres per inch converts
    // it to dots per metre. At 96 units per inch and scale 1 this is 3779.5, rounded to 3780.
    const int dotsPerMeter = static_cast<int>(std::lround(geometry.unitsPerInch * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter painter(&image);
        PaintOn(painter, scale, geometry, paint);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray EncodeSvg(const PictureGeometry& geometry, const QString& title,
                     const std::function<void(QPainter&)>& paint) {
    SvgPicture svg(geometry.size, geometry.unitsPerInch, title, "Drawn by Tavlon");
    QPainter painter;
    if (!painter.begin(&svg))
        return {};
    PaintOn(painter, 1.0, geometry, paint);
    painter.end();
    return svg.Bytes();
}

QByteArray EncodePdf(const PictureGeometry& geometry, const QString& title,
                     const std::function<void(QPainter&)>& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kPdfResolution);
    // The page in inches is the size divided by unitsPerInch. ExactMatch keeps it from snapping to
    // a standard paper size.
    pdf.setPageSize(QPageSize(geometry.size / geometry.unitsPerInch, QPageSize::Inch, QString(),
                              QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(title);
    pdf.setCreator("Tavlon");
    QPainter painter;
    if (!painter.begin(&pdf))
        return {};
    // Maps user units to the writer's 1200 dpi device units. At 96 units per inch the factor is
    // 12.5.
    PaintOn(painter, kPdfResolution / geometry.unitsPerInch, geometry, paint);
    if (!painter.end())
        return {};
    return bytes;
}

} // namespace

QString PictureFileFilters() {
    QStringList filters;
    for (const auto& [format, filter] : kFilters)
        filters << QString::fromLatin1(filter);
    return filters.join(";;");
}

PictureFormat PictureFormatOfFilter(const QString& filter) {
    for (const auto& [format, known] : kFilters)
        if (filter == QLatin1String(known))
            return format;
    // An unrecognised filter falls back to PNG.
    return PictureFormat::kPng;
}

QByteArray EncodePicture(PictureFormat format, const PictureGeometry& geometry,
                         const QString& title, const std::function<void(QPainter&)>& paint) {
    // Rejects an empty area or a non-positive ratio before any device is created. A zero
    // unitsPerInch would otherwise divide by zero in the PDF page size.
    if (geometry.size.isEmpty() || geometry.pngPixelsPerUnit <= 0 || geometry.unitsPerInch <= 0)
        return {};
    switch (format) {
    case PictureFormat::kPng:
        return EncodePng(geometry, paint);
    case PictureFormat::kSvg:
        return EncodeSvg(geometry, title, paint);
    case PictureFormat::kPdf:
        return EncodePdf(geometry, title, paint);
    }
    return {};
}

bool WritePictureFile(const std::string& path, const QByteArray& bytes, std::string* why) {
    // Every encoder signals failure with empty bytes, so this turns that case into a reason for
    // the caller.
    if (bytes.isEmpty()) {
        if (why)
            *why = "the picture could not be drawn";
        return false;
    }
    return WriteUserFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())), why);
}

} // namespace tavlon::gui
