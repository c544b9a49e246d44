#pragma once
// The Search Range dialog: one search word's first and last skip and its colour in the code
// matrix. Opened from the per-word list of the ELS Search Options dialog.

#include "els/search_word.h"

#include <QDialog>

class QLineEdit;

namespace tavlon::gui {

class CColourCombo;
class CTavlonButton;

class CSearchRangeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWordPixelHeight = 18;

    // word: the settings shown; shownWord: the word as the per-word list draws it (ready to
    // draw); wordFont: the search window's word font, drawn here 18 pixels high.
    CSearchRangeDlg(const SearchWord& word, const QString& shownWord, const QFont& wordFont,
                    QWidget* parent = nullptr);

    // The word's settings: those it opened with, with the edits of an accepted dialog.
    const SearchWord& Word() const { return word_; }

    QLineEdit* WordField() const { return wordField_; }
    QLineEdit* FirstSkipField() const { return firstSkip_; }
    QLineEdit* LastSkipField() const { return lastSkip_; }
    CColourCombo* ColourBox() const { return colour_; }
    CTavlonButton* OkButton() const { return ok_; }
    CTavlonButton* CancelButton() const { return cancel_; }

public slots:
    void accept() override;

private:
    SearchWord word_;
    QLineEdit* wordField_;
    QLineEdit* firstSkip_;
    QLineEdit* lastSkip_;
    CColourCombo* colour_;
    CTavlonButton* ok_;
    CTavlonButton* cancel_;
};

} // namespace tavlon::gui
