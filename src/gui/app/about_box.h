#pragma once
// "About Tavlon": the About picture on the left, the product's name, version, sources of its
// texts and rights on the right, and an OK button.

#include <QDialog>

class QLabel;

namespace tavlon::gui {

class TavlonButton;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // The rich text of the box; it begins with the product name in bold and a line break.
    static QString AboutText();

    QLabel* TextLabel() const { return text_; }
    TavlonButton* OkButton() const { return ok_; }

private:
    QLabel* text_ = nullptr;
    TavlonButton* ok_ = nullptr;
};

} // namespace tavlon::gui
