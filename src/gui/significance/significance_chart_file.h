#pragma once
// A significance chart as a picture file the user names (PNG, SVG or PDF), drawn by the same code
// as the window's chart, with its caption above it (words, range, controls, the answer), and
// written as every picture file is (picture_file.h).

#include "base/picture_format.h"
#include "significance/significance_chart.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace tavlon::gui {

inline constexpr QSize kChartPictureSize(720, 500);

// The bytes of the picture; empty when it could not be drawn.
QByteArray EncodeSignificanceChart(PictureFormat format, const SignificanceHistogram& chart,
                                   QSize size = kChartPictureSize);

// Writes the chart under name, in the format its suffix names or else in the chosen filter's
// format with that suffix added (PictureFileFor). written receives the path written; false with
// error set ("Could not save the chart to ...: why.") on failure.
bool WriteSignificanceChart(const QString& name, PictureFormat chosen,
                            const SignificanceHistogram& chart, QString* written, QString* error);

} // namespace tavlon::gui
