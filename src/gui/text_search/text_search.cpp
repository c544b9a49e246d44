/*
 * Runs a concordance search for English and Hebrew terms and lists the verses found. Search builds
 * a ConcordanceQuery from both term lists and their options, then starts the engine. The engine's
 * workers report to a ConcordanceRelay, which queues hits and posts each language's end. DrainRows
 * turns queued hits into rows on this thread, and OnLanguageDone ends the session once every
 * started language has ended. verseRows_ merges hits into one row per verse, and verses_ holds
 * each row's context at the same index. Each list row carries that index as its data, which
 * sorting, opening, book jumps and saving all read.
 */
#include "gui/text_search/text_search.h"

#include "gui/base/batch_relay.h"
#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/base/report_file.h"
#include "gui/base/results_file.h"
#include "gui/book/book_viewer.h"
#include "gui/book/open_book.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/hebrew/active_heb_input.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/hebrew/setup_hebrew_input.h"
#include "gui/text_search/term_list.h"
#include "gui/text_search/text_search_options_dlg.h"
#include "gui/text_search/verse_result_list.h"
#include "gui/widgets/percent_bar.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/session_controls.h"
#include "gui/widgets/tavlon_button.h"

#include "base/log_font.h"
#include "corpus/hebrew_letters.h"
#include "files/program_files.h"
#include "report/report_about.h"
#include "text_search/concordance_search.h"
#include "text_search/text_search_report.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <sstream>

namespace tavlon::gui {

namespace {

// Location, text, hits, verse.
constexpr double kColumnShares[] = {0.17, 0.12, 0.08, 0.6};
// Indexes into kConcordanceColumns, in the order the comment above gives.
constexpr int kHitsColumn = 2;
constexpr int kVerseColumn = 3;

// One hit as a worker reports it, queued until DrainRows takes it.
struct TextArrival {
    TextLanguage language;
    std::uint32_t letterNumber;
};

} // namespace

// The workers' calls, handed to the window without making a worker wait: results in batches,
// each language's end behind its last result.
class ConcordanceRelay : public ConcordanceClient {
public:
    // rowsPending is handed to the batch relay and becomes DrainRows; languageDone becomes
    // OnLanguageDone.
    ConcordanceRelay(QObject* receiver, std::function<void()> rowsPending,
                     std::function<void(int)> languageDone)
        : batches(receiver, std::move(rowsPending)), done_(std::move(languageDone)) {}

    void OnTextResult(TextLanguage language, std::uint32_t letterNumber) override {
        batches.Push({language, letterNumber});
    }
    // A cancelled language is reported the same way as a finished one, so the session counts it as
    // ended either way.
    void OnTextSearchFinished(TextLanguage language) override { PostDone(language); }
    void OnTextSearchCancelled(TextLanguage language) override { PostDone(language); }

    BatchRelay<TextArrival> batches;

private:
    // done_ receives the language as an int; OnLanguageDone checks that it is 0 or 1.
    void PostDone(TextLanguage language) {
        batches.Post([this, language] { done_(language); });
    }

    std::function<void(int)> done_;
};

CTextSearch::CTextSearch(CChildFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), englishDistance_(kDefaultTermDistance),
      hebrewDistance_(kDefaultTermDistance) {
    files_ = frame.Context().files;
    if (files_) {
        // Open results are discarded; DrainRows reads these indexes and texts to build each
        // verse's context.
        static_cast<void>(indexes_[kEnglishText].Open(files_->BibleIdx()));
        static_cast<void>(indexes_[kHebrewText].Open(files_->TanachIdx()));
        static_cast<void>(texts_[kEnglishText].Open(files_->BibleDat()));
        static_cast<void>(texts_[kHebrewText].Open(files_->TanachDat()));
    }

    relay_ = std::make_unique<ConcordanceRelay>(
        this, [this] { DrainRows(); }, [this](int language) { OnLanguageDone(language); });
    engine_ = std::make_unique<ConcordanceSearch>();
    // The engine holds a raw pointer to the relay; both are owned by this window, which waits for
    // the engine in its destructor.
    engine_->SetClient(relay_.get());

    BuildControls();
    BuildLayout();

    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &CTextSearch::OnTimer);

    KeepActiveHebInput(frame_, hebrewInput_);

    // openReport, chooseResultsFile and runOptions are replaceable hooks; these are the defaults.
    // runOptions returns the options dialog's result code.
    openReport = DesktopReportOpener();
    chooseResultsFile = [this] { return ChooseResultsFile(this, files_); };
    runOptions = [](TextSearchOptionsDlg& dialog) { return dialog.exec(); };
    hebrewInput_->setFocus();
}

CTextSearch::~CTextSearch() {
    // closing_ makes DrainRows and OnLanguageDone return at once if a posted call reaches them
    // while the window is being destroyed.
    closing_ = true;
    // The relay never makes a worker wait for this thread, so the workers end on their own;
    // their posted calls die with this object.
    engine_->Cancel();
    engine_->Wait();
}

void CTextSearch::BuildControls() {
    englishTerms_ = new TermList(TermList::Kind::kEnglish, this);
    englishText_ = new QLineEdit(this);
    englishAdd_ = new TavlonButton("Add", this);
    englishRemove_ = new TavlonButton("Remove", this);
    englishOptions_ = new TavlonButton("Options...", this);
    englishWholeWord_ = new QCheckBox("Whole words only", this);
    englishWholeWord_->setChecked(kEnglishWholeWordsAtFirst);

    hebrewTerms_ = new TermList(TermList::Kind::kHebrew, this);
    hebrewInput_ = new CHebInputWnd(this);
    hebrewInput_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    LogFont logFont;
    // SetupHebrewInput fills logFont, and the Hebrew term list uses the same face.
    SetupHebrewInput(hebrewInput_, logFont);
    hebrewTerms_->setFont(FontFromLogFont(logFont));
    hebrewAdd_ = new TavlonButton("Add", this);
    hebrewRemove_ = new TavlonButton("Remove", this);
    hebrewOptions_ = new TavlonButton("Options...", this);
    // Unchecked, a Hebrew term also matches inside longer words.
    hebrewWholeWord_ = new QCheckBox("Whole words only", this);
    hebrewWholeWord_->setChecked(kHebrewWholeWordsAtFirst);

    resultList_ = new VerseResultList(this);
    resultList_->SelectManyRows();
    resultList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns are added in kConcordanceColumns order, each with its share of the width from
    // kColumnShares at the same index.
    for (std::size_t i = 0; i < kConcordanceColumns.size(); ++i) {
        const std::string_view title = kConcordanceColumns[i];
        resultList_->InsertColumn(QString::fromLatin1(title.data(), static_cast<int>(title.size())),
                                  kColumnShares[i]);
    }
    // Hebrew verses in the Hebrew face; the row height makes room for it.
    resultList_->SetColumnFont(kVerseColumn, hebrewTerms_->font().family());
    resultList_->SetVerseColumn(kVerseColumn);
    // Row data is an index into both verses_ and Rows(). Invalid or out-of-range data gives null,
    // and hebrew is set from the row's language.
    resultList_->verseOf = [this](const QVariant& data, bool& hebrew) -> const VerseInContext* {
        const int index = data.toInt();
        if (!data.isValid() || index < 0 || index >= static_cast<int>(verses_.size()))
            return nullptr;
        hebrew = Rows()[static_cast<size_t>(index)].language == kHebrewText;
        return &verses_[static_cast<size_t>(index)];
    };
    books_ = new QTreeWidget(this);
    books_->setObjectName("bookCounts");
    books_->setRootIsDecorated(false);
    books_->setHeaderLabels({"Book", "Verses", "Hits"});
    books_->setColumnWidth(0, 92);
    books_->setColumnWidth(1, 44);
    books_->setColumnWidth(2, 40);
    books_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    books_->setMinimumWidth(190);
    books_->setMaximumWidth(210);
    bar_ = new PercentBar(this);
    search_ = new TavlonButton("Search", this);
    cancel_ = new TavlonButton("Cancel", this);
    cancel_->setEnabled(false);
    // One options dialog serves both languages; which values are kept depends on the button that
    // opened it.
    options_ = new TextSearchOptionsDlg(this);

    connect(englishAdd_, &QPushButton::clicked, this, &CTextSearch::AddEnglishTerm);
    connect(englishText_, &QLineEdit::returnPressed, this, &CTextSearch::AddEnglishTerm);
    connect(englishRemove_, &QPushButton::clicked, this, &CTextSearch::RemoveEnglishTerm);
    connect(englishOptions_, &QPushButton::clicked, this, &CTextSearch::EnglishOptions);
    connect(hebrewAdd_, &QPushButton::clicked, this, &CTextSearch::AddHebrewTerm);
    connect(hebrewInput_, &CHebInputWnd::okCommand, this, &CTextSearch::AddHebrewTerm);
    connect(hebrewRemove_, &QPushButton::clicked, this, &CTextSearch::RemoveHebrewTerm);
    connect(hebrewOptions_, &QPushButton::clicked, this, &CTextSearch::HebrewOptions);
    connect(search_, &QPushButton::clicked, this, &CTextSearch::Search);
    connect(cancel_, &QPushButton::clicked, this, &CTextSearch::CancelSearch);
    connect(resultList_, &ReportList::headerClicked, this, &CTextSearch::SortByColumn);
    connect(resultList_, &ReportList::rowActivated, this, &CTextSearch::OpenRow);
    // The item's UserRole data is the book number stored by ShowBooks.
    connect(books_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { JumpToBook(item->data(0, Qt::UserRole).toInt()); });
}

// The term lists share the left side's height; the results take the right side, with the
// progress bar and the search buttons along its bottom.
void CTextSearch::BuildLayout() {
    // Each group is a grid: the list across the top, the entry field, the three buttons, then the
    // check box. Only the list's row stretches.
    const auto termGroup = [this](const QString& title, TermList* list, QWidget* field,
                                  TavlonButton* add, TavlonButton* remove, TavlonButton* options,
                                  QCheckBox* wholeWords) {
        auto* group = new QGroupBox(title, this);
        auto* layout = new QGridLayout(group);
        layout->addWidget(list, 0, 0, 1, 3);
        layout->addWidget(field, 1, 0, 1, 3);
        layout->addWidget(add, 2, 0);
        layout->addWidget(remove, 2, 1);
        layout->addWidget(options, 2, 2);
        layout->addWidget(wholeWords, 3, 0, 1, 3);
        layout->setRowStretch(0, 1);
        return group;
    };
    // The Hebrew field is kept at its preferred height, so the stretch goes to the list above it.
    hebrewInput_->setMinimumHeight(hebrewInput_->sizeHint().height());
    auto* left = new QVBoxLayout;
    left->addWidget(termGroup("  English Search  ", englishTerms_, englishText_, englishAdd_,
                              englishRemove_, englishOptions_, englishWholeWord_),
                    1);
    left->addWidget(termGroup("  Hebrew Search  ", hebrewTerms_, hebrewInput_, hebrewAdd_,
                              hebrewRemove_, hebrewOptions_, hebrewWholeWord_),
                    1);

    auto* results = new QGroupBox("  Results  ", this);
    auto* resultsLayout = new QVBoxLayout(results);
    auto* listAndBooks = new QHBoxLayout;
    listAndBooks->addWidget(resultList_, 1);
    listAndBooks->addWidget(books_);
    resultsLayout->addLayout(listAndBooks, 1);
    count_ = new QLabel(results);
    count_->setObjectName("resultCount");
    resultsLayout->addWidget(count_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(bar_, 1);
    bottom->addWidget(search_);
    bottom->addWidget(cancel_);
    auto* right = new QVBoxLayout;
    right->addWidget(results, 1);
    right->addLayout(bottom);

    auto* main = new QHBoxLayout(this);
    // The term side and the results side share the width 2 to 5.
    main->addLayout(left, 2);
    main->addLayout(right, 5);
    // The opening size shows a verse's worth of text; it becomes the window's minimum.
    resize(860, 460);
}

void CTextSearch::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show fixes the minimum size; later shows change nothing.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The window cannot be made smaller than it opened; the frame has its size once the
    // workspace has placed it.
    QTimer::singleShot(0, &frame_, [frame = &frame_] { frame->KeepOpeningSizeAsMinimum(); });
}

void CTextSearch::AddEnglishTerm() {
    const std::string term = englishText_->text().toStdString();
    // A term the list holds already stays in the box.
    if (englishTerms_->AddTerm(term))
        englishText_->clear();
}

void CTextSearch::AddHebrewTerm() {
    const std::string term = ReverseString(hebrewInput_->Text()); // the field holds drawing order
    // Refused for an empty or duplicate term, so the field keeps its text and focus does not move.
    if (!hebrewTerms_->AddTerm(term))
        return;
    hebrewInput_->Clear();
    hebrewInput_->setFocus();
}

void CTextSearch::RemoveEnglishTerm() {
    englishTerms_->RemoveRemembered();
}

void CTextSearch::RemoveHebrewTerm() {
    hebrewTerms_->RemoveRemembered();
}

void CTextSearch::EnglishOptions() {
    options_->ShowConfirmed();
    // Only an accepted dialog changes anything. The English side takes the distance and match
    // case, and the Hebrew side below takes only the distance.
    if (runOptions && runOptions(*options_) == QDialog::Accepted) {
        englishDistance_ = options_->Distance();
        matchCase_ = options_->MatchCase();
    }
}

void CTextSearch::HebrewOptions() {
    options_->ShowConfirmed();
    if (runOptions && runOptions(*options_) == QDialog::Accepted)
        hebrewDistance_ = options_->Distance();
}

void CTextSearch::Search() {
    // Nothing happens when the session refuses to begin a new search.
    if (!session_.CanBegin())
        return;
    const std::vector<std::string>& english = englishTerms_->Terms();
    const std::vector<std::string>& hebrew = hebrewTerms_->Terms();
    if (english.empty() && hebrew.empty()) {
        ShowMessage(this, kNoSearchTextMessage);
        return;
    }
    ConcordanceQuery query;
    // Without files_, the text paths keep the query's defaults.
    if (files_) {
        query.englishText = files_->BibleDat();
        query.hebrewText = files_->TanachDat();
    }
    query.englishTerms = english;
    query.hebrewTerms = hebrew;
    query.englishDistance = englishDistance_;
    query.hebrewDistance = hebrewDistance_;
    query.matchCase = matchCase_;
    query.englishWholeWord = englishWholeWord_->isChecked();
    query.hebrewWholeWord = hebrewWholeWord_->isChecked();
    // Saving describes the search from this copy, not from the term lists as they stand later.
    listedQuery_ = query;
    // The hit terms are kept per language for VerseContextOf when rows arrive.
    for (TextLanguage language : {kEnglishText, kHebrewText})
        hitTerms_[language] = SearchTermsOf(LanguageSearchOf(query, language));

    // Hits still queued from an earlier search are thrown away before the lists are cleared.
    static_cast<void>(relay_->batches.TakePending());
    verseRows_.Clear();
    verses_.clear();
    resultList_->Clear();
    books_->clear();
    // New rows come in the order they are found.
    order_ = {};
    resultList_->ShowSortIndicator(-1, false);
    // A failed start leaves the lists cleared and the session not begun.
    if (!engine_->Start(query)) {
        ShowMessage(this, "Problem starting search");
        return;
    }
    // One worker for each language that has terms; the search is done when both have ended.
    session_.Begin(int(!english.empty()) + int(!hebrew.empty()));
    ShowSession();
    timer_.start();
}

// The workers still post their ends after a cancel, so OnLanguageDone drains the last rows and
// ends the parts.
void CTextSearch::CancelSearch() {
    engine_->Cancel();
    session_.Cancel();
    ShowSession();
}

void CTextSearch::OnTimer() {
    // The bar moves only when the session reports that the percent has changed.
    if (session_.SetPercent(engine_->Percent()))
        bar_->SetPos(session_.Percent());
}

void CTextSearch::ShowSession() {
    ShowSessionControls(session_, search_, cancel_, bar_, count_);
    ShowCount();
}

// Verses and hits in place of the session's count of results; a search that ended with
// nothing says so.
void CTextSearch::ShowCount() {
    if (session_.CountText().empty()) // no search yet
        return;
    std::string text = VerseCountText(Rows());
    // With no rows the notice is a full sentence; with rows, ", search cancelled" follows the
    // count.
    if (!session_.Running() && session_.Cancelled())
        text += Rows().empty() ? " The search was cancelled." : ", search cancelled";
    count_->setText(QString::fromStdString(text));
}

void CTextSearch::ShowBooks() {
    // The tree is rebuilt from all rows after each batch, with updates off so it repaints once.
    const std::vector<BookCount> counts = CountByBook(Rows());
    books_->setUpdatesEnabled(false);
    books_->clear();
    for (const BookCount& count : counts) {
        auto* item = new QTreeWidgetItem(books_, {QString::fromStdString(BookNameOf(count.book)),
                                                  QString::number(count.verses),
                                                  QString::number(count.hits)});
        item->setData(0, Qt::UserRole, count.book);
    }
    books_->setUpdatesEnabled(true);
}

// Returns the list row whose data is index, or -1 when none has it.
int CTextSearch::ListRowOf(std::size_t index) const {
    // Unsorted, a row stands at its own index.
    const int guess = static_cast<int>(index);
    // Fast path for unsorted rows; after a sort, the loop below scans for the index.
    if (guess < resultList_->RowCount() && resultList_->RowData(guess).toInt() == guess)
        return guess;
    for (int row = 0; row < resultList_->RowCount(); ++row)
        if (resultList_->RowData(row).toInt() == guess)
            return row;
    return -1;
}

// Selects the first row, in the list's current order, from book and scrolls it to the top; returns
// false when the book has no row.
bool CTextSearch::JumpToBook(int book) {
    for (int row = 0; row < resultList_->RowCount(); ++row) {
        const int index = resultList_->RowData(row).toInt();
        if (index >= 0 && index < static_cast<int>(Rows().size()) &&
            Rows()[static_cast<size_t>(index)].book == book) {
            resultList_->SelectRow(row);
            resultList_->scrollTo(resultList_->model()->index(row, 0),
                                  QAbstractItemView::PositionAtTop);
            return true;
        }
    }
    return false;
}

void CTextSearch::DrainRows() {
    if (closing_)
        return;
    std::vector<TextArrival> arrived = relay_->batches.TakePending();
    if (arrived.empty())
        return;
    // Rows from firstNew on were created by this batch.
    const std::size_t firstNew = Rows().size();
    std::vector<std::size_t> joined; // rows listed before this batch that gained a hit
    for (const TextArrival& arrival : arrived) {
        // Add merges a hit into its verse's row, or makes a new row for the verse.
        const VerseRows::Added added = verseRows_.Add(arrival.language, arrival.letterNumber);
        if (added.isNew) {
            const TextLanguage language = arrival.language;
            // verses_ grows in step with new rows, so the two stay index-parallel.
            verses_.push_back(VerseContextOf(Rows()[added.row], indexes_[language],
                                             texts_[language], hitTerms_[language]));
        } else if (added.row < firstNew &&
                   std::find(joined.begin(), joined.end(), added.row) == joined.end()) {
            joined.push_back(added.row);
        }
    }
    for (std::size_t index : joined) {
        const int row = ListRowOf(index);
        // A row that is not listed gets no update.
        if (row >= 0)
            resultList_->SetCell(row, kHitsColumn, QString::number(Rows()[index].hits));
    }
    std::vector<ReportRow> batch;
    batch.reserve(Rows().size() - firstNew);
    for (std::size_t index = firstNew; index < Rows().size(); ++index) {
        const ConcordanceRow& row = Rows()[index];
        const std::string_view text = row.Text();
        const std::string& verse = verses_[index].text;
        batch.push_back(
            {{QString::fromStdString(row.location),
              QString::fromLatin1(text.data(), static_cast<int>(text.size())),
              QString::number(row.hits),
              row.language == kHebrewText ? HebrewToQString(verse) : QString::fromLatin1(verse)},
             static_cast<int>(index)});
    }
    session_.AddResults(batch.size());
    resultList_->AddRows(std::move(batch));
    ShowCount();
    ShowBooks();
}

void CTextSearch::OnLanguageDone(int language) {
    // Values other than the two language indexes are ignored.
    if (closing_ || language < 0 || language > 1)
        return;
    // The language's last results were posted before this call.
    DrainRows();
    // EndPart returns true only when the last started part has ended.
    if (!session_.EndPart())
        return;
    timer_.stop();
    ShowSession();
    emit searchFinished();
}

void CTextSearch::SortByColumn(int column) {
    // Only the first three columns sort; the verse column does not.
    if (column < 0 || column > kHitsColumn)
        return;
    order_.Click(column);
    resultList_->ShowSortIndicator(column, order_.descending);
    // The comparator looks up each row by its stored index and orders it with order_ for the
    // clicked column.
    resultList_->SortRows([this, column](const QVariant& a, const QVariant& b) {
        return order_.InOrder(Rows()[static_cast<size_t>(a.toInt())],
                              Rows()[static_cast<size_t>(b.toInt())],
                              [column](const ConcordanceRow& x, const ConcordanceRow& y) {
                                  return ConcordanceRowBefore(x, y, column);
                              });
    });
}

void CTextSearch::OpenRow(int row) {
    const QVariant data = resultList_->RowData(row);
    if (!data.isValid())
        return;
    const int index = data.toInt();
    if (index < 0 || index >= static_cast<int>(Rows().size()))
        return;
    // Opened after the list's notification has returned, so the new window's activation does
    // not happen inside the list's own mouse handling. Every term of both lists is highlighted.
    const ConcordanceRow found = Rows()[static_cast<size_t>(index)];
    QTimer::singleShot(0, this, [this, found] {
        CConcordance* book =
            OpenBookAtLetter(frame_.Context(), found.language, qint64(found.letterNumber) - 1,
                             false, "Search Result Location");
        if (!book)
            return;
        for (const std::string& term : hebrewTerms_->Terms())
            book->AddHighlightWord(kHebrewText, term);
        for (const std::string& term : englishTerms_->Terms())
            book->AddHighlightWord(kEnglishText, term);
    });
}

bool CTextSearch::IsCommandEnabled(int commandId) const {
    // Only the two results commands are handled, and only with usable results and at least one
    // listed row.
    return (commandId == ID_EXPORT_RESULTS || commandId == ID_SAVE_RESULTS_AS) &&
           session_.CanUseResults() && resultList_->RowCount() > 0;
}

void CTextSearch::OnCommand(int commandId) {
    // Checked again, so a command that arrives while disabled does nothing.
    if (!IsCommandEnabled(commandId))
        return;
    if (commandId == ID_SAVE_RESULTS_AS)
        SaveResultsAs();
    else
        ExportResults();
}

// The rows as the list shows them now, after any sorting.
std::vector<ConcordanceRow> CTextSearch::ShownRows() const {
    std::vector<ConcordanceRow> shown;
    shown.reserve(static_cast<size_t>(resultList_->RowCount()));
    for (int row = 0; row < resultList_->RowCount(); ++row)
        shown.push_back(Rows()[static_cast<size_t>(resultList_->RowData(row).toInt())]);
    return shown;
}

std::vector<std::string> CTextSearch::ReportAbout(std::size_t rows) const {
    // The stamp is taken from the current time each time a report or file is written.
    return StampLines(MakeReportStamp(std::time(nullptr)), rows);
}

void CTextSearch::ExportResults() {
    const std::vector<ConcordanceRow> shown = ShownRows();
    // A binary stream, so the RTF bytes pass through unchanged.
    std::ostringstream rtf(std::ios::binary);
    if (!WriteTextSearchReport(rtf, hebrewTerms_->Terms(), englishTerms_->Terms(),
                               ReportAbout(shown.size()), shown))
        return;
    // Without files_ there is no report file, and nothing is shown.
    if (files_)
        ShowReport(this, files_->ReportFile(), rtf.str(), openReport);
}

bool CTextSearch::SaveResultsAs() {
    // Returns false when there is no chooser or no file is chosen.
    const QString chosen = chooseResultsFile ? chooseResultsFile() : QString();
    if (chosen.isEmpty())
        return false;
    const std::vector<ConcordanceRow> shown = ShownRows();
    ResultsToSave results;
    results.table.title = "Text Search Results";
    // The query's description comes first, then the stamp lines.
    results.table.about = TextSearchAbout(listedQuery_);
    for (std::string& line : ReportAbout(shown.size()))
        results.table.about.push_back(std::move(line));
    results.table.columns.assign(kConcordanceColumns.begin(), kConcordanceColumns.end());
    // Rows are saved in the list's current order; a Hebrew verse is converted to UTF-8 for the
    // table.
    for (int row = 0; row < resultList_->RowCount(); ++row) {
        const auto index = static_cast<size_t>(resultList_->RowData(row).toInt());
        const ConcordanceRow& record = Rows()[index];
        const std::string& verse = verses_[index].text;
        results.table.rows.push_back(
            {record.location, std::string(record.Text()), std::to_string(record.hits),
             record.language == kHebrewText ? HebrewToUtf8(verse) : verse});
    }
    // The RTF of the saved file takes its terms from the listed query, like the table's
    // description.
    results.rtf = [&](std::ostream& out) {
        return WriteTextSearchReport(out, listedQuery_.hebrewTerms, listedQuery_.englishTerms,
                                     ReportAbout(shown.size()), shown);
    };
    return SaveResultsFile(this, files_, chosen, results);
}

QWidget* CreateTextSearch(CChildFrame& frame) {
    return new CTextSearch(frame);
}

} // namespace tavlon::gui
