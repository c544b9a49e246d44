#pragma once
// The controls every search window draws from its search session: the button that begins a
// search, the one that cancels it, the progress bar, and the count of the results listed.

class QLabel;
class QWidget;

namespace tavlon {
class SearchSession;
} // namespace tavlon

namespace tavlon::gui {

class PercentBar;

void ShowSessionControls(const SearchSession& session, QWidget* begin, QWidget* cancel,
                         PercentBar* bar, QLabel* count);

// The count alone ("1,234 results"), as rows arrive.
void ShowResultCount(const SearchSession& session, QLabel* count);

} // namespace tavlon::gui
