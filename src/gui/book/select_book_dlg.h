#pragma once
// "Select Book to View": one of the 39 books, in the order of the text, for "View Book".

#include <QDialog>

class QComboBox;

namespace tavlon::gui {

class CConcordance;
class TavlonButton;
struct WindowContext;

class SelectBookDlg : public QDialog {
    Q_OBJECT
public:
    explicit SelectBookDlg(QWidget* parent = nullptr);

    // "View Book": asks for a book and opens the book viewer at its first verse; nullptr when
    // the dialog was cancelled.
    static CConcordance* ViewBook(const WindowContext& context, QWidget* parent);

    // 0-based; Genesis at first.
    int Book() const;
    QComboBox* BookList() const { return books_; }
    TavlonButton* ViewButton() const { return view_; }

private:
    QComboBox* books_;
    TavlonButton* view_;
    TavlonButton* cancel_;
};

} // namespace tavlon::gui
