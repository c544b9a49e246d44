#pragma once
// "Convert number to Gematria": asks for a number from 1 to 10000 and gives its Hebrew numeral,
// so that a number can be searched as an ELS word. The search window keeps one for its life,
// so the dialog opens with the number last entered.

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace tavlon::gui {

class TavlonButton;

class NumberDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinNumber = 1;
    static constexpr int kMaxNumber = 10000;

    explicit NumberDlg(QWidget* parent = nullptr);

    // Runs the dialog modally. On OK returns the Hebrew numeral in reading order (Windows-1255
    // bytes); nothing on Cancel. The dialog shows its own messages.
    std::optional<std::string> AskWord();

    // The number of the last accepted dialog.
    int Number() const { return number_; }

    QLineEdit* NumberField() const { return field_; }
    TavlonButton* OkButton() const { return ok_; }
    TavlonButton* CancelButton() const { return cancel_; }

public slots:
    void accept() override;

private:
    int number_ = kMinNumber;
    QLineEdit* field_;
    TavlonButton* ok_;
    TavlonButton* cancel_;
};

} // namespace tavlon::gui
