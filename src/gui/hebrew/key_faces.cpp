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

// Where the letter's ink may go on the cap: right of and below the small Latin label, and a few
// pixels in from the cap's edges.
QRectF LetterArea(const QRectF& cap) {
    constexpr qreal kMargin = 3;
    return cap.adjusted(std::max(kMargin, cap.width() / 6), std::max(kMargin, cap.height() / 6),
                        -kMargin, -kMargin);
}

struct FittedLetter {
    QFont font;
    QRectF ink; // relative to the baseline origin
};

QRectF InkBounds(const QString& text, const QFont& font) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path.boundingRect();
}

// The letter at `pixels` high, made smaller only when its ink would not fit the area.
FittedLetter FitLetter(const QString& text, const QRectF& area, int pixels) {
    QFont font(QString::fromLatin1(kHebrewFaceName));
    font.setBold(true);
    font.setPixelSize(std::max(1, pixels));
    QRectF ink = InkBounds(text, font);
    for (int tries = 0; tries < 4 && !ink.isEmpty() &&
                        (ink.height() > area.height() || ink.width() > area.width());
         ++tries) {
        const qreal scale = std::min(area.width() / ink.width(), area.height() / ink.height());
        const int smaller = static_cast<int>(font.pixelSize() * scale);
        font.setPixelSize(std::max(1, std::min(smaller, font.pixelSize() - 1)));
        ink = InkBounds(text, font);
    }
    return {font, ink};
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

    const QString text = HebrewToQString(std::string(1, static_cast<char>(letter)));
    const QRectF area = LetterArea(cap);
    const auto [letterFont, ink] = FitLetter(text, area, size.height() * 2 / 3);
    painter.setFont(letterFont);
    painter.setPen(kLetterColour);
    // The ink itself is centred, not the font's line box: a descender (qof, the final forms)
    // then stays clear of the key's lower edge like every other letter.
    painter.drawText(area.center() - ink.center(), text);
    return face;
}

} // namespace tavlon::gui
