#pragma once
// Opening the code matrix of an ELS result from a search window.

#include "els/els_result.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace tavlon::gui {

class CChildFrame;
class CDisplayViewELS;

// The view factory of the "ELS Display" template.
QWidget* CreateDisplayViewELS(CChildFrame& frame);

// What a matrix's legend says of the search it came from: the words as a reader reads them, in
// word order, and the range searched.
struct SearchDescription {
    std::vector<std::string> words;
    std::string range;
};

// Opens an "ELS Display" window for result as a further frame on the document of searchFrame
// (the search window's frame), after the caller has written any text settings into that
// document; clickFirst and clickLast bound the clicks (the searched range). The window is
// named after the result, shows its legend and opens at a size that shows it whole. Returns
// the view, nullptr when no window could be made.
CDisplayViewELS* OpenElsMatrix(CChildFrame& searchFrame, const ElsResult& result,
                               std::int64_t clickFirst, std::int64_t clickLast,
                               const SearchDescription& search = {});

} // namespace tavlon::gui
