#pragma once
// The controls of the ELS search window and how they grow with it: the word list and the
// Hebrew field with their buttons on the left, the result list, the progress group and the
// search buttons on the right, and an imported text's title above. The window owns one, wires
// the controls to its commands and draws its search into them.

class QLabel;
class QLineEdit;
class QWidget;

namespace tavlon::gui {

class CHebInputWnd;
class PercentBar;
class ReportList;
class SearchAnimation;
class TavlonButton;
class WordListBox;

struct SearchElsForm {
    // The controls on window; titleField: the read-only field for an imported text's title;
    // wordsFromDates: the "Calendar..." and "Number..." buttons, which make Hebrew words.
    SearchElsForm(QWidget* window, bool titleField, bool wordsFromDates);

    // Lays the controls out on window: the word list and the result list take the extra
    // height, the result list and the progress group the extra width; the buttons and fields
    // below the word list, and the search buttons, move with the bottom (and right) edge.
    void LayOut(QWidget* window);

    QLineEdit* title = nullptr;
    WordListBox* wordList = nullptr;
    CHebInputWnd* input = nullptr;
    TavlonButton* add = nullptr;
    TavlonButton* remove = nullptr;
    TavlonButton* options = nullptr;
    TavlonButton* calendar = nullptr;
    TavlonButton* number = nullptr;
    TavlonButton* begin = nullptr;
    TavlonButton* cancel = nullptr;
    TavlonButton* significance = nullptr;
    QLineEdit* currentWord = nullptr;
    QLineEdit* prescan = nullptr;
    QLabel* status = nullptr;
    PercentBar* bar = nullptr;
    ReportList* resultList = nullptr;
    QLabel* count = nullptr; // how many results are listed
    SearchAnimation* animation = nullptr;
};

} // namespace tavlon::gui
