#pragma once
// CTextSearch: the concordance window. The user builds a list of English terms and a list of
// Hebrew terms; a search finds every place where all terms of a language stand within the
// language's distance of each other, one worker per language with terms, and lists each verse
// once with its number of hits and its text, the hits marked; a side list counts the verses
// per book. Rows can be sorted and exported, and a double click opens the place in the book
// viewer with every term highlighted.

#include "gui/frame/command_target.h"

#include "base/list_order.h"
#include "base/search_session.h"
#include "corpus/letter_file.h"
#include "corpus/text_index.h"
#include "text_search/concordance_row.h"
#include "text_search/concordance_search.h"
#include "text_search/verse_rows.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace tavlon {
class ConcordanceSearch;
class ProgramFiles;
} // namespace tavlon

namespace tavlon::gui {

class CChildFrame;
class CHebInputWnd;
class PercentBar;
class ReportList;
class TavlonButton;
class ConcordanceRelay;
class TermList;
class TextSearchOptionsDlg;
class VerseResultList;

class CTextSearch : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 200;

    // Reads the program's files from the frame's window context.
    explicit CTextSearch(CChildFrame& frame, QWidget* parent = nullptr);
    // Cancels a running search and waits for its workers, so nothing reaches a destroyed view.
    ~CTextSearch() override;

    // The window's buttons as commands, for its owner and tests.
    void AddEnglishTerm();
    void AddHebrewTerm();
    void RemoveEnglishTerm();
    void RemoveHebrewTerm();
    // The "Options..." buttons: the English one sets the English distance and match case, the
    // Hebrew one the Hebrew distance.
    void EnglishOptions();
    void HebrewOptions();
    void Search();
    void CancelSearch();
    // A click on a column header: 0 by location, 1 by language (English first), 2 by hits.
    void SortByColumn(int column);
    // A double click on a row: the book viewer at the place, every term highlighted.
    void OpenRow(int row);
    // A click on a book of the side list: the first row of that book, as the list is ordered,
    // selected and scrolled into view. False when no row is of that book.
    bool JumpToBook(int book);

    bool IsCommandEnabled(int commandId) const override;
    void OnCommand(int commandId) override;

    bool Searching() const { return session_.Running(); }
    const SearchSession& Session() const { return session_; }
    std::uint32_t EnglishDistance() const { return englishDistance_; }
    std::uint32_t HebrewDistance() const { return hebrewDistance_; }
    bool MatchCase() const { return matchCase_; }
    // The rows (one per verse and language) in arrival order; rows of the list carry their
    // index here, and the verse texts stand at the same index.
    const std::vector<ConcordanceRow>& Rows() const { return verseRows_.Rows(); }
    const std::vector<VerseInContext>& Verses() const { return verses_; }
    TermList* EnglishTerms() const { return englishTerms_; }
    TermList* HebrewTerms() const { return hebrewTerms_; }
    QLineEdit* EnglishField() const { return englishText_; }
    CHebInputWnd* HebrewField() const { return hebrewInput_; }
    VerseResultList* ResultList() const { return resultList_; }
    QTreeWidget* BookList() const { return books_; }
    QCheckBox* EnglishWholeWords() const { return englishWholeWord_; }
    QCheckBox* HebrewWholeWords() const { return hebrewWholeWord_; }
    QLabel* CountLabel() const { return count_; }
    TavlonButton* SearchButton() const { return search_; }
    TavlonButton* CancelButton() const { return cancel_; }
    PercentBar* ProgressBar() const { return bar_; }
    TextSearchOptionsDlg* OptionsDialog() const { return options_; }
    CChildFrame& Frame() const { return frame_; }

    // Opens the written report; tests put their own here so that no viewer starts.
    std::function<bool(const QUrl&)> openReport;
    // Asks where "Save Results As..." writes; tests put their own here.
    std::function<QString()> chooseResultsFile;
    // Runs the options dialog (its exec); tests put their own here.
    std::function<int(TextSearchOptionsDlg&)> runOptions;

signals:
    // Both languages have ended and every row is listed.
    void searchFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildLayout();
    void OnTimer();
    void ShowSession();
    void DrainRows();
    void OnLanguageDone(int language);
    void ShowCount();
    void ShowBooks();
    // The list row that shows record index, -1 when none.
    int ListRowOf(std::size_t index) const;
    void ExportResults();
    bool SaveResultsAs();
    std::vector<ConcordanceRow> ShownRows() const;
    // The lines about the listed search, with the count of rows and the date.
    std::vector<std::string> ReportAbout(std::size_t rows) const;

    CChildFrame& frame_;
    const ProgramFiles* files_ = nullptr;

    TermList* englishTerms_ = nullptr;
    QLineEdit* englishText_ = nullptr;
    TavlonButton* englishAdd_ = nullptr;
    TavlonButton* englishRemove_ = nullptr;
    TavlonButton* englishOptions_ = nullptr;
    QCheckBox* englishWholeWord_ = nullptr;
    TermList* hebrewTerms_ = nullptr;
    CHebInputWnd* hebrewInput_ = nullptr;
    TavlonButton* hebrewAdd_ = nullptr;
    TavlonButton* hebrewRemove_ = nullptr;
    TavlonButton* hebrewOptions_ = nullptr;
    QCheckBox* hebrewWholeWord_ = nullptr;
    VerseResultList* resultList_ = nullptr;
    QTreeWidget* books_ = nullptr; // verses and hits per book
    QLabel* count_ = nullptr;      // how many rows are listed
    ListOrder order_;
    PercentBar* bar_ = nullptr;
    TavlonButton* search_ = nullptr;
    TavlonButton* cancel_ = nullptr;
    TextSearchOptionsDlg* options_ = nullptr;

    std::array<VerseIndex, 2> indexes_; // English (Bible.idx), Hebrew (Tanach.idx)
    std::array<LetterFile, 2> texts_;   // Bible.dat, Tanach.dat: the verses' text
    VerseRows verseRows_{indexes_[kEnglishText], indexes_[kHebrewText]};
    std::vector<VerseInContext> verses_;              // per row, in arrival order
    std::array<std::vector<SearchTerm>, 2> hitTerms_; // the listed search's terms
    ConcordanceQuery listedQuery_;                    // the search whose rows are listed
    std::uint32_t englishDistance_;
    std::uint32_t hebrewDistance_;
    bool matchCase_ = false;
    SearchSession session_;
    bool closing_ = false;
    bool shownOnce_ = false;
    QTimer timer_;

    // The engine goes before its client: its destructor waits for the workers.
    std::unique_ptr<ConcordanceRelay> relay_;
    std::unique_ptr<ConcordanceSearch> engine_;
};

// The view factory of the "Text Search" template.
QWidget* CreateTextSearch(CChildFrame& frame);

} // namespace tavlon::gui
