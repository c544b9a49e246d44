#pragma once
// The ELS Search Options dialog of a search window: window size, negative skips, the search
// range, minimum-skip mode, and the per-word list from which the Search Range dialog edits one
// word's skips and colour. Made for each opening on the window's options and word list.

#include "corpus/book_tables.h"
#include "els/search_options.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tavlon::gui {

class ReportList;
class TavlonButton;
class WordListBox;

class ElsOptionsDlg : public QDialog {
    Q_OBJECT
public:
    // Edits `options` for the words of `wordList`. The words' SearchWord records are edited in
    // place by the Search Range dialog and stay edited even when this dialog is cancelled.
    // `ranges` are the corpus ranges that the range combo offers.
    ElsOptionsDlg(SearchOptions& options, WordListBox& wordList,
                  const std::vector<CorpusRange>& ranges, QWidget* parent = nullptr);

    // Opens the Search Range dialog for one word (what a double click on its row does) and
    // writes an accepted result into that word's settings at once.
    void EditWord(int row);

    QCheckBox* NegativeSkipsBox() const { return negativeSkips_; }
    QCheckBox* CyclicBox() const { return cyclic_; }
    QLineEdit* WidthField() const { return width_; }
    QLineEdit* HeightField() const { return height_; }
    QComboBox* RangeBox() const { return range_; }
    QCheckBox* MinSkipBox() const { return minSkip_; }
    ReportList* WordRows() const { return words_; }
    TavlonButton* OkButton() const { return ok_; }
    TavlonButton* CancelButton() const { return cancel_; }

public slots:
    // Applies the controls to the options; a width or height that is not an integer keeps the
    // dialog open with the usual message.
    void accept() override;

private:
    void ShowControls();
    void FillWordRows();
    QString ShownWord(int row) const;

    SearchOptions& options_;
    WordListBox& wordList_;
    const std::vector<CorpusRange> ranges_; // a copy: the caller may pass a temporary

    QCheckBox* negativeSkips_;
    QCheckBox* cyclic_;
    QLineEdit* width_;
    QLineEdit* height_;
    QComboBox* range_;
    QCheckBox* minSkip_;
    ReportList* words_;
    TavlonButton* ok_;
    TavlonButton* cancel_;
};

} // namespace tavlon::gui
