/*
 * Builds the number dialog and checks what is typed in it. accept keeps the dialog open, with the
 * field selected, for anything that is not an integer from kMinNumber to kMaxNumber. Only a value
 * that passes replaces number_, which AskWord then turns into a Hebrew numeral.
 */
#include "gui/gematria/number_dlg.h"

#include "gematria/gematria_methods.h"
#include "gui/base/message_box.h"
#include "gui/widgets/tavlon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavlon::gui {

NumberDlg::NumberDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Convert number to Gematria");

    // On a new dialog number_ is kMinNumber, so the field first shows 1.
    field_ = new QLineEdit(QString::number(number_));
    field_->setMaximumWidth(90);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Enter number to convert"));
    row->addWidget(field_);

    ok_ = new TavlonButton("OK");
    ok_->setDefault(true);
    cancel_ = new TavlonButton("Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &NumberDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &NumberDlg::reject);
}

std::optional<std::string> NumberDlg::AskWord() {
    // Opens with the number last accepted; what was typed before a Cancel is not kept.
    field_->setText(QString::number(number_));
    field_->setFocus();
    field_->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // accept only stores values of at least kMinNumber, so the cast to unsigned never sees a
    // negative number.
    return HebrewNumeral(static_cast<unsigned>(number_));
}

void NumberDlg::accept() {
    bool ok = false;
    // Surrounding spaces are dropped, so " 42 " reads as 42, while "4x" or an empty field fails
    // toInt and gets the integer message.
    const int value = field_->text().trimmed().toInt(&ok);
    QString message;
    if (!ok)
        message = "Please enter an integer.";
    else if (value < kMinNumber || value > kMaxNumber)
        message =
            QString("Please enter an integer between %1 and %2.").arg(kMinNumber).arg(kMaxNumber);
    if (!message.isEmpty()) {
        ShowMessage(this, message);
        field_->setFocus();
        field_->selectAll();
        return;
    }
    // number_ changes only here, after both checks pass.
    number_ = value;
    QDialog::accept();
}

} // namespace tavlon::gui
