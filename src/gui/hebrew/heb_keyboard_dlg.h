#pragma once
// The on-screen Hebrew keyboard: a modeless tool window with one button per key. It does not
// know which field it types into: each key posts its key press to the field the application
// keeps as the active Hebrew input (the field of the window activated last), exactly as if the
// key were pressed on the physical keyboard. The main frame opens at most one.
//
// Keyboard navigation between the buttons (Tab, Space on a key, Enter, Escape to close) works
// whether the tooltips are shown or not.

#include <QDialog>
#include <QPointer>

#include <vector>

class QCheckBox;

namespace tavlon::gui {

class CHebInputWnd;
class HebKeyButton;

class CHebKeyboardDlg : public QDialog {
    Q_OBJECT
public:
    // `activeSlot` is the application's active Hebrew input; it is read at every click, never
    // changed. The window deletes itself when it is closed.
    explicit CHebKeyboardDlg(QPointer<CHebInputWnd>* activeSlot, QWidget* parent = nullptr);

    bool ShowTooltips() const { return showTooltips_; }
    // Letter-name tips on the letter keys; turning them off hides a tip that is showing.
    void SetShowTooltips(bool show);

private:
    // Adds a row of letter keys of the layout table (a type of the source file).
    template <typename Row> void AddLetterKeys(const Row& row);
    CHebInputWnd* ActiveField() const;
    // Posts a key press with `text` to the active field; nothing when there is none.
    void PostKey(int qtKey, const QString& text);
    void OnEnter();

    QPointer<CHebInputWnd>* activeSlot_;
    struct LetterKey {
        HebKeyButton* button;
        QString tip;
    };
    std::vector<LetterKey> letterKeys_;
    QCheckBox* showTooltipsBox_ = nullptr;
    bool showTooltips_ = true;
};

} // namespace tavlon::gui
