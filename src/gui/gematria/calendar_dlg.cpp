/*
 * A date is read from three digit fields, and every edit previews the Hebrew summary and the
 * resulting word through ShowPreview. The stored members year_, month_, day_ and conversion_
 * change only in accept(), and only for a date GregorianToSerial accepts (a serial of 0 marks a
 * date that does not exist). ShowValues writes those members back into the fields. AskWord calls
 * it before exec, so each run starts from the last accepted values and edits from a cancelled run
 * are dropped.
 */
#include "gui/gematria/calendar_dlg.h"

#include "gematria/hebrew_calendar.h"
#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"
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

// The field is returned without a parent; the layout it is added to reparents it to the dialog,
// while the validator is owned by owner from the start.
QLineEdit* DigitsField(QObject* owner) {
    auto* field = new QLineEdit;
    // Digits only, as typed; the length keeps every value inside an int.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), owner));
    field->setMaximumWidth(70);
    return field;
}

// The word of a date that GregorianToSerial takes.
std::string CalendarWord(int year, int month, int day, CalendarDlg::Conversion conversion) {
    // The weekday choice never goes through the Hebrew calendar; the date choice turns the
    // Gregorian date into a serial day number, that into a Hebrew date, and that into its text.
    if (conversion == CalendarDlg::kConvertDayOfWeek)
        return WeekdayText(year, month, day);
    return HebrewDateText(SerialToHebrew(GregorianToSerial(year, month, day)));
}

} // namespace

void SelectBadDateField(int year, int month, int day, QLineEdit* yearField, QLineEdit* monthField,
                        QLineEdit* dayField) {
    // The year field is the fallback, so kNone and kYear both select the year; only kMonth and
    // kDay move the selection.
    QLineEdit* field = yearField;
    switch (BadDateField(year, month, day)) {
    case DateField::kMonth:
        field = monthField;
        break;
    case DateField::kDay:
        field = dayField;
        break;
    case DateField::kNone:
    case DateField::kYear:
        break;
    }
    // Focus first, then select the whole text, so whatever is typed next replaces the refused
    // value.
    field->setFocus();
    field->selectAll();
}

CalendarDlg::CalendarDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Calendar Conversions");

    // Year, month, day: the order of the Year Verse dialog.
    yearField_ = DigitsField(this);
    monthField_ = DigitsField(this);
    dayField_ = DigitsField(this);
    auto* date = new QGridLayout;
    date->addWidget(new QLabel("Year"), 0, 0);
    date->addWidget(yearField_, 1, 0);
    date->addWidget(new QLabel("Month"), 0, 1);
    date->addWidget(monthField_, 1, 1);
    date->addWidget(new QLabel("Day"), 0, 2);
    date->addWidget(dayField_, 1, 2);

    dateButton_ = new QRadioButton("Convert Date");
    weekdayButton_ = new QRadioButton("Convert Day of Week");
    auto* choice = new QGroupBox;
    auto* choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(dateButton_);
    choiceLayout->addWidget(weekdayButton_);

    summary_ = new QLabel;
    summary_->setObjectName("hebrewDateSummary");
    word_ = new QLabel;
    word_->setObjectName("calendarWord");
    word_->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    LogFont hebrew;
    hebrew.SetFaceName(kHebrewFaceName);
    hebrew.lfCharSet = kHebrewCharSet;
    word_->setFont(FontFromLogFont(hebrew));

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
    layout->addWidget(summary_);
    layout->addWidget(word_);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &CalendarDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CalendarDlg::reject);
    // Only dateButton_ is connected: the two radio buttons share a parent and are exclusive, so
    // any change of choice toggles dateButton_ too.
    for (QLineEdit* field : {yearField_, monthField_, dayField_})
        connect(field, &QLineEdit::textChanged, this, &CalendarDlg::ShowPreview);
    connect(dateButton_, &QRadioButton::toggled, this, &CalendarDlg::ShowPreview);
    // Fills the fields from the zero-initialised members and shows the first preview.
    ShowValues();
}

void CalendarDlg::ShowValues() {
    // Each setText that changes a field already refreshes the preview through textChanged; the
    // explicit call at the end covers fields and buttons that did not change.
    dayField_->setText(QString::number(day_));
    monthField_->setText(QString::number(month_));
    yearField_->setText(QString::number(year_));
    dateButton_->setChecked(conversion_ == kConvertDate);
    weekdayButton_->setChecked(conversion_ == kConvertDayOfWeek);
    ShowPreview();
}

void CalendarDlg::ShowPreview() {
    bool yearOk = false, monthOk = false, dayOk = false;
    // An empty field, or one holding only spaces, gives ok = false here; for example, clearing the
    // day field blanks both labels.
    const int year = yearField_->text().trimmed().toInt(&yearOk);
    const int month = monthField_->text().trimmed().toInt(&monthOk);
    const int day = dayField_->text().trimmed().toInt(&dayOk);
    if (!yearOk || !monthOk || !dayOk) {
        summary_->clear();
        word_->clear();
        return;
    }
    // The summary is set before the existence check, so it is shown for any numeric date.
    summary_->setText(QString::fromStdString(HebrewDateSummary(year, month, day)));
    // The preview follows the buttons as they stand now, not the last accepted conversion_.
    const Conversion conversion = weekdayButton_->isChecked() ? kConvertDayOfWeek : kConvertDate;
    // A serial of 0 means no such date, so the word label is emptied rather than computed from it.
    word_->setText(GregorianToSerial(year, month, day) == 0
                       ? QString()
                       : HebrewReadingText(CalendarWord(year, month, day, conversion)));
}

std::optional<std::string> CalendarDlg::AskWord() {
    // Resets the fields to the stored values, discarding anything typed in a run that was
    // cancelled.
    ShowValues();
    yearField_->setFocus();
    yearField_->selectAll();
    // accept() stores the members before closing, so after Accepted they hold the date just
    // confirmed.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return CalendarWord(year_, month_, day_, conversion_);
}

void CalendarDlg::accept() {
    // The values are read into locals so that a refused OK leaves the last accepted values
    // untouched.
    int year = year_, month = month_, day = day_;
    if (!ReadIntegerFields(this, {{yearField_, &year}, {monthField_, &month}, {dayField_, &day}}))
        return;
    // The fields parsed but name no real date: the message is shown and the blamed field is
    // selected, and the dialog stays open.
    if (GregorianToSerial(year, month, day) == 0) {
        ShowMessage(this, kBadDateMessage);
        SelectBadDateField(year, month, day, yearField_, monthField_, dayField_);
        return;
    }
    year_ = year;
    month_ = month;
    day_ = day;
    conversion_ = weekdayButton_->isChecked() ? kConvertDayOfWeek : kConvertDate;
    // The dialog closes only here, after the members are stored.
    QDialog::accept();
}

} // namespace tavlon::gui
