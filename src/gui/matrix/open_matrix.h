#pragma once
// Opening the code matrix of an ELS result from a search window.

#include "els/els_result.h"

#include <cstdint>

class QWidget;

namespace tavlon::gui {

class CChildFrame;
class CDisplayViewELS;

// The view factory of the "ELS Display" template.
QWidget* CreateDisplayViewELS(CChildFrame& frame);

// Opens an "ELS Display" window for result as a further frame on the document of searchFrame
// (the search window's frame), after the caller has written any text settings into that
// document; clickFirst and clickLast bound the clicks (the searched range). Returns the view,
// nullptr when no window could be made.
CDisplayViewELS* OpenElsMatrix(CChildFrame& searchFrame, const ElsResult& result,
                               std::int64_t clickFirst, std::int64_t clickLast);

} // namespace tavlon::gui
