#include "gui/text_search/text_search.h"

#include "gui/base/batch_relay.h"
#include "gui/base/fonts.h"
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

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <ctime>
#include <sstream>

namespace tavlon::gui {

namespace {

constexpr double kColumnShare = 0.48;

struct TextArrival {
    TextLanguage language;
    std::uint32_t letterNumber;
};

} // namespace

// The workers' calls, handed to the window without making a worker wait: results in batches,
// each language's end behind its last result.
class ConcordanceRelay : public ConcordanceClient {
public:
    ConcordanceRelay(QObject* receiver, std::function<void()> rowsPending,
                     std::function<void(int)> languageDone)
        : batches(receiver, std::move(rowsPending)), done_(std::move(languageDone)) {}

    void OnTextResult(TextLanguage language, std::uint32_t letterNumber) override {
        batches.Push({language, letterNumber});
    }
    void OnTextSearchFinished(TextLanguage language) override { PostDone(language); }
    void OnTextSearchCancelled(TextLanguage language) override { PostDone(language); }

    BatchRelay<TextArrival> batches;

private:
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
        static_cast<void>(indexes_[kEnglishText].Open(files_->BibleIdx()));
        static_cast<void>(indexes_[kHebrewText].Open(files_->TanachIdx()));
    }

    relay_ = std::make_unique<ConcordanceRelay>(
        this, [this] { DrainRows(); }, [this](int language) { OnLanguageDone(language); });
    engine_ = std::make_unique<ConcordanceSearch>();
    engine_->SetClient(relay_.get());

    BuildControls();
    BuildLayout();

    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &CTextSearch::OnTimer);

    KeepActiveHebInput(frame_, hebrewInput_);

    openReport = DesktopReportOpener();
    chooseResultsFile = [this] { return ChooseResultsFile(this, files_); };
    runOptions = [](TextSearchOptionsDlg& dialog) { return dialog.exec(); };
    hebrewInput_->setFocus();
}

CTextSearch::~CTextSearch() {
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

    hebrewTerms_ = new TermList(TermList::Kind::kHebrew, this);
    hebrewInput_ = new CHebInputWnd(this);
    hebrewInput_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    LogFont logFont;
    SetupHebrewInput(hebrewInput_, logFont);
    hebrewTerms_->setFont(FontFromLogFont(logFont));
    hebrewAdd_ = new TavlonButton("Add", this);
    hebrewRemove_ = new TavlonButton("Remove", this);
    hebrewOptions_ = new TavlonButton("Options...", this);

    resultList_ = new ReportList(this);
    resultList_->SelectManyRows();
    resultList_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (std::string_view title : kConcordanceColumns)
        resultList_->InsertColumn(QString::fromLatin1(title.data(), static_cast<int>(title.size())),
                                  kColumnShare);
    bar_ = new PercentBar(this);
    search_ = new TavlonButton("Search", this);
    cancel_ = new TavlonButton("Cancel", this);
    cancel_->setEnabled(false);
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
}

// The term lists share the left side's height; the results take the right side, with the
// progress bar and the search buttons along its bottom.
void CTextSearch::BuildLayout() {
    const auto termGroup = [this](const QString& title, TermList* list, QWidget* field,
                                  TavlonButton* add, TavlonButton* remove, TavlonButton* options) {
        auto* group = new QGroupBox(title, this);
        auto* layout = new QGridLayout(group);
        layout->addWidget(list, 0, 0, 1, 3);
        layout->addWidget(field, 1, 0, 1, 3);
        layout->addWidget(add, 2, 0);
        layout->addWidget(remove, 2, 1);
        layout->addWidget(options, 2, 2);
        layout->setRowStretch(0, 1);
        return group;
    };
    hebrewInput_->setMinimumHeight(hebrewInput_->sizeHint().height());
    auto* left = new QVBoxLayout;
    left->addWidget(termGroup("  English Search  ", englishTerms_, englishText_, englishAdd_,
                              englishRemove_, englishOptions_),
                    1);
    left->addWidget(termGroup("  Hebrew Search  ", hebrewTerms_, hebrewInput_, hebrewAdd_,
                              hebrewRemove_, hebrewOptions_),
                    1);

    auto* results = new QGroupBox("  Results  ", this);
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->addWidget(resultList_);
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
    main->addLayout(left, 1);
    main->addLayout(right, 1);
    resize(620, 460);
}

void CTextSearch::AddEnglishTerm() {
    const std::string term = englishText_->text().toStdString();
    // A term the list holds already stays in the box.
    if (englishTerms_->AddTerm(term))
        englishText_->clear();
}

void CTextSearch::AddHebrewTerm() {
    const std::string term = ReverseString(hebrewInput_->Text()); // the field holds drawing order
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
    if (!session_.CanBegin())
        return;
    const std::vector<std::string>& english = englishTerms_->Terms();
    const std::vector<std::string>& hebrew = hebrewTerms_->Terms();
    if (english.empty() && hebrew.empty()) {
        ShowMessage(this, kNoSearchTextMessage);
        return;
    }
    ConcordanceQuery query;
    if (files_) {
        query.englishText = files_->BibleDat();
        query.hebrewText = files_->TanachDat();
    }
    query.englishTerms = english;
    query.hebrewTerms = hebrew;
    query.englishDistance = englishDistance_;
    query.hebrewDistance = hebrewDistance_;
    query.matchCase = matchCase_;
    listedQuery_ = query;

    static_cast<void>(relay_->batches.TakePending());
    rows_.clear();
    resultList_->Clear();
    // New rows come in the order they are found.
    order_ = {};
    resultList_->ShowSortIndicator(-1, false);
    if (!engine_->Start(query)) {
        ShowMessage(this, "Problem starting search");
        return;
    }
    // One worker for each language that has terms; the search is done when both have ended.
    session_.Begin(int(!english.empty()) + int(!hebrew.empty()));
    ShowSession();
    timer_.start();
}

void CTextSearch::CancelSearch() {
    engine_->Cancel();
    session_.Cancel();
    ShowSession();
}

void CTextSearch::OnTimer() {
    if (session_.SetPercent(engine_->Percent()))
        bar_->SetPos(session_.Percent());
}

void CTextSearch::ShowSession() {
    ShowSessionControls(session_, search_, cancel_, bar_, count_);
}

void CTextSearch::DrainRows() {
    if (closing_)
        return;
    std::vector<TextArrival> arrived = relay_->batches.TakePending();
    if (arrived.empty())
        return;
    std::vector<ReportRow> batch;
    batch.reserve(arrived.size());
    for (const TextArrival& arrival : arrived) {
        const int index = static_cast<int>(rows_.size());
        ConcordanceRow row = FormatConcordanceRow(indexes_[arrival.language], arrival.language,
                                                  arrival.letterNumber);
        const std::string_view text = row.Text();
        batch.push_back({{QString::fromStdString(row.location),
                          QString::fromLatin1(text.data(), static_cast<int>(text.size()))},
                         index});
        rows_.push_back(std::move(row));
    }
    session_.AddResults(arrived.size());
    resultList_->AddRows(std::move(batch));
    ShowResultCount(session_, count_);
}

void CTextSearch::OnLanguageDone(int language) {
    if (closing_ || language < 0 || language > 1)
        return;
    // The language's last results were posted before this call.
    DrainRows();
    if (!session_.EndPart())
        return;
    timer_.stop();
    ShowSession();
    emit searchFinished();
}

void CTextSearch::SortByColumn(int column) {
    if (column < 0 || column > 1)
        return;
    order_.Click(column);
    resultList_->ShowSortIndicator(column, order_.descending);
    resultList_->SortRows([this, column](const QVariant& a, const QVariant& b) {
        return order_.InOrder(rows_[static_cast<size_t>(a.toInt())],
                              rows_[static_cast<size_t>(b.toInt())],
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
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return;
    // Opened after the list's notification has returned, so the new window's activation does
    // not happen inside the list's own mouse handling. Every term of both lists is highlighted.
    const ConcordanceRow found = rows_[static_cast<size_t>(index)];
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
    return (commandId == ID_EXPORT_RESULTS || commandId == ID_SAVE_RESULTS_AS) &&
           session_.CanUseResults() && resultList_->RowCount() > 0;
}

void CTextSearch::OnCommand(int commandId) {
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
        shown.push_back(rows_[static_cast<size_t>(resultList_->RowData(row).toInt())]);
    return shown;
}

std::vector<std::string> CTextSearch::ReportAbout(std::size_t rows) const {
    return StampLines(MakeReportStamp(std::time(nullptr)), rows);
}

void CTextSearch::ExportResults() {
    const std::vector<ConcordanceRow> shown = ShownRows();
    std::ostringstream rtf(std::ios::binary);
    if (!WriteTextSearchReport(rtf, hebrewTerms_->Terms(), englishTerms_->Terms(),
                               ReportAbout(shown.size()), shown))
        return;
    if (files_)
        ShowReport(this, files_->ReportFile(), rtf.str(), openReport);
}

bool CTextSearch::SaveResultsAs() {
    const QString chosen = chooseResultsFile ? chooseResultsFile() : QString();
    if (chosen.isEmpty())
        return false;
    const std::vector<ConcordanceRow> shown = ShownRows();
    ResultsToSave results;
    results.table.title = "Text Search Results";
    results.table.about = TextSearchAbout(listedQuery_);
    for (std::string& line : ReportAbout(shown.size()))
        results.table.about.push_back(std::move(line));
    results.table.columns.assign(kConcordanceColumns.begin(), kConcordanceColumns.end());
    for (const ConcordanceRow& row : shown)
        results.table.rows.push_back({row.location, std::string(row.Text())});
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
