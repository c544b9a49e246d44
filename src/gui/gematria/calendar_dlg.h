#pragma once
// "Calendar Conversions": a Gregorian date made into a Hebrew word to search, either the Hebrew
// date written in letters or the Hebrew name of its weekday. While the date is typed the dialog
// shows what it is in the Hebrew calendar and the word OK will give, so nothing reaches the
// search window unseen. The search window keeps one for its life, so the dialog opens with the
// date and choice last accepted.

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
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
    // reading order (Windows-1255 bytes); nothing on Cancel. A date that does not exist says
    // "Bad date value" and the dialog stays open with the wrong field selected.
    std::optional<std::string> AskWord();

    int Day() const { return day_; }
    int Month() const { return month_; }
    int Year() const { return year_; }
    Conversion Choice() const { return conversion_; }

    // The fields in the order they are shown: year, month, day.
    QLineEdit* YearField() const { return yearField_; }
    QLineEdit* MonthField() const { return monthField_; }
    QLineEdit* DayField() const { return dayField_; }
    QRadioButton* DateButton() const { return dateButton_; }
    QRadioButton* WeekdayButton() const { return weekdayButton_; }
    TavlonButton* OkButton() const { return ok_; }
    TavlonButton* CancelButton() const { return cancel_; }
    // The date as typed, in the Hebrew calendar with its weekday ("Saturday, 1 Tishri 5784").
    QLabel* SummaryLabel() const { return summary_; }
    // The word OK gives for the fields and the choice as they stand, in Hebrew.
    QLabel* WordLabel() const { return word_; }

public slots:
    void accept() override;

private:
    void ShowValues();
    void ShowPreview();

    int day_ = 0;
    int month_ = 0;
    int year_ = 0;
    Conversion conversion_ = kConvertDate;
    QLineEdit* yearField_;
    QLineEdit* monthField_;
    QLineEdit* dayField_;
    QRadioButton* dateButton_;
    QRadioButton* weekdayButton_;
    QLabel* summary_;
    QLabel* word_;
    TavlonButton* ok_;
    TavlonButton* cancel_;
};

// The field of a date dialog that a refused date is wrong in, selected for retyping.
void SelectBadDateField(int year, int month, int day, QLineEdit* yearField, QLineEdit* monthField,
                        QLineEdit* dayField);

} // namespace tavlon::gui
