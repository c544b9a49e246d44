#pragma once
// "Year Verse": a Gregorian date whose Hebrew year, read as a global verse number (0 at the
// first verse of Genesis), opens the book viewer at that verse, marked. While the date is typed
// the dialog shows the Hebrew date and the verse it leads to.

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;

namespace tavlon::gui {

class CConcordance;
class TavlonButton;
struct WindowContext;

class YearVerseDlg : public QDialog {
    Q_OBJECT
public:
    // The fields start at today's local date. verseCount is the number of verses of the text,
    // which decides whether a year has its verse; 0 when not known (the note then gives the
    // Hebrew date alone, and only a bad date keeps the dialog open).
    explicit YearVerseDlg(QWidget* parent = nullptr, std::uint32_t verseCount = 0);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }

    QLineEdit* YearField() const { return yearField_; }
    QLineEdit* MonthField() const { return monthField_; }
    QLineEdit* DayField() const { return dayField_; }
    TavlonButton* FindButton() const { return find_; }
    TavlonButton* CancelButton() const { return cancel_; }
    // The Hebrew date of the fields and the verse it gives, as typed.
    QLabel* NoteLabel() const { return note_; }

    // "Year Verse": asks for the date, then FindVerse; nullptr when cancelled or nothing opened.
    static CConcordance* Run(const WindowContext& context, QWidget* parent);

    // Opens the viewer at the verse of the date's Hebrew year and marks it. A date that does not
    // exist says "Bad date value", a year past the last verse "No such verse." with the year;
    // both open nothing and return nullptr.
    static CConcordance* FindVerse(const WindowContext& context, int year, int month, int day,
                                   QWidget* messageParent);

public slots:
    // Takes the three fields when each holds an integer and they name a date (and, with a
    // known verse count, a verse); otherwise says why and selects the field to retype.
    void accept() override;

private:
    void ShowNote();

    std::uint32_t verseCount_;
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
    QLineEdit* yearField_;
    QLineEdit* monthField_;
    QLineEdit* dayField_;
    QLabel* note_;
    TavlonButton* find_;
    TavlonButton* cancel_;
};

} // namespace tavlon::gui
