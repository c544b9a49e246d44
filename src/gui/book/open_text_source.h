#pragma once
// Opening the source of an imported text at a line, from a click on a letter of its code
// matrix.

#include "base/log_font.h"

#include <QString>

#include <array>
#include <cstdint>

class QWidget;

namespace tavlon::gui {

class CChildFrame;
class CTextView;
struct WindowContext;

// The view factory of the "ELS Imported Text Source" template.
QWidget* CreateTextView(CChildFrame& frame);

// A new "ELS Imported Text Source" window opened through context showing the text whose
// files are basePath + ".org" / ".idx", from line (0-based, as LineIndex::Locate gives it) on,
// in font's face and character set, right to left unless leftToRight. sourceMap turns a source
// byte into the character drawn (0 keeps the byte). Returns the view, nullptr when no window
// could be made.
CTextView* OpenTextSource(const WindowContext& context, const QString& basePath, std::uint32_t line,
                          bool leftToRight, const LogFont& font,
                          const std::array<std::uint8_t, 256>& sourceMap);

} // namespace tavlon::gui
