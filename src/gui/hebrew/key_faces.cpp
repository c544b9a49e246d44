#include "gui/hebrew/key_faces.h"

#include "base/log_font.h"
#include "gui/base/hebrew_text.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <string>

namespace tavlon::gui {

namespace {

// A cool grey key cap on a darker skirt; pressed, the cap sinks onto the skirt.
const QColor kSkirt(0xa4, 0xab, 0xb6);
const QColor kOutline(0x70, 0x77, 0x84);
const QColor kAccent(0x35, 0x6c, 0xc4);
const QColor kCapTopUp(0xff, 0xff, 0xff);
const QColor kCapBottomUp(0xe6, 0xe9, 0xee);
const QColor kCapTopDown(0xcf, 0xd5, 0xde);
const QColor kCapBottomDown(0xe2, 0xe6, 0xec);
const QColor kLetterColour(0x12, 0x22, 0x6a);
const QColor kLabelColour(0x63, 0x6a, 0x78);

constexpr qreal kRadius = 4;
constexpr qreal kSkirtDepth = 3;

QPainterPath Rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

QString KeyLabel(const QString& caption) {
    if (caption == "SC")
        return ";";
    if (caption == "COMMA")
        return ",";
    if (caption == "PERIOD")
        return ".";
    return caption;
}

QRectF DrawKeyCap(QPainter& painter, const QRectF& bounds, bool down, bool accent) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The key stands a pixel in from each side, so neighbouring keys stay apart.
    const QRectF body = bounds.adjusted(1.5, 0.5, -1.5, -0.5);
    painter.setPen(QPen(accent ? kAccent : kOutline, accent ? 1.6 : 1));
    painter.setBrush(kSkirt);
    painter.drawPath(Rounded(body, kRadius));

    const qreal sink = down ? kSkirtDepth - 1 : 0;
    const QRectF cap = body.adjusted(1, 1 + sink, -1, -kSkirtDepth + sink);
    QLinearGradient gradient(cap.topLeft(), cap.bottomLeft());
    gradient.setColorAt(0, down ? kCapTopDown : kCapTopUp);
    gradient.setColorAt(1, down ? kCapBottomDown : kCapBottomUp);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(Rounded(cap, kRadius - 1));
    painter.restore();
    return cap;
}

QPixmap KeyFace(const QString& caption, std::uint8_t letter, bool down, QSize size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap face(size * ratio);
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);

    QPainter painter(&face);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF cap = DrawKeyCap(painter, QRectF(QPointF(0, 0), QSizeF(size)), down);

    QFont labelFont = QGuiApplication::font();
    labelFont.setPixelSize(std::max(7, size.height() / 4));
    labelFont.setWeight(QFont::DemiBold);
    painter.setFont(labelFont);
    painter.setPen(kLabelColour);
    painter.drawText(cap.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, KeyLabel(caption));

    QFont letterFont(QString::fromLatin1(kHebrewFaceName));
    letterFont.setPixelSize(size.height() * 2 / 3);
    letterFont.setBold(true);
    painter.setFont(letterFont);
    painter.setPen(kLetterColour);
    const std::string code(1, static_cast<char>(letter));
    painter.drawText(cap.adjusted(cap.width() / 6, cap.height() / 6, 0, 0), Qt::AlignCenter,
                     HebrewToQString(code));
    return face;
}

} // namespace tavlon::gui
