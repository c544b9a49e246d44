#pragma once
// "My English - Hebrew Dictionary": the user's own English words with their Hebrew, kept in
// diction.ehd. A modeless tool window used beside the search windows; the application keeps at
// most one. A translation can be sent into the Hebrew field of the search window that was
// active before the dictionary, which then acts as if Enter were pressed there.
//
// The file is read when the window opens and written when it closes, and only when the list
// changed. A file that could not be read whole is left as it is: writing the list back would
// drop what could not be read.

#include "hebrew/dictionary.h"

#include <QDialog>
#include <QMetaType>
#include <QPointer>

#include <filesystem>
#include <vector>

class QLineEdit;

Q_DECLARE_METATYPE(tavlon::DictionaryEntry)

namespace tavlon::gui {

class CHebInputWnd;
class ReportList;
class TavlonButton;

class CDictionaryDlg : public QDialog {
    Q_OBJECT
public:
    // `file` is the dictionary to show and keep; `activeSlot` the application's active Hebrew
    // field, which the window takes on every activation (so the on-screen keyboard types into
    // it) after remembering the field it held as the target of "Send to Window".
    CDictionaryDlg(std::filesystem::path file, QPointer<CHebInputWnd>* activeSlot,
                   QWidget* parent = nullptr);
    ~CDictionaryDlg() override;

    // What went wrong reading the file, for the user; empty when it was read whole or is missing.
    const QString& LoadReport() const { return loadReport_; }

    ReportList* List() const { return list_; }
    QLineEdit* EnglishBox() const { return english_; }
    CHebInputWnd* HebrewField() const { return hebrew_; }
    CHebInputWnd* SendTarget() const;
    // The entries in list order.
    std::vector<DictionaryEntry> Entries() const;

    // "Add Translation" (also Enter): the English box and the Hebrew field become a row at the
    // end, both are emptied. Nothing is checked: empty texts and repeats are added.
    void AddTranslation();
    // "Delete Translation": the current row goes; nothing without one.
    void DeleteTranslation();
    // "Send to Window": the current row's Hebrew, final letters made regular, into the target
    // field, whose owner then takes it as if Enter were pressed there. Nothing without a current
    // row or a target.
    void SendToWindow();
    // Ascending by the column's key, on every click.
    void SortByColumn(int column);
    // Entries an import added to the file while the window is open, so that the close, which
    // writes the list, keeps them. Those whose English is listed already are dropped as a load
    // would drop them.
    void AppendImported(const std::vector<DictionaryEntry>& entries);

    // Writes the list when it changed and the file may be written; false, with the reason shown
    // to the user, when it could not be written.
    bool SaveIfChanged();

public slots:
    // Escape closes the window as the close box does, so the session's changes are kept.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildLayout();
    void Load();
    void AppendRow(const DictionaryEntry& entry);
    void OnActivation();

    std::filesystem::path file_;
    QPointer<CHebInputWnd>* activeSlot_;
    QPointer<CHebInputWnd> sendTarget_;
    ReportList* list_ = nullptr;
    QLineEdit* english_ = nullptr;
    CHebInputWnd* hebrew_ = nullptr;
    TavlonButton* add_ = nullptr;
    TavlonButton* delete_ = nullptr;
    TavlonButton* send_ = nullptr;
    QString loadReport_;
    bool mayWrite_ = true;
    bool changed_ = false;
};

} // namespace tavlon::gui
