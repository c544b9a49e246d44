#pragma once
// The faces of the on-screen keyboard's keys, drawn rather than loaded: a key cap, raised when
// up and pressed in when down; a letter key shows its Hebrew letter large in the program's
// Hebrew face and its Latin key small in the top-left corner.

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>

class QPainter;

namespace tavlon::gui {

// The Latin key a caption stands for: "SC" is ";", "COMMA" ",", "PERIOD" "."; a letter is
// itself.
QString KeyLabel(const QString& caption);

// Draws a key cap filling `bounds`; returns the top face of the cap, where its legend goes.
// `accent` rings the cap in the highlight colour (the default key).
QRectF DrawKeyCap(QPainter& painter, const QRectF& bounds, bool down, bool accent = false);

// The face of the key `caption` that types the Windows-1255 letter `letter`, at the screen's
// pixel ratio.
QPixmap KeyFace(const QString& caption, std::uint8_t letter, bool down, QSize size);

} // namespace tavlon::gui
