#pragma once
// CSearchELSView: the window in which the user runs an ELS search. Words are typed into the
// Hebrew field and collected in the word list; "Begin Search" runs them on the window's own
// engine, whose progress the window reads on a timer and whose results it lists as they
// arrive. A double click on a result opens its code matrix; the window's File menu saves and
// loads the word list and exports the results.
//
// What is searched comes from an ElsTextSource (the Hebrew text, or a text the user imported:
// CSearchELSImpView), what the window shows of the search from a SearchSession; the window
// lays out, forwards and draws.

#include "gui/base/report_file.h"
#include "gui/els/search_els_form.h"
#include "gui/frame/command_target.h"
#include "gui/matrix/open_matrix.h"

#include "base/list_order.h"
#include "base/log_font.h"
#include "base/search_session.h"
#include "els/els_result.h"
#include "els/els_text_source.h"
#include "els/result_row.h"
#include "els/search_options.h"
#include "els/search_progress.h"
#include "significance/significance_run.h"

#include <QFont>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;

namespace tavlon {
class CWordSearch;
class ProgramFiles;
} // namespace tavlon

namespace tavlon::gui {

class CalendarDlg;
class CChildFrame;
class NumberDlg;
class CHebInputWnd;
class PercentBar;
class ReportList;
class SearchAnimation;
class TavlonButton;
class WordListBox;
class ElsRelay;

class CSearchELSView : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 200;
    static constexpr int kLoopFirstFrame = 5;
    static constexpr int kLoopLastFrame = 24;

    // The window over the Hebrew text of the program's files.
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
    // A click on a column header: by place in the text, proximity, line length or skips;
    // ascending, or the other way round when the list is already in that column's order.
    void SortByColumn(int column);
    const ListOrder& Order() const { return order_; }
    // A double click on a result list row.
    void OpenResult(int row);
    // "Significance...": asks how to test the listed search, then tests it in a dialog of its own.
    void OpenSignificance();

    bool IsCommandEnabled(int commandId) const override;
    void OnCommand(int commandId) override;

    // What the window shows, for its owner and tests.
    ElsSearchPhase Phase() const { return ElsPhaseOf(session_); }
    const SearchSession& Session() const { return session_; }
    QString StatusText() const;
    const std::vector<ElsResult>& Results() const { return results_; }
    SearchOptions& Options() { return options_; }
    WordListBox* WordList() const { return form_.wordList; }
    CHebInputWnd* Input() const { return form_.input; }
    ReportList* ResultList() const { return form_.resultList; }
    QLabel* CountLabel() const { return form_.count; }
    SearchAnimation* Animation() const { return form_.animation; }
    TavlonButton* BeginButton() const { return form_.begin; }
    TavlonButton* CancelButton() const { return form_.cancel; }
    TavlonButton* SignificanceButton() const { return form_.significance; }
    // The search whose results are listed, as the significance test runs it.
    const std::optional<SignificanceQuery>& ListedSearch() const { return listedSearch_; }
    // The listed search as a matrix's legend describes it.
    const SearchDescription& ListedDescription() const { return listedDescription_; }
    TavlonButton* AddButton() const { return form_.add; }
    PercentBar* ProgressBar() const { return form_.bar; }
    CChildFrame& Frame() const { return frame_; }
    // The range the listed results were searched in: clicks in their matrix stay inside it.
    std::uint32_t ClickFirst() const { return clickFirst_; }
    std::uint32_t ClickLast() const { return clickLast_; }
    // The engine of the window (for tests that look at a running search).
    CWordSearch& Engine() const { return *engine_; }
    // The text searched.
    const ElsTextSource& TextSource() const { return text_; }
    // The imported text searched; nullptr for the Hebrew text.
    const ImportedText* Imported() const { return text_.Imported(); }
    // The imported text's title field; nullptr for the Hebrew text.
    QLineEdit* TitleField() const { return form_.title; }
    // The word as this window draws it: reversed for a right-to-left text.
    QString ShownWord(std::string_view readingOrder) const;

    // Opens the written report in the desktop's viewer; false when nothing could. Tests put
    // their own here so that no viewer starts.
    ReportOpener openReport;
    // Asks for a file to save (save) or load; empty when cancelled. Tests put their own here.
    std::function<QString(bool save)> chooseFile;
    // Asks where "Save Results As..." writes (its suffix names the format); empty when
    // cancelled. Tests put their own here.
    std::function<QString()> chooseResultsFile;
    // "Save Results As...": the listed rows, in the list's order, as CSV, JSON (the fields of
    // tavlon-cli els --json), an HTML page or the RTF report. False when nothing was written;
    // a failure is shown.
    bool SaveResultsAs();

signals:
    // A search has ended and its results are listed (code: the engine's completion code).
    void searchFinished(int code);

protected:
    // The window over text; title: an imported text's title, shown above the lists.
    CSearchELSView(CChildFrame& frame, ElsTextSource text, const QString& title, QWidget* parent);

    void showEvent(QShowEvent* event) override;

private:
    void SetUpControls(const QString& title);
    void OnTimer();
    void OnWordsScanned();
    void OnSearchDone(int code);
    void DrainResults();
    void ShowSession();
    void KeepListedSearch();
    void SetCurrentWord(int index);
    void PutWord(const std::optional<std::string>& readingOrder);
    void SaveSearchWords();
    void LoadSearchWords();
    void ExportResults();
    QString ChooseFileWithDialog(bool save);
    QString ChooseResultsFileWithDialog();
    std::vector<ElsResultRow> ShownRows() const;
    // What a report or result file of rows listed rows says of the listed search.
    std::vector<std::string> ReportAbout(std::size_t rows) const;

    CChildFrame& frame_;
    const ProgramFiles* files_ = nullptr;
    ElsTextSource text_;

    SearchElsForm form_;

    SearchOptions options_;
    SearchSession session_ = ElsSearchSession();
    std::vector<ElsResult> results_; // in arrival order
    std::vector<ElsResultRow> rows_; // the list's texts and sort record of each result
    ListOrder order_;
    QTimer timer_;
    int shownWord_ = -1;
    int prescanValue_ = 0;
    std::uint32_t clickFirst_ = 0; // the range the results were searched in
    std::uint32_t clickLast_ = 0;
    std::optional<SignificanceQuery> listedSearch_;
    SearchDescription listedDescription_;
    // The words of the listed search and what its reports say of it.
    std::vector<SearchWord> listedWords_;
    std::vector<std::string> listedAbout_;
    LogFont logFont_;
    QFont font_;
    bool closing_ = false;
    bool shownOnce_ = false;
    // Kept, so that they open again with the values last given.
    CalendarDlg* calendarDlg_ = nullptr;
    NumberDlg* numberDlg_ = nullptr;

    // The engine goes before its client: its destructor waits for the worker.
    std::unique_ptr<ElsRelay> relay_;
    std::unique_ptr<CWordSearch> engine_;
};

// The view factory of the "ELS Search" template.
QWidget* CreateSearchELSView(CChildFrame& frame);

} // namespace tavlon::gui
