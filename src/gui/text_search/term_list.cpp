/*
 * Keeps the terms in terms_, with one list item per term at the same index, so RemoveAt can erase
 * both by position. remembered_ follows the current row while there is one. RemoveAt resets it to
 * -1 and clears the selection, so RemoveRemembered acts only on an entry chosen since the last
 * removal.
 */
#include "gui/text_search/term_list.h"

#include "gui/base/hebrew_text.h"

#include <QKeyEvent>

#include <algorithm>

namespace tavlon::gui {

namespace {

// Folds only ASCII A to Z, and the lengths must match. "God" equals "GOD" but not "Gods"; other
// bytes, Hebrew ones included, compare exactly.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

TermList::TermList(Kind kind, QWidget* parent) : QListWidget(parent), kind_(kind) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Row -1 (no current row) does not overwrite the remembered row, so it survives loss of focus.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            remembered_ = row;
    });
}

bool TermList::Contains(const std::string& term) const {
    return std::any_of(terms_.begin(), terms_.end(), [&](const std::string& entry) {
        return kind_ == Kind::kEnglish ? SameIgnoringCase(entry, term) : entry == term;
    });
}

bool TermList::AddTerm(const std::string& term) {
    // An empty term is refused like a duplicate.
    if (term.empty() || Contains(term))
        return false;
    terms_.push_back(term);
    // A Hebrew item shows HebrewReadingText of the term, while terms_ keeps the bytes as given,
    // which Contains compares exactly.
    auto* item = new QListWidgetItem(kind_ == Kind::kHebrew ? HebrewReadingText(term)
                                                            : QString::fromStdString(term));
    if (kind_ == Kind::kHebrew)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    addItem(item);
    return true;
}

void TermList::RemoveAt(int index) {
    if (index < 0 || index >= static_cast<int>(terms_.size()))
        return;
    terms_.erase(terms_.begin() + index);
    {
        // Nothing stays selected, so selecting any entry again is remembered again.
        const QSignalBlocker quiet(this);
        // The blocker keeps currentRowChanged from remembering the row that moves into the removed
        // one's place.
        delete takeItem(index);
        setCurrentRow(-1);
        clearSelection();
    }
    remembered_ = -1;
}

void TermList::RemoveRemembered() {
    RemoveAt(remembered_);
}

void TermList::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Delete) {
        QListWidget::keyPressEvent(event);
        return;
    }
    const int row = currentRow();
    if (row < 0)
        return;
    RemoveAt(row);
    // Removing row 2 of 3 leaves 2 rows, so row 1 is selected. This call is not blocked, so it is
    // remembered for Remove.
    if (count() > 0)
        setCurrentRow(std::min(row, count() - 1));
}

} // namespace tavlon::gui
