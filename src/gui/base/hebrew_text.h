#pragma once
// Hebrew stays Windows-1255 bytes in memory; it becomes Unicode only where it is drawn. Qt runs
// the bidirectional algorithm on everything it draws, so a string that is already in drawing
// order (left to right on screen) is wrapped in a left-to-right override.

#include <QString>

#include <cstdint>
#include <string_view>

namespace tavlon::gui {

// Windows-1255 text (Hebrew letters, ASCII) as Unicode, in the same order.
QString HebrewToQString(std::string_view windows1255);

// The Windows character set of Hebrew fonts: its text is Windows-1255.
inline constexpr std::uint8_t kHebrewCharSet = 177;

// Letters of a text in the code page of a font's character set (an imported text), in the
// same order; Hebrew through the program's own table.
QString LettersToQString(std::string_view bytes, std::uint8_t charSet);

// Text already in drawing order, to be drawn exactly left to right.
QString InDrawingOrder(const QString& text);

// Windows-1255 text in drawing order, ready to draw.
QString HebrewDrawingText(std::string_view windows1255DrawingOrder);

// Windows-1255 text in reading order, drawn right to left (its letters reversed on screen).
QString HebrewReadingText(std::string_view windows1255ReadingOrder);

} // namespace tavlon::gui
