/*
 * Runs the Year Verse dialog. Three integer fields start at today's date, and each edit recomputes
 * the note from the typed values. accept checks the date, and with a known verse count the verse,
 * before storing it. Run reads the verse count from the program's tables, shows the dialog and
 * hands the accepted date to FindVerse, which works out the verse again and opens the book viewer
 * there. accept and FindVerse both judge the date through YearToVerse.
 */
#include "gui/gematria/year_verse_dlg.h"

#include "gui/base/pictures.h"
#include "gui/frame/window_context.h"
#include "gui/gematria/calendar_dlg.h"

#include "files/program_files.h"
#include "gui/base/integer_fields.h"
#include "gui/base/message_box.h"
#include "gui/book/book_viewer.h"
#include "gui/book/open_book.h"
#include "gui/widgets/tavlon_button.h"

#include "corpus/book_tables.h"
#include "gematria/year_verse.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tavlon::gui {

namespace {

// The pattern also lets the field be empty or hold a lone "-", which toInt rejects. Nine digits at
// most (999999999) stays below the int limit. The validator is owned by the dialog.
QLineEdit* IntegerField(QObject* owner, int value) {
    auto* field = new QLineEdit(QString::number(value));
    // A sign (years before the common era are negative) and digits that keep an int.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,9}"), owner));
    field->setMaximumWidth(80);
    return field;
}

} // namespace

YearVerseDlg::YearVerseDlg(QWidget* parent, std::uint32_t verseCount)
    : QDialog(parent), verseCount_(verseCount) {
    setWindowTitle("Year Verse");
    // The stored date starts as today, so Year(), Month() and Day() give today's date until a date
    // is accepted.
    const QDate today = QDate::currentDate();
    year_ = today.year();
    month_ = today.month();
    day_ = today.day();

    auto* picture = new QLabel;
    // Scaled in device pixels so that the picture stays sharp: 48x80 becomes 96x160 at a ratio of
    // 2.
    picture->setPixmap(AboutPicture(devicePixelRatioF())
                           .scaled(QSize(48, 80) * devicePixelRatioF(), Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation));

    yearField_ = IntegerField(this, year_);
    monthField_ = IntegerField(this, month_);
    dayField_ = IntegerField(this, day_);
    auto* date = new QGridLayout;
    date->addWidget(new QLabel("Year"), 0, 0);
    date->addWidget(yearField_, 1, 0);
    date->addWidget(new QLabel("Month"), 0, 1);
    date->addWidget(monthField_, 1, 1);
    date->addWidget(new QLabel("Day"), 0, 2);
    date->addWidget(dayField_, 1, 2);
    date->setRowStretch(2, 1); // the fields stay under their names beside the taller picture

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(date);

    find_ = new TavlonButton("Find Verse");
    find_->setDefault(true);
    cancel_ = new TavlonButton("Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(find_);

    note_ = new QLabel;
    note_->setObjectName("yearVerseNote");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note_);
    layout->addLayout(buttons);

    connect(find_, &QPushButton::clicked, this, &YearVerseDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &YearVerseDlg::reject);
    // The note follows every keystroke in any of the three fields.
    for (QLineEdit* field : {yearField_, monthField_, dayField_})
        connect(field, &QLineEdit::textChanged, this, &YearVerseDlg::ShowNote);
    // Fills the note for today's date before the first edit.
    ShowNote();
    yearField_->setFocus();
}

void YearVerseDlg::ShowNote() {
    bool yearOk = false, monthOk = false, dayOk = false;
    const int year = yearField_->text().trimmed().toInt(&yearOk);
    const int month = monthField_->text().trimmed().toInt(&monthOk);
    const int day = dayField_->text().trimmed().toInt(&dayOk);
    // An empty field or a lone "-" clears the note instead of leaving a result for older text.
    if (!yearOk || !monthOk || !dayOk) {
        note_->clear();
        return;
    }
    // With no verse count the note can only give the Hebrew date.
    note_->setText(QString::fromStdString(
        verseCount_ > 0 ? YearVerseNote(YearToVerse(year, month, day, verseCount_))
                        : HebrewDateSummary(year, month, day)));
}

void YearVerseDlg::accept() {
    // Starts from the last stored date. When ReadIntegerFields returns false, the dialog stays
    // open and nothing is stored.
    int year = year_, month = month_, day = day_;
    if (!ReadIntegerFields(this, {{yearField_, &year}, {monthField_, &month}, {dayField_, &day}}))
        return;
    const YearVerse answer = YearToVerse(year, month, day, verseCount_);
    if (answer.outcome == YearVerse::kBadDate) {
        ShowMessage(this, kBadDateMessage);
        // All three values go along so that the field to retype can be picked.
        SelectBadDateField(year, month, day, yearField_, monthField_, dayField_);
        return;
    }
    // With a verse count of 0 a year past the text is accepted here. FindVerse then checks it
    // against the tables' own count.
    if (answer.outcome == YearVerse::kNoSuchVerse && verseCount_ > 0) {
        ShowMessage(this, QString::fromStdString(NoSuchVerseMessage(answer)));
        yearField_->setFocus();
        yearField_->selectAll();
        return;
    }
    // The date is stored only after every check passes, so a rejected try or a Cancel leaves the
    // last accepted date.
    year_ = year;
    month_ = month;
    day_ = day;
    QDialog::accept();
}

CConcordance* YearVerseDlg::Run(const WindowContext& context, QWidget* parent) {
    YearVerseDlg dialog(parent,
                        context.files ? context.files->Tables().bookFirstVerse[kBookCount] : 0);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // FindVerse works the verse out again from the date instead of taking it from the dialog.
    return FindVerse(context, dialog.Year(), dialog.Month(), dialog.Day(), parent);
}

CConcordance* YearVerseDlg::FindVerse(const WindowContext& context, int year, int month, int day,
                                      QWidget* messageParent) {
    // Without program files nothing opens and no message is shown.
    if (!context.files)
        return nullptr;
    const std::uint32_t verseCount = context.files->Tables().bookFirstVerse[kBookCount];
    const YearVerse answer = YearToVerse(year, month, day, verseCount);
    switch (answer.outcome) {
    case YearVerse::kBadDate:
        ShowMessage(messageParent, kBadDateMessage);
        return nullptr;
    case YearVerse::kNoSuchVerse:
        // The text ends before the year's verse; saying so beats showing some other verse.
        ShowMessage(messageParent, QString::fromStdString(NoSuchVerseMessage(answer)));
        return nullptr;
    case YearVerse::kVerse:
        break;
    }
    return OpenBookAtVerse(context, static_cast<int>(answer.verse), true);
}

} // namespace tavlon::gui
