#include "gui/gematria/calendar_dlg.h"

#include "gematria/hebrew_calendar.h"
#include "gui/base/integer_fields.h"
#include "gui/base/message_box.h"
#include "gui/widgets/tavlon_button.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <optional>

namespace tavlon::gui {

namespace {

QLineEdit* DigitsField(QObject* owner) {
    auto* field = new QLineEdit;
    // Digits only, as typed; the length keeps every value inside an int.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), owner));
    field->setMaximumWidth(70);
    return field;
}

} // namespace

CalendarDlg::CalendarDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Calendar Conversions");

    dayField_ = DigitsField(this);
    monthField_ = DigitsField(this);
    yearField_ = DigitsField(this);
    auto* date = new QGridLayout;
    date->addWidget(new QLabel("Day"), 0, 0);
    date->addWidget(dayField_, 1, 0);
    date->addWidget(new QLabel("Month"), 0, 1);
    date->addWidget(monthField_, 1, 1);
    date->addWidget(new QLabel("Year"), 0, 2);
    date->addWidget(yearField_, 1, 2);

    dateButton_ = new QRadioButton("Convert Date");
    weekdayButton_ = new QRadioButton("Convert Day of Week");
    auto* choice = new QGroupBox;
    auto* choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(dateButton_);
    choiceLayout->addWidget(weekdayButton_);

    ok_ = new TavlonButton("OK");
    ok_->setDefault(true);
    cancel_ = new TavlonButton("Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(date);
    layout->addWidget(choice);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &CalendarDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CalendarDlg::reject);
    ShowValues();
}

void CalendarDlg::ShowValues() {
    dayField_->setText(QString::number(day_));
    monthField_->setText(QString::number(month_));
    yearField_->setText(QString::number(year_));
    dateButton_->setChecked(conversion_ == kConvertDate);
    weekdayButton_->setChecked(conversion_ == kConvertDayOfWeek);
}

std::optional<std::string> CalendarDlg::AskWord() {
    ShowValues();
    dayField_->setFocus();
    dayField_->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const SerialDay serial = GregorianToSerial(year_, month_, day_);
    if (serial == 0) {
        ShowMessage(parentWidget(), kBadDateMessage);
        return std::nullopt;
    }
    if (conversion_ == kConvertDayOfWeek)
        return WeekdayText(year_, month_, day_);
    return HebrewDateText(SerialToHebrew(serial));
}

void CalendarDlg::accept() {
    if (!ReadIntegerFields(this,
                           {{dayField_, &day_}, {monthField_, &month_}, {yearField_, &year_}}))
        return;
    conversion_ = weekdayButton_->isChecked() ? kConvertDayOfWeek : kConvertDate;
    QDialog::accept();
}

} // namespace tavlon::gui
