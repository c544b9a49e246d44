#pragma once
// The set-up every Hebrew search field gets right after it is made: the program's Hebrew font,
// right to left, and the Hebrew key map.

#include "base/log_font.h"
#include "import/imported_text.h"

namespace tavlon::gui {

class CHebInputWnd;

// Looks up the Hebrew face "Netextmo" (mapped at start to an installed family that writes
// Hebrew). Its record is kept for the whole run; when the face does not resolve to such a
// family the record of the last successful look-up stays (all zero before the first). The kept
// record, with height and width 0, is copied to `out` for the owner's own lists and boxes; the
// field draws with it at its line height, right to left, with the Hebrew key map and letters of
// a system Hebrew layout accepted.
void SetupHebrewInput(CHebInputWnd* field, LogFont& out);

// The field of a search over an imported text: its letters through the language's key map, in
// its font and direction. `out` gets the text's font with height and width 0.
void SetupTextInput(CHebInputWnd* field, const ImportedText& text, LogFont& out);

} // namespace tavlon::gui
