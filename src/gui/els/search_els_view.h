#pragma once
// CSearchELSView: the window in which the user runs an ELS search over the Hebrew text. Words
// are typed into the Hebrew field and collected in the word list; "Begin Search" runs them on
// the window's own engine, whose progress the window reads on a timer and whose results it
// lists as they arrive. A double click on a result opens its code matrix; the window's File
// menu saves and loads the word list and exports the results.
//
// The same window searches a text the user imported (CSearchELSImpView): then it shows the
// text's title, takes words in the text's own letters, searches the whole text only and has no
// Calendar or Number buttons.

#include "gui/app/command_target.h"
#include "gui/base/report_file.h"
#include "gui/import/select_imported_file_dlg.h"

#include "base/log_font.h"
#include "corpus/text_index.h"
#include "els/els_result.h"
#include "els/result_row.h"
#include "els/search_options.h"
#include "els/search_progress.h"
#include "significance/significance_run.h"

#include <QFont>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;

namespace tavlon {
class CWordSearch;
class ProgramFiles;
} // namespace tavlon

namespace tavlon::gui {

class CCalendarDlg;
class CChildFrame;
class CNumberDlg;
class CHebInputWnd;
class CPercentBar;
class CReportList;
class CSearchAnimation;
class CTavlonButton;
class CWordList;
class ElsSearchBridge;

class CSearchELSView : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 200;
    static constexpr int kLoopFirstFrame = 5;
    static constexpr int kLoopLastFrame = 24;

    // Reads the program's files and shared ELS settings from the running CTavlonApp.
    explicit CSearchELSView(CChildFrame& frame, QWidget* parent = nullptr);
    // Cancels a running search and waits for its worker, so nothing reaches a destroyed view.
    ~CSearchELSView() override;

    // The window's commands: Add, Remove, Begin Search and Cancel Search, as their buttons.
    void AddWord();
    void RemoveWord();
    void BeginSearch();
    void CancelSearch();
    // "Options...", "Calendar..." and "Number...": their dialogs, modal.
    void OpenOptions();
    void MakeWordFromDate();
    void MakeWordFromNumber();
    // A click on a column header: ascending by arrival, proximity, line length or signed skip.
    void SortByColumn(int column);
    // A double click on a result list row.
    void OpenResult(int row);
    // "Significance...": asks how to test the listed search, then tests it in a dialog of its own.
    void OpenSignificance();

    bool IsCommandEnabled(int commandId) const override;
    void OnCommand(int commandId) override;

    // What the window shows, for its owner and tests.
    ElsSearchPhase Phase() const { return phase_; }
    QString StatusText() const;
    const std::vector<ElsResult>& Results() const { return results_; }
    SearchOptions& Options() { return options_; }
    CWordList* WordList() const { return wordList_; }
    CHebInputWnd* Input() const { return input_; }
    CReportList* ResultList() const { return resultList_; }
    CSearchAnimation* Animation() const { return animation_; }
    CTavlonButton* BeginButton() const { return begin_; }
    CTavlonButton* CancelButton() const { return cancel_; }
    CTavlonButton* SignificanceButton() const { return significance_; }
    // The search whose results are listed, as the significance test runs it.
    const std::optional<SignificanceQuery>& ListedSearch() const { return listedSearch_; }
    CTavlonButton* AddButton() const { return add_; }
    CPercentBar* ProgressBar() const { return bar_; }
    CChildFrame& Frame() const { return frame_; }
    // The range the listed results were searched in: clicks in their matrix stay inside it.
    std::uint32_t ClickFirst() const { return clickFirst_; }
    std::uint32_t ClickLast() const { return clickLast_; }
    // The engine of the window (for tests that look at a running search).
    CWordSearch& Engine() const { return *engine_; }
    // The imported text searched; nothing for the Hebrew text.
    const std::optional<ImportedChoice>& Imported() const { return imported_; }
    // The imported text's title field; nullptr for the Hebrew text.
    QLineEdit* TitleField() const { return title_; }
    // The word as this window draws it: reversed for a right-to-left text.
    QString ShownWord(std::string_view readingOrder) const;

    // Opens the written report in the desktop's viewer; false when nothing could. Tests put
    // their own here so that no viewer starts.
    ReportOpener openReport;
    // Asks for a file to save (save) or load; empty when cancelled. Tests put their own here.
    std::function<QString(bool save)> chooseFile;

signals:
    // A search has ended and its results are listed (code: the engine's completion code).
    void searchFinished(int code);

protected:
    // The window over an imported text, or over the Hebrew text when imported is empty.
    CSearchELSView(CChildFrame& frame, std::optional<ImportedChoice> imported, QWidget* parent);

    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void SetupImportedInput();
    void WriteTextIntoDocument();
    // The engine's parameters for the text searched; false with the message shown.
    bool SetSearchParameters(std::size_t wordCount);
    // The face name that saved words carry: the language's font, or the Hebrew font.
    std::string WordsFaceName() const;
    void BuildLayout();
    void OnTimer();
    void OnResultsPending();
    void OnWordsScanned();
    void OnSearchDone(int code);
    void DrainResults();
    void ShowIdle(const char* status);
    void KeepListedSearch();
    void SetCurrentWord(int index);
    void PutWord(const std::optional<std::string>& readingOrder);
    void SaveSearchWords();
    void LoadSearchWords();
    void ExportResults();
    QString ChooseFileWithDialog(bool save);

    CChildFrame& frame_;
    const ProgramFiles* files_ = nullptr;
    const std::optional<ImportedChoice> imported_;

    QLineEdit* title_ = nullptr;
    CWordList* wordList_ = nullptr;
    CHebInputWnd* input_ = nullptr;
    CTavlonButton* add_ = nullptr;
    CTavlonButton* remove_ = nullptr;
    CTavlonButton* optionsButton_ = nullptr;
    CTavlonButton* calendar_ = nullptr;
    CTavlonButton* number_ = nullptr;
    CTavlonButton* begin_ = nullptr;
    CTavlonButton* cancel_ = nullptr;
    CTavlonButton* significance_ = nullptr;
    QLineEdit* currentWord_ = nullptr;
    QLineEdit* prescan_ = nullptr;
    QLabel* status_ = nullptr;
    CPercentBar* bar_ = nullptr;
    CReportList* resultList_ = nullptr;
    CSearchAnimation* animation_ = nullptr;

    SearchOptions options_;
    VerseIndex locationIndex_;       // the Hebrew text's verses
    LineIndex lineIndex_;            // an imported text's lines
    std::vector<ElsResult> results_; // in arrival order
    std::vector<ElsResultRow> rows_; // the list's texts and sort record of each result
    ElsSearchPhase phase_ = ElsSearchPhase::kIdle;
    QTimer timer_;
    int shownPercent_ = 0;
    int shownWord_ = -1;
    int prescanValue_ = 0;
    std::uint32_t clickFirst_ = 0; // the range the results were searched in
    std::uint32_t clickLast_ = 0;
    std::optional<SignificanceQuery> listedSearch_;
    LogFont logFont_;
    QFont font_;
    bool closing_ = false;
    bool shownOnce_ = false;
    // Kept, so that they open again with the values last given.
    CCalendarDlg* calendarDlg_ = nullptr;
    CNumberDlg* numberDlg_ = nullptr;

    // The engine goes before its client: its destructor waits for the worker.
    std::unique_ptr<ElsSearchBridge> bridge_;
    std::unique_ptr<CWordSearch> engine_;
};

// The view factory of the "ELS Search" template.
QWidget* CreateSearchELSView(CChildFrame& frame);

} // namespace tavlon::gui
