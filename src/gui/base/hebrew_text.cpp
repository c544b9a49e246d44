/*
 * Converts Windows-1255 bytes to QString for drawing. Text already in screen order is wrapped
 * between a left-to-right override and a pop mark, so Qt's bidirectional pass draws it exactly as
 * stored.
 */
#include "gui/base/hebrew_text.h"

#include "corpus/hebrew_letters.h"
#include "import/code_page.h"

namespace tavlon::gui {

namespace {
constexpr QChar kLeftToRightOverride(0x202D);
constexpr QChar kPopDirectionalFormatting(0x202C);
} // namespace

QString HebrewToQString(std::string_view windows1255) {
    return QString::fromStdString(HebrewToUtf8(windows1255));
}

QString LettersToQString(std::string_view bytes, std::uint8_t charSet) {
    if (charSet == kHebrewCharSet)
        return HebrewToQString(bytes);
    return QString::fromStdString(CodePageToUtf8(bytes, charSet));
}

QString InDrawingOrder(const QString& text) {
    if (text.isEmpty())
        return text;
    // An empty string gets no marks, so callers can still test the result for emptiness.
    return QString(kLeftToRightOverride) + text + kPopDirectionalFormatting;
}

QString HebrewDrawingText(std::string_view windows1255DrawingOrder) {
    return InDrawingOrder(HebrewToQString(windows1255DrawingOrder));
}

QString HebrewReadingText(std::string_view windows1255ReadingOrder) {
    // Reversing the reading-order bytes first puts them into drawing order.
    return HebrewDrawingText(ReverseString(windows1255ReadingOrder));
}

} // namespace tavlon::gui
