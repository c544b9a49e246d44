/*
 * Paints the splash and About pictures into pixmaps sized in device-independent pixels and scaled
 * by the screen's pixel ratio. Each picture starts from NewPicture and a night-sky gradient. It
 * then draws a glow, a parchment sheet, and on the sheet a right-to-left window of the letter grid
 * that GenesisText builds once, with the word at kWordStart ringed. Text and a frame come after.
 * The helpers wrap their state changes in save and restore, except DrawGoldRule and DrawFrame,
 * which leave the pen and brush changed.
 */
#include "gui/base/pictures.h"

#include "base/log_font.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace tavlon::gui {
namespace {

// The first 300 letters of Genesis, as the code matrix shows them: regular forms only, the
// words kept apart here so that the matrix can tick the first letter of each.
constexpr const char* kGenesisOpening =
    "בראשית ברא אלהימ את השמימ ואת הארצ והארצ היתה תהו ובהו וחשכ על פני תהומ ורוח אלהימ "
    "מרחפת על פני המימ ויאמר אלהימ יהי אור ויהי אור וירא אלהימ את האור כי טוב ויבדל "
    "אלהימ בינ האור ובינ החשכ ויקרא אלהימ לאור יומ ולחשכ קרא לילה ויהי ערב ויהי בקר יומ "
    "אחד ויאמר אלהימ יהי רקיע בתוכ המימ ויהי מבדיל בינ מימ למימ ויעש אלהימ את הרקיע "
    "ויבדל בינ המימ אשר מתחת לרקיע ובינ המימ אשר מעל לרקיע";

// Torah from the sixth letter of Genesis 1:1, every 50th letter.
constexpr int kRowWidth = 50;
// A letter is in the word when it lies at kWordStart + k * kRowWidth for k from 0 to kWordLength -
// 1, which gives positions 5, 55, 105 and 155.
constexpr int kWordStart = 5;
constexpr int kWordLength = 4;

const QColor kNavyDeep(10, 22, 49);
const QColor kNavy(29, 57, 114);
const QColor kGold(217, 180, 90);
const QColor kIvory(246, 238, 214);
const QColor kParchmentLight(250, 243, 224);
const QColor kParchmentDark(233, 216, 174);
const QColor kInk(120, 104, 82);
const QColor kCrimson(176, 36, 28);
const QColor kCrimsonDark(112, 18, 14);
const QColor kTickBlue(70, 96, 170);

// Letters with the spaces removed, and for each letter whether a word starts there; both hold one
// entry per letter, so one position indexes both.
struct MatrixText {
    QString letters;
    std::vector<bool> wordStart;
};

const MatrixText& GenesisText() {
    // Built on the first call and kept for the program's life. A space only marks the next letter
    // as a word start, so the first letter and every letter after one or more spaces are starts.
    static const MatrixText text = [] {
        MatrixText t;
        bool startNext = true;
        for (const QChar c : QString::fromUtf8(kGenesisOpening)) {
            if (c == QLatin1Char(' ')) {
                startNext = true;
                continue;
            }
            t.letters.append(c);
            t.wordStart.push_back(startNext);
            startNext = false;
        }
        return t;
    }();
    return text;
}

// Worked: position 105 gives offset 100, a multiple of 50 in row 2 of the word, so true; 205 gives
// row 4, past kWordLength, so false; 30 gives offset 25, not a multiple, so false.
bool InWord(int position) {
    const int offset = position - kWordStart;
    return offset >= 0 && offset % kRowWidth == 0 && offset / kRowWidth < kWordLength;
}

QFont HebrewLetterFont(qreal pixelSize) {
    QFont font;
    // A book hand where one is installed; the program's own Hebrew face otherwise.
    font.setFamilies({"Frank Ruehl CLM", "Ezra SIL", "David CLM", kHebrewFaceName});
    // Pixel sizes are whole numbers, so fractions are truncated: a 30-unit cell asks for 18.6 and
    // gets 18.
    font.setPixelSize(static_cast<int>(pixelSize));
    return font;
}

QFont SerifFont(qreal pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setFamilies({"DejaVu Serif", "Liberation Serif", "Times New Roman"});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setWeight(weight);
    return font;
}

QFont SansFont(qreal pixelSize) {
    QFont font;
    font.setFamilies({"DejaVu Sans", "Liberation Sans", "Arial"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(pixelSize));
    return font;
}

// The pixmap holds size times the ratio in device pixels but reports size in device-independent
// units, so painting code uses the same coordinates at any scale: 480 x 300 at ratio 2 is a 960 x
// 600 pixmap. A ratio of zero or less is taken as 1.
QPixmap NewPicture(QSize size, qreal devicePixelRatio) {
    if (devicePixelRatio <= 0)
        devicePixelRatio = 1.0;
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(kNavyDeep);
    return pixmap;
}

void FillNightSky(QPainter& p, const QRectF& area) {
    QLinearGradient sky(area.topLeft(), area.bottomRight());
    sky.setColorAt(0.0, kNavyDeep);
    sky.setColorAt(1.0, kNavy);
    p.fillRect(area, sky);
}

// Gold fades from alpha at the centre to transparent at radius. The fill covers the whole square
// around the circle; past the radius the gradient pads with its last, transparent colour, so the
// corners stay clear.
void Glow(QPainter& p, QPointF centre, qreal radius, int alpha) {
    QRadialGradient glow(centre, radius);
    QColor inner = kGold;
    inner.setAlpha(alpha);
    QColor outer = kGold;
    outer.setAlpha(0);
    glow.setColorAt(0.0, inner);
    glow.setColorAt(1.0, outer);
    p.fillRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), glow);
}

// A sheet of parchment with a gold edge and a soft shadow under it.
void DrawParchment(QPainter& p, const QRectF& sheet, qreal corner) {
    p.save();
    p.setPen(Qt::NoPen);
    // Four stacked translucent shapes, each further down and right and larger (i = 4 moves by 3.2,
    // 4.8 and grows by 2 on every side), so the shadow is darkest where they overlap next to the
    // sheet.
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 18));
        p.drawRoundedRect(
            sheet.translated(i * 0.8, i * 1.2).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5),
            corner + i, corner + i);
    }
    QLinearGradient paper(sheet.topLeft(), sheet.bottomRight());
    paper.setColorAt(0.0, kParchmentLight);
    paper.setColorAt(1.0, kParchmentDark);
    p.setBrush(paper);
    p.setPen(QPen(kGold.darker(125), 1.2));
    p.drawRoundedRect(sheet, corner, corner);
    p.setBrush(Qt::NoBrush);
    QColor inner = kGold;
    inner.setAlpha(110);
    p.setPen(QPen(inner, 0.8));
    p.drawRoundedRect(sheet.adjusted(3, 3, -3, -3), corner - 1, corner - 1);
    p.restore();
}

// The part of the grid a picture shows: columns firstColumn to firstColumn + columns - 1 of rows 0
// to rows - 1, each cell of size cell.
struct MatrixWindow {
    int firstColumn; // of the row in reading order; column 0 is drawn rightmost
    int columns;
    int rows;
    QSizeF cell;
};

// The letters right to left, as the code matrix draws Hebrew, with Torah ringed in crimson
// and a short tick at the right of each word's first letter.
void DrawMatrix(QPainter& p, const QRectF& grid, const MatrixWindow& window) {
    const MatrixText& text = GenesisText();
    const QFont letterFont = HebrewLetterFont(window.cell.height() * 0.62);
    // Column firstColumn lands at the right edge and later columns step leftward: with firstColumn
    // 0 and cells 20 wide, column 5 spans grid.right() - 120 to grid.right() - 100.
    auto cellRect = [&](int row, int column) {
        const int fromRight = column - window.firstColumn;
        return QRectF(grid.right() - (fromRight + 1) * window.cell.width(),
                      grid.top() + row * window.cell.height(), window.cell.width(),
                      window.cell.height());
    };

    p.save();
    // The thread that joins the word's letters, under the rings.
    QColor thread = kCrimson;
    thread.setAlpha(120);
    p.setPen(QPen(thread, 1.6, Qt::SolidLine, Qt::RoundCap));
    // Drawn before the letters so that the rings and text cover it; a segment is drawn only when
    // both of its ends lie within the window's rows.
    for (int i = 0; i + 1 < kWordLength; ++i) {
        const int a = kWordStart + i * kRowWidth;
        const int b = a + kRowWidth;
        if (a / kRowWidth < window.rows && b / kRowWidth < window.rows)
            p.drawLine(cellRect(a / kRowWidth, a % kRowWidth).center(),
                       cellRect(b / kRowWidth, b % kRowWidth).center());
    }

    p.setFont(letterFont);
    // The ring radius is 44% of the shorter cell side: 8.8 for the splash's 20 x 30 cells.
    const qreal ring = std::min(window.cell.width(), window.cell.height()) * 0.44;
    for (int row = 0; row < window.rows; ++row) {
        for (int c = 0; c < window.columns; ++c) {
            const int column = window.firstColumn + c;
            const int position = row * kRowWidth + column;
            // Cells past the last letter stay empty.
            if (position >= text.letters.size())
                continue;
            const QRectF box = cellRect(row, column);
            if (InWord(position)) {
                // The gradient's centre sits up and left of the ring's centre, so the bead looks
                // lit from the top left.
                QRadialGradient bead(box.center() - QPointF(ring * 0.3, ring * 0.35), ring * 1.3);
                bead.setColorAt(0.0, kCrimson.lighter(135));
                bead.setColorAt(0.6, kCrimson);
                bead.setColorAt(1.0, kCrimsonDark);
                p.setPen(QPen(kGold, 1.0));
                p.setBrush(bead);
                p.drawEllipse(box.center(), ring, ring);
                p.setPen(kIvory);
            } else {
                p.setPen(kInk);
            }
            // The text box is raised by 4% of the cell height.
            p.drawText(box.translated(0, -window.cell.height() * 0.04), Qt::AlignCenter,
                       QString(text.letters[position]));
            // Starts that belong to the ringed word get no tick. The tick sits at the cell's right
            // side, where a right-to-left word begins, 4 units tall just above the bottom.
            if (text.wordStart[static_cast<std::size_t>(position)] && !InWord(position)) {
                p.setPen(QPen(kTickBlue, 1.0));
                const qreal x = box.right() - 1.5;
                p.drawLine(QPointF(x, box.bottom() - 2), QPointF(x, box.bottom() - 6));
            }
        }
    }
    p.restore();
}

// Text filled with a soft gold-to-ivory sheen, with a shadow.
void DrawSheenText(QPainter& p, QPointF baseline, const QFont& font, const QString& text) {
    // The text becomes a path so it can be filled with a gradient. The shadow is the same path,
    // moved 1.5 right and 2 down in translucent black, and it is painted first.
    QPainterPath path;
    path.addText(baseline, font, text);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(path.translated(1.5, 2));
    const QRectF bounds = path.boundingRect();
    // A vertical gradient over the text's own bounds, ivory at the top through pale gold to gold
    // at the bottom.
    QLinearGradient sheen(bounds.topLeft(), bounds.bottomLeft());
    sheen.setColorAt(0.0, kIvory);
    sheen.setColorAt(0.55, QColor(240, 222, 170));
    sheen.setColorAt(1.0, kGold);
    p.setBrush(sheen);
    p.drawPath(path);
    p.restore();
}

// A line that fades from gold to transparent over length, with a gold dot at its start; afterwards
// the pen is off and the brush is gold.
void DrawGoldRule(QPainter& p, QPointF from, qreal length) {
    QLinearGradient fade(from, from + QPointF(length, 0));
    fade.setColorAt(0.0, kGold);
    QColor end = kGold;
    end.setAlpha(0);
    fade.setColorAt(1.0, end);
    p.setPen(QPen(QBrush(fade), 1.2));
    p.drawLine(from, from + QPointF(length, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawEllipse(from, 2.2, 2.2);
}

void DrawFrame(QPainter& p, const QRectF& area) {
    QColor edge = kGold;
    edge.setAlpha(140);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, 1.0));
    // A gold line inset 5.5. The black border is inset half a unit so that its 1-unit pen falls
    // inside area instead of half outside it.
    p.drawRoundedRect(area.adjusted(5.5, 5.5, -5.5, -5.5), 6, 6);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1.0));
    p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

// Every coordinate below is in the 480 x 300 units of kSplashPictureSize.
QPixmap SplashPicture(qreal devicePixelRatio) {
    QPixmap pixmap = NewPicture(kSplashPictureSize, devicePixelRatio);
    const QRectF area(QPointF(0, 0), kSplashPictureSize);
    QPainter p(&pixmap);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    FillNightSky(p, area);

    // A large faint aleph behind the title.
    p.save();
    p.setFont(HebrewLetterFont(230));
    p.setPen(QColor(255, 255, 255, 9));
    // The letter is drawn at alpha 9 of 255, so it is barely visible. Its box starts at x -30, so
    // part of it can fall outside the picture.
    p.drawText(QRectF(-30, 40, 260, 300), Qt::AlignCenter, QString(QChar(0x05D0)));
    p.restore();

    // Columns 0-7 of rows 0-5 hold all four of the word's letters in column 5; 20 x 30 cells make
    // a 160 x 180 grid.
    const MatrixWindow window{0, 8, 6, QSizeF(20, 30)};
    const QSizeF gridSize(window.columns * window.cell.width(), window.rows * window.cell.height());
    // The sheet's right edge is fixed at x 456, 24 from the picture's right, and it pads the grid
    // by 12 at each side and 13 above and below: x 272, width 184, y 30 to 236.
    const QRectF sheet(456 - gridSize.width() - 24, 30, gridSize.width() + 24,
                       gridSize.height() + 26);
    // The glow's radius of 190 reaches well past the sheet, which is painted over its middle next.
    Glow(p, sheet.center(), 190, 60);
    DrawParchment(p, sheet, 7);
    DrawMatrix(p, QRectF(sheet.topLeft() + QPointF(12, 13), gridSize), window);

    // The caption under the sheet: the place and the skip, then the word.
    p.setFont(SansFont(10));
    QColor caption(197, 208, 234);
    p.setPen(caption);
    // An 18-unit row 8 below the sheet, y 244 to 262, shared by the two texts: one aligned left,
    // one right.
    const QRectF captionRow(sheet.left(), sheet.bottom() + 8, sheet.width(), 18);
    p.drawText(captionRow, Qt::AlignLeft | Qt::AlignVCenter, "Genesis 1:1  \u00B7  skip 50");
    p.setFont(HebrewLetterFont(15));
    p.setPen(kGold);
    p.drawText(captionRow, Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8("תורה"));

    // The name, its version and what the program does.
    const QFont titleFont = SerifFont(46, QFont::Bold);
    DrawSheenText(p, QPointF(30, 110), titleFont, "Tavlon");
    // The version goes 8 units after the title's measured advance, so it follows the title
    // whichever serif family the font resolves to.
    const qreal titleEnd = 30 + QFontMetricsF(titleFont).horizontalAdvance("Tavlon");
    p.setFont(SerifFont(15, QFont::Bold));
    p.setPen(kGold);
    p.drawText(QPointF(titleEnd + 8, 110), "v2.3");
    DrawGoldRule(p, QPointF(33, 128), 196);

    p.setFont(SansFont(12));
    p.setPen(QColor(214, 222, 240));
    p.drawText(QPointF(33, 156), "Equidistant letter sequences");
    p.drawText(QPointF(33, 175), "Gematria \u00B7 Concordance \u00B7 Calendar");
    QFont tagline = SerifFont(11);
    tagline.setItalic(true);
    p.setFont(tagline);
    p.setPen(QColor(160, 176, 212));
    p.drawText(QPointF(33, 203), "A study program for the Hebrew Bible");

    // The opening words of Genesis, where the matrix beside them begins.
    QColor verse = kGold;
    verse.setAlpha(150);
    p.setFont(HebrewLetterFont(17));
    p.setPen(verse);
    p.drawText(QRectF(33, 220, 200, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("בראשית ברא אלהים"));

    p.setFont(SansFont(9));
    p.setPen(QColor(128, 143, 180));
    p.drawText(QPointF(33, 276), "Copyright (C) 2026 Merrowind");

    // The frame is drawn last so it lies over everything else.
    DrawFrame(p, area);
    return pixmap;
}

// Coordinates here are in the 96 x 160 units of kAboutPictureSize.
QPixmap AboutPicture(qreal devicePixelRatio) {
    QPixmap pixmap = NewPicture(kAboutPictureSize, devicePixelRatio);
    const QRectF area(QPointF(0, 0), kAboutPictureSize);
    QPainter p(&pixmap);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    FillNightSky(p, area);

    // Columns 3-6 of rows 0-5 still include column 5, so the whole word shows; 18 x 17 cells make
    // a 72 x 102 grid.
    const MatrixWindow window{3, 4, 6, QSizeF(18, 17)};
    const QSizeF gridSize(window.columns * window.cell.width(), window.rows * window.cell.height());
    // The sheet is centred: (96 - 72 - 10) / 2 = 7, so it spans x 7 to 89 and y 8 to 120, with the
    // grid inset 5.
    const QRectF sheet((area.width() - gridSize.width() - 10) / 2, 8, gridSize.width() + 10,
                       gridSize.height() + 10);
    Glow(p, sheet.center(), 80, 55);
    DrawParchment(p, sheet, 5);
    DrawMatrix(p, QRectF(sheet.topLeft() + QPointF(5, 5), gridSize), window);

    QFont name = SerifFont(12, QFont::Bold);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    p.setFont(name);
    p.setPen(kGold);
    // Name and version stack 4 and 19 units below the sheet, centred across the full width.
    p.drawText(QRectF(0, sheet.bottom() + 4, area.width(), 16), Qt::AlignHCenter | Qt::AlignTop,
               "TAVLON");
    p.setFont(SansFont(9));
    p.setPen(QColor(197, 208, 234));
    p.drawText(QRectF(0, sheet.bottom() + 19, area.width(), 13), Qt::AlignHCenter | Qt::AlignTop,
               "v2.3");

    DrawFrame(p, area);
    return pixmap;
}

} // namespace tavlon::gui
