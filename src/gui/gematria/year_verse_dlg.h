#pragma once
// "Year Verse": a Gregorian date whose Hebrew year, read as a global verse number (0 at the
// first verse of Genesis), opens the book viewer at that verse, marked.

#include <QDialog>

class QLineEdit;

namespace tavlon::gui {

class CConcordance;
class TavlonButton;
struct WindowContext;

class YearVerseDlg : public QDialog {
    Q_OBJECT
public:
    // The fields start at today's local date.
    explicit YearVerseDlg(QWidget* parent = nullptr);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }

    QLineEdit* YearField() const { return yearField_; }
    QLineEdit* MonthField() const { return monthField_; }
    QLineEdit* DayField() const { return dayField_; }
    TavlonButton* FindButton() const { return find_; }
    TavlonButton* CancelButton() const { return cancel_; }

    // "Year Verse": asks for the date, then FindVerse; nullptr when cancelled or nothing opened.
    static CConcordance* Run(const WindowContext& context, QWidget* parent);

    // Opens the viewer at the verse of the date's Hebrew year and marks it. A date that does not
    // exist says "Bad date value", a year past the last verse "no such verse"; both open
    // nothing and return nullptr.
    static CConcordance* FindVerse(const WindowContext& context, int year, int month, int day,
                                   QWidget* messageParent);

public slots:
    // Takes the three fields when each holds an integer.
    void accept() override;

private:
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
    QLineEdit* yearField_;
    QLineEdit* monthField_;
    QLineEdit* dayField_;
    TavlonButton* find_;
    TavlonButton* cancel_;
};

} // namespace tavlon::gui
