#pragma once
// The book viewer's navigation row: Back and Forward through the places visited, pickers of the
// book and the chapter, and a box that takes a typed place ("Exod 20:3", "שמות כ ג", a book
// number), with the reason beside it when the place cannot be found. It only reports what the
// reader asks for; the viewer moves and then shows where it is.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tavlon::gui {

class BookNavBar : public QWidget {
    Q_OBJECT
public:
    explicit BookNavBar(QWidget* parent = nullptr);

    // Shows the place: book (0-based) with its chapters, the chapter, and what Back and Forward
    // can do. Sends no signal.
    void ShowPlace(int book, int chapterCount, int chapter, bool canGoBack, bool canGoForward);
    // A sentence under the box saying why the typed place was not found; empty clears it.
    void ShowError(const QString& message);

    QLineEdit* ReferenceBox() const { return reference_; }
    QComboBox* BookPicker() const { return books_; }
    QComboBox* ChapterPicker() const { return chapters_; }
    QToolButton* BackButton() const { return back_; }
    QToolButton* ForwardButton() const { return forward_; }
    QLabel* ErrorLabel() const { return error_; }

signals:
    void BookChosen(int book);
    void ChapterChosen(int chapter); // 1-based
    void ReferenceEntered(const QString& text);
    void BackClicked();
    void ForwardClicked();

private:
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QComboBox* books_ = nullptr;
    QComboBox* chapters_ = nullptr;
    QLineEdit* reference_ = nullptr;
    QLabel* error_ = nullptr;
};

} // namespace tavlon::gui
