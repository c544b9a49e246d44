#pragma once
// "Calendar Conversions": a Gregorian date made into a Hebrew word to search, either the Hebrew
// date written in letters or the Hebrew name of its weekday. The search window keeps one for
// its life, so the dialog opens with the date and choice last accepted.

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;
class QRadioButton;

namespace tavlon::gui {

class TavlonButton;

class CalendarDlg : public QDialog {
    Q_OBJECT
public:
    enum Conversion { kConvertDate = 0, kConvertDayOfWeek = 1 };

    explicit CalendarDlg(QWidget* parent = nullptr);

    // Runs the dialog modally. On OK returns the Hebrew date in words or the weekday's name, in
    // reading order (Windows-1255 bytes); nothing on Cancel. A date that does not exist shows
    // "Bad date value" and returns nothing; the dialog keeps what was entered.
    std::optional<std::string> AskWord();

    int Day() const { return day_; }
    int Month() const { return month_; }
    int Year() const { return year_; }
    Conversion Choice() const { return conversion_; }

    QLineEdit* DayField() const { return dayField_; }
    QLineEdit* MonthField() const { return monthField_; }
    QLineEdit* YearField() const { return yearField_; }
    QRadioButton* DateButton() const { return dateButton_; }
    QRadioButton* WeekdayButton() const { return weekdayButton_; }
    TavlonButton* OkButton() const { return ok_; }
    TavlonButton* CancelButton() const { return cancel_; }

public slots:
    void accept() override;

private:
    void ShowValues();

    int day_ = 0;
    int month_ = 0;
    int year_ = 0;
    Conversion conversion_ = kConvertDate;
    QLineEdit* dayField_;
    QLineEdit* monthField_;
    QLineEdit* yearField_;
    QRadioButton* dateButton_;
    QRadioButton* weekdayButton_;
    TavlonButton* ok_;
    TavlonButton* cancel_;
};

} // namespace tavlon::gui
