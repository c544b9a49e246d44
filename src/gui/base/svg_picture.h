#pragma once
// A paint device that writes what a QPainter draws as a small SVG drawing that any renderer
// reads the same way:
//   - text stays text, each run anchored at its middle and placed on its baseline, so that a
//     renderer with other font metrics still puts a letter in its cell;
//   - fonts are named by the family actually drawn with, then a generic family;
//   - runs of text of one colour, font, transform and clip share one group, so a code matrix of
//     thousands of letters costs a few dozen bytes a letter.
// Solid colours only: a gradient or pattern is drawn in its first colour.

#include <QByteArray>
#include <QPaintDevice>
#include <QSizeF>
#include <QString>

#include <memory>

namespace tavlon::gui {

class SvgPaintEngine;

class SvgPicture : public QPaintDevice {
public:
    // A drawing size units large, unitsPerInch to the inch (its printed size).
    SvgPicture(const QSizeF& size, double unitsPerInch, QString title, QString description = {});
    ~SvgPicture() override;

    QPaintEngine* paintEngine() const override;
    // The document, complete once the painter has ended.
    QByteArray Bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF size_;
    double unitsPerInch_;
    std::unique_ptr<SvgPaintEngine> engine_;
};

} // namespace tavlon::gui
