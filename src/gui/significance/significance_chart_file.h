#pragma once
// A significance chart as a picture file the user names: PNG or SVG, drawn by the same code as
// the window's chart and written as every file a user names is written (WriteUserFile: whole or
// not at all, never over a folder or a device it should not replace).

#include "significance/significance_chart.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace tavlon::gui {

inline constexpr QSize kChartPictureSize(720, 420);

// The file dialog's filters, PNG first, and the format a filter stands for.
QString ChartFileFilters();
ChartFormat ChartFormatOfFilter(const QString& filter);

// The bytes of the picture; empty when it could not be drawn.
QByteArray EncodeSignificanceChart(ChartFormat format, const SignificanceHistogram& chart,
                                   QSize size = kChartPictureSize);

// Writes the chart under name, in the format its suffix names or else in the chosen filter's
// format with that suffix added (ChartFileFor). written receives the path written; false with
// error set ("Could not save the chart to ...: why.") on failure.
bool WriteSignificanceChart(const QString& name, ChartFormat chosen,
                            const SignificanceHistogram& chart, QString* written, QString* error);

} // namespace tavlon::gui
