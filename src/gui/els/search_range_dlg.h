#pragma once
// The Search Range dialog: one search word's first and last skip and its colour in the code
// matrix. Opened from the per-word list of the ELS Search Options dialog.

#include "els/search_word.h"

#include <QDialog>

class QLineEdit;

namespace tavlon::gui {

class ColourCombo;
class TavlonButton;

class SearchRangeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWordPixelHeight = 18;

    // word: the settings shown; shownWord: the word as the per-word list draws it (ready to
    // draw); wordFont: the search window's word font, drawn here 18 pixels high.
    SearchRangeDlg(const SearchWord& word, const QString& shownWord, const QFont& wordFont,
                   QWidget* parent = nullptr);

    // The word's settings: those it opened with, with the edits of an accepted dialog.
    const SearchWord& Word() const { return word_; }

    QLineEdit* WordField() const { return wordField_; }
    QLineEdit* FirstSkipField() const { return firstSkip_; }
    QLineEdit* LastSkipField() const { return lastSkip_; }
    ColourCombo* ColourBox() const { return colour_; }
    TavlonButton* OkButton() const { return ok_; }
    TavlonButton* CancelButton() const { return cancel_; }

public slots:
    void accept() override;

private:
    SearchWord word_;
    QLineEdit* wordField_;
    QLineEdit* firstSkip_;
    QLineEdit* lastSkip_;
    ColourCombo* colour_;
    TavlonButton* ok_;
    TavlonButton* cancel_;
};

} // namespace tavlon::gui
