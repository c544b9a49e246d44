#pragma once
// CGematriaView: the window in which the user types a Hebrew word and sees its value by one of
// the gematria methods (or types a value), then searches the Hebrew text for every word or
// verse of that value. The search runs on the window's own engine; its finds are listed as they
// arrive, can be sorted and exported, and a double click opens a find in the book viewer.

#include "gui/frame/command_target.h"

#include "base/list_order.h"
#include "base/search_session.h"
#include "corpus/text_index.h"
#include "gematria/gematria_find.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tavlon {
class CGematriaSearch;
class ProgramFiles;
} // namespace tavlon

namespace tavlon::gui {

class CChildFrame;
class CHebInputWnd;
class PercentBar;
class ReportList;
class TavlonButton;
class GematriaRelay;

class CGematriaView : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 200;

    // Reads the program's files from the frame's window context.
    explicit CGematriaView(CChildFrame& frame, QWidget* parent = nullptr);
    // Cancels a running search and waits for its worker, so nothing reaches a destroyed view.
    ~CGematriaView() override;

    // The window's controls as commands, for its owner and tests.
    void SelectMethod(int displayIndex);
    void SelectUnit(GematriaUnit unit);
    void BeginSearch();
    void CancelSearch();
    // A click on a column header: 0 by text position, 1 by the found text.
    void SortByColumn(int column);
    // A double click on a row: the book viewer at the find.
    void OpenFind(int row);

    bool IsCommandEnabled(int commandId) const override;
    void OnCommand(int commandId) override;

    bool Searching() const { return session_.Running(); }
    const SearchSession& Session() const { return session_; }
    int MethodIndex() const { return methodIndex_; }
    // The value field's number (0 when empty).
    int Value() const;
    // The finds in arrival order; rows of the list carry their index here.
    const std::vector<GematriaFind>& Finds() const { return finds_; }
    CHebInputWnd* Input() const { return input_; }
    QLineEdit* ValueField() const { return value_; }
    // The word's value by every method, one row per method in the buttons' order (column 0 the
    // method, column 1 the value); the chosen method's row is selected.
    QTableWidget* ValueTable() const { return valueTable_; }
    ReportList* ResultList() const { return resultList_; }
    QLabel* CountLabel() const { return count_; }
    TavlonButton* BeginButton() const { return begin_; }
    TavlonButton* CancelButton() const { return cancel_; }
    PercentBar* ProgressBar() const { return bar_; }
    CChildFrame& Frame() const { return frame_; }
    CGematriaSearch& Engine() const { return *engine_; }

    // Opens the written report; tests put their own here so that no viewer starts.
    std::function<bool(const QUrl&)> openReport;
    // Asks where "Save Results As..." writes; tests put their own here.
    std::function<QString()> chooseResultsFile;

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // A search has ended and its finds are listed (code: the engine's completion code).
    void searchFinished(int code);

private:
    void BuildControls();
    void BuildLayout();
    void ShowWordValue();
    void ShowValueRow();
    void OnValueEdited();
    void OnTimer();
    void ShowSession();
    void DrainFinds();
    void OnSearchDone(int code);
    void ExportResults();
    bool SaveResultsAs();
    std::vector<GematriaRow> ShownRows() const;

    CChildFrame& frame_;
    const ProgramFiles* files_ = nullptr;

    CHebInputWnd* input_ = nullptr;
    QLineEdit* value_ = nullptr;
    std::array<QRadioButton*, 7> methods_{};
    QTableWidget* valueTable_ = nullptr;
    QRadioButton* words_ = nullptr;
    QRadioButton* verses_ = nullptr;
    TavlonButton* begin_ = nullptr;
    TavlonButton* cancel_ = nullptr;
    PercentBar* bar_ = nullptr;
    ReportList* resultList_ = nullptr;
    QLabel* count_ = nullptr; // how many finds are listed
    ListOrder order_;

    VerseIndex locationIndex_;
    std::vector<GematriaFind> finds_; // in arrival order
    std::vector<GematriaRow> rows_;   // the list's texts of each find
    int methodIndex_ = 0;
    SearchSession session_;
    bool closing_ = false;
    bool shownOnce_ = false;
    QTimer timer_;

    // The engine goes before its client: its destructor waits for the worker.
    std::unique_ptr<GematriaRelay> relay_;
    std::unique_ptr<CGematriaSearch> engine_;
};

// The view factory of the "Gematria" template.
QWidget* CreateGematriaView(CChildFrame& frame);

} // namespace tavlon::gui
