#include "gui/els/search_els_view.h"

#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/els/els_options_dlg.h"
#include "gui/els/els_relay.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/gematria/calendar_dlg.h"
#include "gui/gematria/number_dlg.h"
#include "gui/hebrew/active_heb_input.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/hebrew/setup_hebrew_input.h"
#include "gui/matrix/open_matrix.h"
#include "gui/significance/significance_setup_dlg.h"
#include "gui/widgets/percent_bar.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/search_animation.h"
#include "gui/widgets/session_controls.h"
#include "gui/widgets/tavlon_button.h"
#include "gui/widgets/word_list_box.h"

#include "corpus/hebrew_letters.h"
#include "els/match_limit.h"
#include "els/word_search.h"
#include "files/program_files.h"
#include "files/text_sources.h"
#include "significance/significance_query.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace tavlon::gui {

namespace {

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A window opened without the program's files has no text to search.
ElsTextSource HebrewText(const ProgramFiles* files) {
    return files ? HebrewTextSource(*files) : ElsTextSource({}, {}, {});
}

} // namespace

CSearchELSView::CSearchELSView(CChildFrame& frame, QWidget* parent)
    : CSearchELSView(frame, HebrewText(frame.Context().files), QString(), parent) {}

CSearchELSView::CSearchELSView(CChildFrame& frame, ElsTextSource text, const QString& title,
                               QWidget* parent)
    : QWidget(parent), frame_(frame), files_(frame.Context().files), text_(std::move(text)),
      // Words from dates and numbers are Hebrew words.
      form_(this, text_.IsImported(), !text_.IsImported()), options_(text_.DefaultOptions()) {
    // A text that cannot be read says so when a search begins.
    static_cast<void>(text_.Open());
    relay_ = std::make_unique<ElsRelay>(
        this, [this] { DrainResults(); }, [this] { OnWordsScanned(); },
        [this](int code) { OnSearchDone(code); });
    engine_ = std::make_unique<CWordSearch>();
    engine_->SetClient(relay_.get());
    engine_->SetCache(frame.Context().minSkipCache);

    SetUpControls(title);
    form_.LayOut(this);

    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &CSearchELSView::OnTimer);

    KeepActiveHebInput(frame_, form_.input);

    openReport = DesktopReportOpener();
    chooseFile = [this](bool save) { return ChooseFileWithDialog(save); };
    chooseResultsFile = [this] { return ChooseResultsFileWithDialog(); };
}

CSearchELSView::~CSearchELSView() {
    closing_ = true;
    results_.clear();
    // Every notification is posted, never waited for by the worker, so the worker ends
    // without this thread's help; its posted calls die with this object.
    engine_->Cancel();
    engine_->Wait();
}

void CSearchELSView::SetUpControls(const QString& title) {
    if (const ImportedText* imported = text_.Imported()) {
        form_.title->setText(title);
        SetupTextInput(form_.input, *imported, logFont_);
        form_.wordList->SetLetters(imported->font.lfCharSet, imported->RightToLeft());
    } else {
        SetupHebrewInput(form_.input, logFont_);
        calendarDlg_ = new CalendarDlg(this);
        numberDlg_ = new NumberDlg(this);
        connect(form_.calendar, &QPushButton::clicked, this, &CSearchELSView::MakeWordFromDate);
        connect(form_.number, &QPushButton::clicked, this, &CSearchELSView::MakeWordFromNumber);
    }
    font_ = FontFromLogFont(logFont_);
    form_.wordList->SetHebrewFont(font_);
    form_.currentWord->setFont(font_);
    ShowSession();

    connect(form_.add, &QPushButton::clicked, this, &CSearchELSView::AddWord);
    connect(form_.input, &CHebInputWnd::okCommand, this, &CSearchELSView::AddWord);
    connect(form_.remove, &QPushButton::clicked, this, &CSearchELSView::RemoveWord);
    connect(form_.options, &QPushButton::clicked, this, &CSearchELSView::OpenOptions);
    connect(form_.begin, &QPushButton::clicked, this, &CSearchELSView::BeginSearch);
    connect(form_.cancel, &QPushButton::clicked, this, &CSearchELSView::CancelSearch);
    connect(form_.significance, &QPushButton::clicked, this, &CSearchELSView::OpenSignificance);
    connect(form_.resultList, &ReportList::headerClicked, this, &CSearchELSView::SortByColumn);
    connect(form_.resultList, &ReportList::rowActivated, this, &CSearchELSView::OpenResult);
}

void CSearchELSView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The window cannot be made smaller than it opened; the frame has its size once the
    // workspace has placed it.
    QTimer::singleShot(0, &frame_, [frame = &frame_] { frame->KeepOpeningSizeAsMinimum(); });
}

QString CSearchELSView::StatusText() const {
    return form_.status->text();
}

QString CSearchELSView::ShownWord(std::string_view readingOrder) const {
    return form_.wordList->ShownText(readingOrder, form_.wordList->RightToLeft());
}

void CSearchELSView::AddWord() {
    // The field keeps its text in drawing order.
    const std::string drawn = form_.input->Text();
    const std::string reading = text_.RightToLeft() ? ReverseString(drawn) : drawn;
    // Over an imported text the field is emptied before the length check, as that window
    // always did; the Hebrew field keeps a refused word for the user to finish.
    const bool emptyFirst = text_.IsImported();
    if (emptyFirst || reading.size() > 1) {
        form_.input->Clear();
        form_.input->update();
    }
    if (emptyFirst)
        form_.input->setFocus();
    if (reading.size() > 1)
        form_.wordList->AddWord(reading);
    else
        ShowMessage(this, "Word must consist of at least 2 characters");
}

void CSearchELSView::RemoveWord() {
    if (form_.wordList->Count() > 0)
        form_.wordList->RemoveAt(form_.wordList->RememberedSelection());
}

void CSearchELSView::OpenOptions() {
    text_.ApplyPolicy(options_);
    ElsOptionsDlg dialog(options_, *form_.wordList, text_.Ranges(), this);
    dialog.exec();
}

void CSearchELSView::MakeWordFromDate() {
    if (calendarDlg_)
        PutWord(calendarDlg_->AskWord());
}

void CSearchELSView::MakeWordFromNumber() {
    if (numberDlg_)
        PutWord(numberDlg_->AskWord());
}

// The dialogs give reading order; the field keeps drawing order. The user adds it with "Add".
void CSearchELSView::PutWord(const std::optional<std::string>& readingOrder) {
    if (!readingOrder)
        return;
    form_.input->SetText(ReverseString(*readingOrder));
    form_.input->update();
}

void CSearchELSView::BeginSearch() {
    if (!session_.CanBegin())
        return;
    const std::size_t wordCount = static_cast<std::size_t>(form_.wordList->Count());
    if (wordCount == 0) {
        ShowMessage(this, "No words entered for search");
        return;
    }
    if (const ElsTextStatus status = text_.Open(); status != ElsTextStatus::kOk) {
        ShowMessage(this, text_.RefusalMessage(status));
        return;
    }
    if (!engine_->SetSearchParam(text_.DataFile(), text_.Params(options_, wordCount))) {
        ShowMessage(this, "Problem setting search parameters");
        return;
    }
    engine_->SetPrescanDepth(frame_.Context().PrescanDepth());
    // The engine keeps its own copy of each word, so the list may change while it runs.
    for (int i = 0; i < form_.wordList->Count(); ++i)
        engine_->AddWord(form_.wordList->WordAt(i));

    static_cast<void>(relay_->TakePending());
    results_.clear();
    rows_.clear();
    form_.resultList->Clear();
    // New rows come in the order they are found.
    order_ = {};
    form_.resultList->ShowSortIndicator(-1, false);
    clickFirst_ = options_.rangeStart;
    clickLast_ = options_.rangeEnd;
    KeepListedSearch();

    session_.Begin();
    if (!engine_->Run()) {
        session_.StartFailed();
        ShowSession();
        ShowMessage(this, "Problem starting search");
        return;
    }
    ShowSession();
    timer_.start();
    form_.animation->Play(kLoopFirstFrame, kLoopLastFrame);
}

void CSearchELSView::CancelSearch() {
    engine_->Cancel();
    session_.Cancel();
    ShowSession();
    form_.animation->Stop();
}

void CSearchELSView::OnTimer() {
    if (!session_.Running())
        return;
    const ElsSearchPhase phase = Phase();
    const ElsSearchProgress progress = SearchProgress(phase, ReadSearchCounters(*engine_));
    if (phase == ElsSearchPhase::kScanningWords) {
        if (progress.prescanSkip != prescanValue_) {
            prescanValue_ = progress.prescanSkip;
            form_.prescan->setText(QString::number(static_cast<unsigned>(prescanValue_)));
        }
        if (progress.currentWord != shownWord_)
            SetCurrentWord(progress.currentWord);
    }
    if (session_.SetPercent(progress.percent))
        form_.bar->SetPos(session_.Percent());
}

// The list may have changed since the search began: a word that is gone shows nothing.
void CSearchELSView::SetCurrentWord(int index) {
    shownWord_ = index;
    if (index >= 0 && index < form_.wordList->Count())
        form_.currentWord->setText(ShownWord(form_.wordList->WordAt(index).word));
    else
        form_.currentWord->clear();
}

void CSearchELSView::DrainResults() {
    if (closing_)
        return;
    std::vector<ElsResult> arrived = relay_->TakePending();
    if (arrived.empty())
        return;
    std::vector<ReportRow> batch;
    batch.reserve(arrived.size());
    for (ElsResult& result : arrived) {
        const int index = static_cast<int>(results_.size());
        ElsResultRow row = FormatElsResultRow(result, index);
        batch.push_back(
            {{Latin1(row.location), Latin1(row.proximity), Latin1(row.line), Latin1(row.skips)},
             index});
        rows_.push_back(std::move(row));
        results_.push_back(std::move(result));
    }
    session_.AddResults(arrived.size());
    form_.resultList->AddRows(std::move(batch));
    ShowResultCount(session_, form_.count);
}

void CSearchELSView::OnWordsScanned() {
    if (closing_ || !session_.Running())
        return;
    session_.NextStage();
    ShowSession();
}

void CSearchELSView::OnSearchDone(int code) {
    if (closing_)
        return;
    // The last results were posted before this call; take any still waiting first.
    DrainResults();
    timer_.stop();
    form_.animation->Stop();
    // The rows of a search that passed the limit stay listed, with what was left out.
    const std::vector<std::string> words = text_.WordTexts(engine_->Words());
    const std::vector<CWordSearch::WordLimit>& limits = engine_->LimitedWords();
    if (code == kSearchLimitExceeded)
        session_.SetLimitReached(LimitedWordNames(limits, words));
    session_.Finish();
    ShowSession();
    if (code == kSearchFailed)
        ShowMessage(this, "Insufficient memory to complete search.");
    else if (code == kSearchLimitExceeded)
        ShowMessage(this, QString::fromStdString(MatchLimitMessage(limits, words)));
    emit searchFinished(code);
}

// Draws what the session says: the buttons, the status, the bar; the word scan's fields are
// empty outside it.
void CSearchELSView::ShowSession() {
    ShowSessionControls(session_, form_.begin, form_.cancel, form_.bar, form_.count);
    form_.significance->setEnabled(session_.CanUseResults() && listedSearch_);
    form_.status->setText(QString::fromStdString(session_.StatusText()));
    if (Phase() != ElsSearchPhase::kScanningWords) {
        form_.currentWord->clear();
        shownWord_ = -1;
        prescanValue_ = 0;
        form_.prescan->setText("0");
    }
}

// The words and options of the search just begun, which the engine has copied: later edits of
// the list or the options do not change what a significance test of its results runs.
void CSearchELSView::KeepListedSearch() {
    const std::vector<SearchWord> words = form_.wordList->Words();
    listedSearch_ = SignificanceQueryFor(text_, options_, words, frame_.Context().PrescanDepth());
    listedDescription_ = {text_.WordTexts(words), text_.RangeName(options_)};
    listedWords_ = words;
    listedAbout_ = text_.SearchAbout(words, options_);
}

void CSearchELSView::OpenSignificance() {
    if (session_.CanUseResults() && listedSearch_)
        AskAndTestSignificance(*listedSearch_, !text_.HasVerses(), files_, this);
}

void CSearchELSView::SortByColumn(int column) {
    if (column < 0 || column >= static_cast<int>(kElsResultColumns.size()))
        return;
    order_.Click(column);
    form_.resultList->ShowSortIndicator(column, order_.descending);
    form_.resultList->SortRows([this, column](const QVariant& a, const QVariant& b) {
        return order_.InOrder(rows_[static_cast<size_t>(a.toInt())].sort,
                              rows_[static_cast<size_t>(b.toInt())].sort,
                              [column](const ElsSortRecord& x, const ElsSortRecord& y) {
                                  return ElsRowBefore(x, y, column);
                              });
    });
}

void CSearchELSView::OpenResult(int row) {
    const QVariant data = form_.resultList->RowData(row);
    if (!data.isValid())
        return;
    const int index = data.toInt();
    if (index < 0 || index >= static_cast<int>(results_.size()))
        return;
    // Opened after the list's notification has returned, so the new window's activation does
    // not happen inside the list's own mouse handling.
    QPointer<CSearchELSView> self(this);
    QTimer::singleShot(0, this, [self, index] {
        if (!self || index >= static_cast<int>(self->results_.size()))
            return;
        // The matrix draws an imported text's letters as the document describes them.
        auto* doc = qobject_cast<CTavlonDoc*>(self->frame_.Document());
        if (const ImportedText* imported = self->text_.Imported(); imported && doc)
            doc->DescribeImportedText(*imported, self->text_.BasePath(), self->logFont_);
        OpenElsMatrix(self->frame_, self->results_[static_cast<size_t>(index)], self->clickFirst_,
                      self->clickLast_, self->listedDescription_);
    });
}

QWidget* CreateSearchELSView(CChildFrame& frame) {
    return new CSearchELSView(frame);
}

} // namespace tavlon::gui
