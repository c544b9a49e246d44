/*
 * The dialog keeps the confirmed distance and match-case flag apart from its widgets. The
 * constructor builds the field, the check box and OK/Cancel, then ShowConfirmed copies the
 * confirmed values into them. accept commits both values only when the distance parses. Cancel
 * leaves them untouched, so a later ShowConfirmed drops any edits that were never confirmed.
 */
#include "gui/text_search/text_search_options_dlg.h"

#include "gui/base/message_box.h"
#include "gui/widgets/tavlon_button.h"

#include "text_search/concordance_search.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <limits>

namespace tavlon::gui {

TextSearchOptionsDlg::TextSearchOptionsDlg(QWidget* parent)
    : QDialog(parent), distance_(kDefaultTermDistance) {
    setWindowTitle("Text Search Options");
    distanceField_ = new QLineEdit(this);
    // Up to ten digits pass the validator, so an empty field or a value above the 32-bit range
    // (9999999999, say) can still be typed; accept rejects both.
    distanceField_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,10}"), distanceField_));
    distanceField_->setFixedWidth(80);
    matchCaseBox_ = new QCheckBox("Match case in English search", this);
    auto* ok = new TavlonButton("OK", this);
    auto* cancel = new TavlonButton("Cancel", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("All words should be no more than", this), 0, 0);
    layout->addWidget(distanceField_, 0, 1);
    layout->addWidget(new QLabel("characters apart", this), 0, 2);
    layout->addWidget(matchCaseBox_, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 3);
    ShowConfirmed();
}

void TextSearchOptionsDlg::ShowConfirmed() {
    distanceField_->setText(QString::number(distance_));
    matchCaseBox_->setChecked(matchCase_);
}

void TextSearchOptionsDlg::accept() {
    bool ok = false;
    const qulonglong distance = distanceField_->text().toULongLong(&ok);
    // ok is false for an empty field, and 4294967296 fails the range check. Either way the dialog
    // stays open with the text selected for retyping, and nothing is committed.
    if (!ok || distance > std::numeric_limits<std::uint32_t>::max()) {
        ShowMessage(this, "Please enter a positive integer.");
        distanceField_->setFocus();
        distanceField_->selectAll();
        return;
    }
    distance_ = static_cast<std::uint32_t>(distance);
    matchCase_ = matchCaseBox_->isChecked();
    QDialog::accept();
}

} // namespace tavlon::gui
