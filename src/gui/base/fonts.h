#pragma once
// The program's fonts. Files and records keep the face name "Netextmo" for Hebrew; at start the
// program maps that face to an installed fixed-pitch Hebrew family, and the Greek face to a
// family that has Greek letters, so every stored LOGFONT keeps drawing as it should.

#include "base/log_font.h"

#include <QFont>
#include <QString>

namespace tavlon::gui {

// The face name kept for the second (Greek) font of the program.
inline constexpr const char* kGreekFaceName = "SPIonic";

inline constexpr const char* kMissingFontsMessage = "Missing Fonts. Please run setup again.";

// The families the two faces were mapped to by MapProgramFaces.
struct FaceMapping {
    QString hebrewFamily;
    QString greekFamily;
};

// Maps "Netextmo" to the first installed family of the preferred Hebrew list (a fixed-pitch
// one first), then to any family that writes Hebrew; the Greek face likewise. Returns false
// when no installed family writes Hebrew.
bool MapProgramFaces(FaceMapping* mapping = nullptr);

// A QFont for a stored font record: face, height in pixels (a negative lfHeight is the
// character height, a positive one the cell height; 0 keeps the default size), weight, italic.
// The Hebrew face in the Hebrew character set (the typing fields and their word lists) is made
// as large and as dark as the application's text beside it (HebrewBesideText).
QFont FontFromLogFont(const LogFont& logFont);

// A Hebrew font no smaller than text: its letters as tall as text's capitals (Hebrew letters
// have no ascenders, so the same pixel size looks a size smaller), and a face whose regular
// weight draws thin strokes taken one step heavier so that it reads in the text's colour, not
// grey. A font already larger stays as it is.
QFont HebrewBesideText(QFont hebrew, const QFont& text);

// The font record of the book viewer's header and Hebrew pane.
LogFont DefaultHebrewFont();

// The record of a QFont, for the places that keep a LOGFONT (height in pixels, negative).
LogFont LogFontFromFont(const QFont& font);

} // namespace tavlon::gui
