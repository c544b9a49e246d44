/*
 * Paints the toolbar pictures with QPainter at run time and derives the hover and disabled
 * pictures from the normal one. ToolbarImage has DrawPicture paint a command's normal picture at
 * the requested pixel ratio, using a switch on the command id. It then passes the picture through
 * Brighten or Grey according to the state, and Finish turns the result into a pixmap. ToolbarIcon
 * repeats this for all three states at ratios 1 and 2 and gathers the results into one QIcon. The
 * per-command drawers share helpers for a folded page, text rules, a magnifier and a letter grid,
 * all laid out in an S by S logical square.
 */
#include "gui/app/toolbar_images.h"

#include "gui/base/hebrew_text.h"
#include "gui/frame/commands.h"

#include "base/log_font.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tavlon::gui {
namespace {

// Short alias for the logical picture size; every drawer works in this 0..S coordinate space
// whatever the device ratio.
constexpr int S = kToolbarImageSize;

// Pixel size is in the painter's logical units, so the letters scale with the image's device pixel
// ratio like the shapes around them.
QFont HebrewFont(int pixels) {
    QFont font(kHebrewFaceName);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// Outline with the top-right corner cut off at 45 degrees by fold units, plus a darker triangle
// filling that cut so it reads as a turned corner. For r = (3.5, 2.5, 20, 26) the cut runs from
// (17.5, 2.5) to (23.5, 8.5).
void Page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    const qreal fold = 6;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 110), 1));
    p.setBrush(QColor(255, 255, 250));
    p.drawPath(path);
    p.setBrush(QColor(215, 215, 225));
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.drawPath(corner);
}

// Draws count horizontal rules step apart from y0. Odd rules stop 3 units short so the block looks
// like ragged text. With y0 = 9, step 3.3 and 6 lines, the last rule sits at y = 25.5.
void TextLines(QPainter& p, qreal x0, qreal x1, qreal y0, int count, qreal step) {
    p.setPen(QPen(QColor(120, 130, 150), 1.4));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x0, y0 + i * step), QPointF(x1 - (i % 2) * 3, y0 + i * step));
}

// The handle is drawn first so the lens covers its inner end. The handle runs diagonally
// down-right from 0.7 to 1.9 radii out. For radius 6.5 at (19, 17) it ends near (31.4, 29.4),
// close to the picture's corner.
void Magnifier(QPainter& p, QPointF centre, qreal radius) {
    p.setPen(QPen(QColor(70, 50, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7),
               centre + QPointF(radius * 1.9, radius * 1.9));
    QRadialGradient glass(centre, radius);
    glass.setColorAt(0, QColor(220, 240, 255, 230));
    glass.setColorAt(1, QColor(120, 170, 230, 230));
    p.setBrush(glass);
    p.setPen(QPen(QColor(40, 60, 110), 2));
    p.drawEllipse(centre, radius, radius);
}

// Cells are square with side area.width() / cells, so the area is taken to be square. The marked
// cells are the anti-diagonal (row = cells - 1 - col). For 4 cells these are (0,3), (1,2), (2,1)
// and (3,0), running bottom-left to top-right.
void LetterGrid(QPainter& p, const QRectF& area, int cells, const QColor& mark) {
    const qreal cell = area.width() / cells;
    p.setPen(QPen(QColor(150, 150, 170), 1));
    for (int row = 0; row < cells; ++row)
        for (int col = 0; col < cells; ++col) {
            const QRectF box(area.left() + col * cell, area.top() + row * cell, cell, cell);
            const bool marked = row == cells - 1 - col;
            p.setBrush(marked ? mark : QColor(250, 248, 236));
            p.drawRect(box);
        }
}

void DrawSearchText(QPainter& p) {
    Page(p, QRectF(3.5, 2.5, 20, 26));
    TextLines(p, 7, 20, 9, 6, 3.3);
    Magnifier(p, QPointF(19, 17), 6.5);
}

// A letter grid with its diagonal marked and struck through by a blue line, with one white letter
// drawn in each marked cell.
void DrawHebrewEls(QPainter& p) {
    LetterGrid(p, QRectF(2.5, 2.5, 27, 27), 4, QColor(220, 40, 40));
    p.setPen(QPen(QColor(30, 60, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 27), QPointF(26, 6));
    p.setFont(HebrewFont(9));
    p.setPen(Qt::white);
    const char* letters = "\xFA\xE5\xF8\xE4"; // tav, vav, resh, he
    // Must match the grid area passed to LetterGrid above, or the letters drift off the marked
    // cells.
    const qreal cell = 27.0 / 4;
    for (int i = 0; i < 4; ++i) {
        // Column 3 - i at row i is the same anti-diagonal that LetterGrid marks, so each letter
        // lands on a red cell.
        const QRectF box(2.5 + (3 - i) * cell, 2.5 + i * cell, cell, cell);
        // One byte at a time is converted and centred in its own cell, so no bidirectional
        // reordering across letters can occur.
        p.drawText(box, Qt::AlignCenter, HebrewToQString(std::string_view(letters + i, 1)));
    }
}

// A gold tile with a vertical gradient, Hebrew letters above and a Latin-font line of digits
// below.
void DrawGematria(QPainter& p) {
    QLinearGradient back(0, 0, 0, S);
    back.setColorAt(0, QColor(255, 236, 170));
    back.setColorAt(1, QColor(230, 180, 70));
    p.setBrush(back);
    p.setPen(QPen(QColor(150, 100, 20), 1));
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
    p.setPen(QColor(120, 40, 20));
    p.setFont(HebrewFont(15));
    // HebrewDrawingText wraps the bytes in a left-to-right override, so they appear on screen in
    // the byte order given.
    p.drawText(QRectF(2, 1, 28, 17), Qt::AlignCenter, HebrewDrawingText("\xE1\xE0")); // aleph bet
    QFont digits("DejaVu Sans");
    digits.setPixelSize(10);
    digits.setBold(true);
    p.setFont(digits);
    p.setPen(QColor(20, 40, 140));
    p.drawText(QRectF(2, 17, 28, 12), Qt::AlignCenter, "=3");
}

// A calendar leaf: red header band, two rings rising above the top edge from y 3 to 8, a 3 by 4
// grid of day cells, and an orange dot over the lower right cells.
void DrawYearVerse(QPainter& p) {
    p.setPen(QPen(QColor(80, 80, 90), 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(3.5, 5.5, 25, 23), 2, 2);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(3.5, 5.5, 25, 7));
    p.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 3), QPointF(10, 8));
    p.drawLine(QPointF(22, 3), QPointF(22, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 110, 170));
    // Cells start at (7, 15) and step 5.2 across and 4.4 down, so the last cell begins at (22.6,
    // 23.8).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(7 + col * 5.2, 15 + row * 4.4, 3, 2.6));
    p.setBrush(QColor(230, 150, 20));
    p.drawEllipse(QPointF(22.7, 24.8), 2.6, 2.6);
}

// A page of Latin rows crossed by a red diagonal, with a smaller magnifier overlapping its lower
// right.
void DrawImportedEls(QPainter& p) {
    Page(p, QRectF(2.5, 2.5, 20, 26));
    p.setFont(QFont("DejaVu Sans", 7, QFont::Bold));
    p.setPen(QColor(40, 40, 60));
    const char* rows[] = {"ABCD", "EFGH", "IJKL", "MNOP"};
    for (int i = 0; i < 4; ++i)
        p.drawText(QRectF(4, 5 + i * 5.5, 16, 6), Qt::AlignCenter, rows[i]);
    p.setPen(QPen(QColor(220, 40, 40, 200), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 8), QPointF(18, 24));
    Magnifier(p, QPointF(22, 20), 5.5);
}

// A book cover with a horizontal blue gradient and a light strip of page edges on its right. It
// carries a Latin capital above and a Hebrew letter below.
void DrawDictionary(QPainter& p) {
    QLinearGradient cover(0, 0, S, 0);
    cover.setColorAt(0, QColor(30, 70, 160));
    cover.setColorAt(1, QColor(60, 110, 210));
    p.setPen(QPen(QColor(20, 40, 100), 1));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(5.5, 2.5, 22, 27), 2, 2);
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(QRectF(24.5, 4.5, 3, 23));
    p.setPen(QColor(255, 230, 120));
    p.setFont(QFont("DejaVu Serif", 10, QFont::Bold));
    p.drawText(QRectF(6, 4, 19, 12), Qt::AlignCenter, "A");
    p.setFont(HebrewFont(13));
    // A single letter needs no direction override, so plain conversion is enough.
    p.drawText(QRectF(6, 15, 19, 13), Qt::AlignCenter, HebrewToQString("\xE0"));
}

// A keyboard body with three key rows, each shifted 1.2 units further right, a space bar, and a
// Hebrew letter above the top right corner.
void DrawKeyboard(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 70), 1));
    QLinearGradient body(0, 7, 0, 26);
    body.setColorAt(0, QColor(235, 235, 240));
    body.setColorAt(1, QColor(180, 180, 195));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 7.5, 29, 18), 3, 3);
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(QColor(110, 110, 130), 0.8));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6 - (row == 2 ? 1 : 0); ++col)
            p.drawRect(QRectF(4 + col * 4.2 + row * 1.2, 10 + row * 4.2, 3.2, 3.2));
    p.drawRect(QRectF(9, 22.5, 14, 2));
    p.setPen(QColor(30, 60, 170));
    p.setFont(HebrewFont(8));
    p.drawText(QRectF(20, 0, 12, 9), Qt::AlignCenter, HebrewToQString("\xF9")); // shin
}

// The page moves right to x = 9.5 so a green arrow can point into it from the left edge. The
// arrow's shaft spans y 13 to 20 and its head spans y 8 to 25, with the tip at (17, 16.5).
void DrawImportText(QPainter& p) {
    Page(p, QRectF(9.5, 2.5, 20, 26));
    TextLines(p, 13, 26, 9, 6, 3.3);
    QPainterPath arrow;
    arrow.moveTo(1, 13);
    arrow.lineTo(9, 13);
    arrow.lineTo(9, 8);
    arrow.lineTo(17, 16.5);
    arrow.lineTo(9, 25);
    arrow.lineTo(9, 20);
    arrow.lineTo(1, 20);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 100, 30), 1));
    QLinearGradient fill(0, 8, 0, 25);
    fill.setColorAt(0, QColor(120, 210, 100));
    fill.setColorAt(1, QColor(40, 150, 50));
    p.setBrush(fill);
    p.drawPath(arrow);
}

// A ball whose radial gradient is centred up and left at (12, 10) so it looks lit from there. The
// outline is dark.darker(140), and the sign is drawn in white, bold, 19 pixels high, in the given
// family.
void RoundBadge(QPainter& p, const QColor& light, const QColor& dark, const QString& sign,
                const char* family) {
    QRadialGradient ball(QPointF(12, 10), 18);
    ball.setColorAt(0, light);
    ball.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(140), 1));
    p.setBrush(ball);
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    QFont font(family);
    font.setPixelSize(19);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, sign);
}

// The hot picture: the normal one a little brighter, so the button under the mouse lights up.
QImage Brighten(const QImage& normal) {
    // Converting away from the premultiplied drawing format lets each colour channel be raised on
    // its own while alpha stays as it was.
    QImage image = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Moves a channel a fifth of the way toward 255, plus 8, capped at 255. For example
            // 100 becomes 100 + 31 + 8 = 139, and 250 becomes 259, clamped to 255.
            auto lift = [](int v) { return std::min(255, v + (255 - v) / 5 + 8); };
            line[x] = qRgba(lift(qRed(c)), lift(qGreen(c)), lift(qBlue(c)), qAlpha(c));
        }
    }
    return image;
}

// The disabled picture: grey, washed toward white and half transparent, so that a command that
// cannot run now is told apart from its coloured neighbours at a glance.
QImage Grey(const QImage& normal) {
    QImage image = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Maps qGray's 0..255 onto 125..255: black becomes 125 and white stays 255, so nothing
            // is darker than mid grey. Alpha is halved as well.
            const int grey = 125 + qGray(c) * 130 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) / 2);
        }
    }
    return image;
}

QImage DrawPicture(int commandId, qreal ratio) {
    // The backing store is S times ratio device pixels, for example 64 by 64 at ratio 2. Setting
    // the ratio keeps painter coordinates in the 32-unit logical space.
    QImage image(QSize(S, S) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // The new image's memory is uninitialised, so it must be cleared. A command with no case in
    // the switch therefore returns a fully transparent cell.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (commandId) {
    case ID_TEXT_SEARCH:
        DrawSearchText(p);
        break;
    case ID_SEARCH_ELS:
        DrawHebrewEls(p);
        break;
    case ID_GEMATRIA:
        DrawGematria(p);
        break;
    case ID_YEAR_VERSE:
        DrawYearVerse(p);
        break;
    case ID_SEARCH_IMPORTED_ELS:
        DrawImportedEls(p);
        break;
    case ID_DICTIONARY:
        DrawDictionary(p);
        break;
    case ID_HEBREW_KEYBOARD:
        DrawKeyboard(p);
        break;
    case ID_IMPORT_ELS_TEXT:
        DrawImportText(p);
        break;
    case ID_HELP_CONTENTS:
        RoundBadge(p, QColor(110, 170, 255), QColor(20, 70, 170), "?", "DejaVu Sans");
        break;
    case ID_APP_ABOUT:
        RoundBadge(p, QColor(120, 210, 140), QColor(20, 110, 60), "i", "DejaVu Serif");
        break;
    default:
        break;
    }
    return image;
}

// Sets the ratio on the final image, so every returned pixmap reports the same logical size
// whichever path the image took.
QPixmap Finish(QImage image, qreal ratio) {
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap ToolbarImage(int commandId, ToolbarState state, qreal ratio) {
    // Drawn once in the normal state; the other states are pixel transforms of this image.
    const QImage normal = DrawPicture(commandId, ratio);
    switch (state) {
    case ToolbarState::Hot:
        return Finish(Brighten(normal), ratio);
    case ToolbarState::Disabled:
        return Finish(Grey(normal), ratio);
    case ToolbarState::Normal:
        break;
    }
    // Normal leaves the switch and returns the picture unchanged.
    return Finish(normal, ratio);
}

QIcon ToolbarIcon(int commandId) {
    QIcon icon;
    // Drawn at the plain and the doubled scale, so a high-density screen gets sharp pictures.
    for (const qreal ratio : {1.0, 2.0}) {
        // QIcon chooses among these pixmaps by mode and by the device ratio each one carries.
        icon.addPixmap(ToolbarImage(commandId, ToolbarState::Normal, ratio), QIcon::Normal);
        icon.addPixmap(ToolbarImage(commandId, ToolbarState::Hot, ratio), QIcon::Active);
        icon.addPixmap(ToolbarImage(commandId, ToolbarState::Disabled, ratio), QIcon::Disabled);
    }
    return icon;
}

} // namespace tavlon::gui
