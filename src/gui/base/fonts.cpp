#include "gui/base/fonts.h"

#include "gui/base/hebrew_text.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

#include <cmath>

namespace tavlon::gui {
namespace {

// Hebrew families in the order we prefer them: fixed-pitch first, since the code matrix and
// the word lists rely on letters of one width.
const QStringList& PreferredHebrewFamilies() {
    static const QStringList families = {"Miriam Mono CLM", "DejaVu Sans Mono", "Miriam CLM",
                                         "Ezra SIL",        "David CLM",        "Frank Ruehl CLM",
                                         "Nachlieli CLM",   "Simple CLM",       "DejaVu Sans"};
    return families;
}

const QStringList& PreferredGreekFamilies() {
    static const QStringList families = {"DejaVu Serif", "DejaVu Sans", "Ezra SIL",
                                         "Liberation Serif", "FreeSerif"};
    return families;
}

QString FirstInstalled(const QStringList& preferred, QFontDatabase::WritingSystem system) {
    const QStringList installed = QFontDatabase::families(system);
    for (const QString& family : preferred)
        if (installed.contains(family))
            return family;
    // Any family that writes the script, a fixed-pitch one first.
    for (const QString& family : installed)
        if (QFontDatabase::isFixedPitch(family))
            return family;
    return installed.isEmpty() ? QString() : installed.front();
}

} // namespace

bool MapProgramFaces(FaceMapping* mapping) {
    const QString hebrew = FirstInstalled(PreferredHebrewFamilies(), QFontDatabase::Hebrew);
    if (hebrew.isEmpty())
        return false;
    QFont::removeSubstitutions(kHebrewFaceName);
    QFont::insertSubstitution(kHebrewFaceName, hebrew);

    QString greek = FirstInstalled(PreferredGreekFamilies(), QFontDatabase::Greek);
    if (greek.isEmpty())
        greek = hebrew;
    QFont::removeSubstitutions(kGreekFaceName);
    QFont::insertSubstitution(kGreekFaceName, greek);

    if (mapping)
        *mapping = {hebrew, greek};
    return true;
}

QFont FontFromLogFont(const LogFont& logFont) {
    QFont font(QString::fromLatin1(logFont.FaceName().c_str()));
    if (logFont.lfHeight != 0) {
        // A negative height is the character height, which is what a pixel size means here;
        // a positive one is the whole cell, a little larger than the letters.
        const int height = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight * 4 / 5;
        font.setPixelSize(height > 0 ? height : 1);
    }
    if (logFont.lfWeight > 0)
        font.setWeight(logFont.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    if ((logFont.lfPitchAndFamily & 0x3) == 1)
        font.setFixedPitch(true);
    // The typing fields' record (the Hebrew face in the Hebrew character set): its cell height
    // is the Latin line's, which leaves Hebrew letters a size smaller than the text beside them.
    if (logFont.lfCharSet == kHebrewCharSet && logFont.FaceName() == kHebrewFaceName)
        return HebrewBesideText(font, QApplication::font());
    return font;
}

QFont HebrewBesideText(QFont hebrew, const QFont& text) {
    // He stands for the Hebrew letters' height: no letter but lamed rises above it.
    const double letter = QFontMetricsF(hebrew).tightBoundingRect(QString(QChar(0x05D4))).height();
    const double capital = QFontMetricsF(text).capHeight();
    const int pixels = QFontInfo(hebrew).pixelSize();
    if (letter > 0 && capital > letter && pixels > 0)
        hebrew.setPixelSize(static_cast<int>(std::ceil(pixels * capital / letter)));
    // The culmus faces' regular weight is their light "Book" cut.
    if (hebrew.weight() <= QFont::Normal && QFontInfo(hebrew).styleName().contains("Book"))
        hebrew.setWeight(QFont::DemiBold);
    return hebrew;
}

LogFont LogFontFromFont(const QFont& font) {
    LogFont record;
    const int pixels = font.pixelSize() > 0 ? font.pixelSize()
                                            : static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
    record.lfHeight = -pixels;
    record.lfWeight = font.bold() ? 700 : 400;
    record.lfItalic = font.italic() ? 1 : 0;
    record.lfUnderline = font.underline() ? 1 : 0;
    record.lfStrikeOut = font.strikeOut() ? 1 : 0;
    record.SetFaceName(font.family().toStdString());
    return record;
}

LogFont DefaultHebrewFont() {
    LogFont font;
    font.lfHeight = 15;
    font.lfWidth = 11;
    font.lfPitchAndFamily = 31;
    font.SetFaceName(kHebrewFaceName);
    return font;
}

} // namespace tavlon::gui
