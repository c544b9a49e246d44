#pragma once
// A drawing saved as a picture file the user names: PNG, SVG or PDF, painted by the same code
// that paints it on screen, and written as every file a user names is written (WriteUserFile:
// whole or not at all, never over a folder or a device it should not replace).

#include "base/picture_format.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <functional>
#include <string>

class QPainter;

namespace tavlon::gui {

// The filters of a save dialog, PNG first, and the format a filter stands for.
QString PictureFileFilters();
PictureFormat PictureFormatOfFilter(const QString& filter);

// A picture size units large. PNG draws pngPixelsPerUnit pixels to the unit; SVG draws in the
// units themselves, its text staying text; PDF is one page of size / unitsPerInch inches with
// its fonts embedded.
struct PictureGeometry {
    QSizeF size;
    double pngPixelsPerUnit = 1.0;
    double unitsPerInch = 96.0;
};

// The file's bytes: white, then paint (which draws in units); empty when it cannot be drawn.
QByteArray EncodePicture(PictureFormat format, const PictureGeometry& geometry,
                         const QString& title, const std::function<void(QPainter&)>& paint);

// Writes the bytes to path; false, with the reason in *why, on failure.
bool WritePictureFile(const std::string& path, const QByteArray& bytes, std::string* why);

} // namespace tavlon::gui
