#pragma once
// A term list of the text search window: English terms as typed, drawn left-aligned, or Hebrew
// terms (Windows-1255, reading order) drawn right-aligned, right to left. Remove takes the
// entry last selected, even after the list has lost the focus; the Delete key removes the
// selected entry and selects the next one (the previous one when the last went).

#include <QListWidget>

#include <string>
#include <vector>

namespace tavlon::gui {

class TermList : public QListWidget {
    Q_OBJECT
public:
    enum class Kind { kEnglish, kHebrew };

    explicit TermList(Kind kind, QWidget* parent = nullptr);

    // Appends a term unless the list holds it already (English compares without regard to
    // case); returns whether it was added.
    bool AddTerm(const std::string& term);
    bool Contains(const std::string& term) const;
    // Removes the entry last selected; nothing when none is remembered.
    void RemoveRemembered();
    void RemoveAt(int index);

    const std::vector<std::string>& Terms() const { return terms_; }
    int RememberedSelection() const { return remembered_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Kind kind_;
    std::vector<std::string> terms_;
    int remembered_ = -1;
};

} // namespace tavlon::gui
