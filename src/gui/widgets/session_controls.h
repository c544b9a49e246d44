#pragma once
// The controls every search window draws from its search session: the button that begins a
// search, the one that cancels it, and the progress bar.

class QWidget;

namespace tavlon {
class SearchSession;
} // namespace tavlon

namespace tavlon::gui {

class PercentBar;

void ShowSessionControls(const SearchSession& session, QWidget* begin, QWidget* cancel,
                         PercentBar* bar);

} // namespace tavlon::gui
