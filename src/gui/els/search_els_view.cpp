#include "gui/els/search_els_view.h"

#include "gui/app/child_frame.h"
#include "gui/app/tavlon_app.h"
#include "gui/app/tavlon_doc.h"
#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/els/els_options_dlg.h"
#include "gui/els/els_search_bridge.h"
#include "gui/gematria/calendar_dlg.h"
#include "gui/gematria/number_dlg.h"
#include "gui/hebrew/active_heb_input.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/hebrew/setup_hebrew_input.h"
#include "gui/matrix/open_matrix.h"
#include "gui/significance/significance_dlg.h"
#include "gui/significance/significance_setup_dlg.h"
#include "gui/widgets/percent_bar.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/search_animation.h"
#include "gui/widgets/tavlon_button.h"
#include "gui/widgets/word_list.h"

#include "corpus/hebrew_letters.h"
#include "corpus/program_files.h"
#include "els/search_setup.h"
#include "els/word_search.h"
#include "import/imported_files.h"
#include "significance/significance_query.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tavlon::gui {

namespace {

// The result list's columns take these shares of its width.
constexpr double kColumnShares[] = {0.25, 0.34, 0.16, 0.18};

const std::vector<CorpusRange>& NoRanges() {
    static const std::vector<CorpusRange> none;
    return none;
}

QLineEdit* ReadOnlyField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

CSearchELSView::CSearchELSView(CChildFrame& frame, QWidget* parent)
    : CSearchELSView(frame, std::nullopt, parent) {}

CSearchELSView::CSearchELSView(CChildFrame& frame, std::optional<ImportedChoice> imported,
                               QWidget* parent)
    : QWidget(parent), frame_(frame), imported_(std::move(imported)) {
    CTavlonApp* app = CTavlonApp::Instance();
    if (app && app->files)
        files_ = &*app->files;
    if (imported_) {
        // The whole imported text, whatever a loaded search says; words keep its direction.
        options_.entireRangeOnly = 1;
        options_.reverseForDisplay = imported_->text.RightToLeft() ? 1 : 0;
        static_cast<void>(lineIndex_.Open(imported_->basePath.string() + kLineIndexExtension));
    } else {
        options_ = SearchOptions(files_ ? files_->Tables().corpusRanges : NoRanges());
        if (files_)
            static_cast<void>(locationIndex_.Open(files_->TanachIdx()));
    }

    bridge_ = std::make_unique<ElsSearchBridge>(
        this,
        ElsSearchBridge::Handlers{[this] { OnResultsPending(); }, [this] { OnWordsScanned(); },
                                  [this](int code) { OnSearchDone(code); }});
    engine_ = std::make_unique<CWordSearch>();
    engine_->SetClient(bridge_.get());
    if (app)
        engine_->SetCache(&app->elsSettings);

    BuildControls();
    BuildLayout();

    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &CSearchELSView::OnTimer);

    KeepActiveHebInput(frame_, input_);

    openReport = DesktopReportOpener();
    chooseFile = [this](bool save) { return ChooseFileWithDialog(save); };
}

CSearchELSView::~CSearchELSView() {
    closing_ = true;
    results_.clear();
    // Every notification is posted, never waited for by the worker, so the worker ends
    // without this thread's help; its posted calls die with this object.
    engine_->Cancel();
    engine_->Wait();
}

void CSearchELSView::BuildControls() {
    wordList_ = new CWordList(this);
    input_ = new CHebInputWnd(this);
    input_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (imported_) {
        SetupImportedInput();
    } else {
        SetupHebrewInput(input_, logFont_);
        font_ = FontFromLogFont(logFont_);
    }
    wordList_->SetHebrewFont(font_);

    add_ = new CTavlonButton("Add", this);
    remove_ = new CTavlonButton("Remove", this);
    optionsButton_ = new CTavlonButton("Options...", this);
    if (!imported_) {
        calendar_ = new CTavlonButton("Calendar...", this);
        number_ = new CTavlonButton("Number...", this);
        calendarDlg_ = new CCalendarDlg(this);
        numberDlg_ = new CNumberDlg(this);
        connect(calendar_, &QPushButton::clicked, this, &CSearchELSView::MakeWordFromDate);
        connect(number_, &QPushButton::clicked, this, &CSearchELSView::MakeWordFromNumber);
    }
    begin_ = new CTavlonButton("Begin Search", this);
    cancel_ = new CTavlonButton("Cancel Search", this);
    cancel_->setEnabled(false);
    significance_ = new CTavlonButton("Significance...", this);
    significance_->setEnabled(false);

    currentWord_ = ReadOnlyField(this);
    currentWord_->setFont(font_);
    prescan_ = ReadOnlyField(this);
    prescan_->setText("0");
    status_ = new QLabel(QString::fromLatin1(SearchStatusText(ElsSearchPhase::kIdle, false)), this);
    status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar_ = new CPercentBar(this);
    animation_ = new CSearchAnimation(this);

    resultList_ = new CReportList(this);
    for (size_t c = 0; c < kElsResultColumns.size(); ++c)
        resultList_->InsertColumn(
            QString::fromLatin1(kElsResultColumns[c].data(), kElsResultColumns[c].size()),
            kColumnShares[c]);

    connect(add_, &QPushButton::clicked, this, &CSearchELSView::AddWord);
    connect(input_, &CHebInputWnd::okCommand, this, &CSearchELSView::AddWord);
    connect(remove_, &QPushButton::clicked, this, &CSearchELSView::RemoveWord);
    connect(optionsButton_, &QPushButton::clicked, this, &CSearchELSView::OpenOptions);
    connect(begin_, &QPushButton::clicked, this, &CSearchELSView::BeginSearch);
    connect(cancel_, &QPushButton::clicked, this, &CSearchELSView::CancelSearch);
    connect(significance_, &QPushButton::clicked, this, &CSearchELSView::OpenSignificance);
    connect(resultList_, &CReportList::headerClicked, this, &CSearchELSView::SortByColumn);
    connect(resultList_, &CReportList::rowActivated, this, &CSearchELSView::OpenResult);
}

// The field types the text's own letters through its language's key map, in its font and
// direction; the lists draw its letters in the same font.
void CSearchELSView::SetupImportedInput() {
    const ImportedText& text = imported_->text;
    title_ = ReadOnlyField(this);
    title_->setText(imported_->title);
    input_->SetRightToLeft(text.RightToLeft());
    input_->SetCharSet(text.font.lfCharSet);
    input_->SetKeyMap(text.keyMap);
    LogFont fieldFont = text.font;
    if (!input_->SetFont(fieldFont))
        input_->setFont(FontFromLogFont(fieldFont));
    logFont_ = text.font;
    logFont_.lfHeight = 0;
    logFont_.lfWidth = 0;
    font_ = FontFromLogFont(logFont_);
    wordList_->SetLetters(text.font.lfCharSet, text.RightToLeft());
}

// The window grows as the form did: the word list and the result list take the extra height,
// the result list and the progress group the extra width; the buttons and fields below the
// word list, and the search buttons, move with the bottom (and the right) edge.
void CSearchELSView::BuildLayout() {
    auto* words = new QGroupBox("  Selected Words  ", this);
    auto* wordsLayout = new QVBoxLayout(words);
    wordsLayout->addWidget(wordList_);

    auto* entry = new QWidget(this);
    auto* entryLayout = new QGridLayout(entry);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    input_->setMinimumHeight(input_->sizeHint().height());
    entryLayout->addWidget(input_, 0, 0, 1, 2);
    entryLayout->addWidget(add_, 1, 0);
    entryLayout->addWidget(remove_, 1, 1);
    entryLayout->addWidget(optionsButton_, 2, 0, 1, 2);
    if (calendar_) {
        entryLayout->addWidget(calendar_, 3, 0);
        entryLayout->addWidget(number_, 3, 1);
    }
    entryLayout->addWidget(animation_, 4, 0, 1, 2, Qt::AlignCenter);

    auto* left = new QVBoxLayout;
    left->addWidget(words, 1);
    left->addWidget(entry, 0);

    auto* results = new QGroupBox("  Search Results  ", this);
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->addWidget(resultList_);

    auto* progress = new QGroupBox("  Search Progress  ", this);
    auto* progressLayout = new QGridLayout(progress);
    progressLayout->addWidget(new QLabel("Current word", progress), 0, 0);
    progressLayout->addWidget(currentWord_, 0, 1);
    progressLayout->addWidget(new QLabel("Pre-Scan", progress), 0, 2);
    prescan_->setFixedWidth(70);
    progressLayout->addWidget(prescan_, 0, 3);
    progressLayout->addWidget(status_, 1, 0, 1, 4);
    progressLayout->addWidget(bar_, 2, 0, 1, 4);
    progressLayout->setColumnStretch(1, 1);

    auto* search = new QGroupBox("  Search  ", this);
    auto* searchLayout = new QVBoxLayout(search);
    searchLayout->addWidget(begin_);
    searchLayout->addWidget(cancel_);
    searchLayout->addWidget(significance_);
    searchLayout->addStretch(1);

    auto* bottomRight = new QHBoxLayout;
    bottomRight->addWidget(progress, 1);
    bottomRight->addWidget(search, 0);

    auto* right = new QVBoxLayout;
    right->addWidget(results, 1);
    right->addLayout(bottomRight, 0);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 0);
    columns->addLayout(right, 1);
    auto* main = new QVBoxLayout(this);
    // The imported text's title keeps its place and size at the top.
    if (title_) {
        auto* titleRow = new QHBoxLayout;
        title_->setFixedWidth(360);
        titleRow->addWidget(title_);
        titleRow->addStretch(1);
        main->addLayout(titleRow, 0);
    }
    main->addLayout(columns, 1);
    words->setFixedWidth(std::max(words->sizeHint().width(), 190));
    entry->setFixedWidth(words->width());
    resize(760, 440);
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
    return status_->text();
}

QString CSearchELSView::ShownWord(std::string_view readingOrder) const {
    return wordList_->ShownText(readingOrder, wordList_->RightToLeft());
}

void CSearchELSView::AddWord() {
    if (imported_) {
        // The field is emptied before the length check here; a rejected word is one letter,
        // quickly typed again.
        const std::string& drawn = input_->Text();
        const std::string reading = wordList_->RightToLeft() ? ReverseString(drawn) : drawn;
        input_->Clear();
        input_->update();
        input_->setFocus();
        if (reading.size() > 1)
            wordList_->AddWord(reading);
        else
            ShowMessage(this, "Word must consist of at least 2 characters");
        return;
    }
    const std::string reading = ReverseString(input_->Text());
    if (reading.size() > 1) {
        wordList_->AddWord(reading);
        input_->Clear();
        input_->update();
    } else {
        ShowMessage(this, "Word must consist of at least 2 characters");
    }
}

void CSearchELSView::RemoveWord() {
    if (wordList_->Count() > 0)
        wordList_->RemoveAt(wordList_->RememberedSelection());
}

void CSearchELSView::OpenOptions() {
    if (imported_) {
        options_.rangeStart = options_.rangeEnd = 0;
        options_.entireRangeOnly = 1;
        options_.reverseForDisplay = wordList_->RightToLeft() ? 1 : 0;
    }
    CElsOptionsDlg dialog(options_, *wordList_, files_ ? files_->Tables().corpusRanges : NoRanges(),
                          this);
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
    input_->SetText(ReverseString(*readingOrder));
    input_->update();
}

void CSearchELSView::BeginSearch() {
    if (phase_ != ElsSearchPhase::kIdle)
        return;
    const std::size_t wordCount = static_cast<std::size_t>(wordList_->Count());
    if (wordCount == 0) {
        ShowMessage(this, "No words entered for search");
        return;
    }
    if (!SetSearchParameters(wordCount))
        return;
    if (CTavlonApp* app = CTavlonApp::Instance())
        engine_->SetPrescanDepth(app->prescanDepth.load());
    // The engine keeps its own copy of each word, so the list may change while it runs.
    for (int i = 0; i < wordList_->Count(); ++i) {
        SearchWord word = wordList_->WordAt(i);
        engine_->AddWord(word);
    }

    static_cast<void>(bridge_->TakePending());
    results_.clear();
    rows_.clear();
    resultList_->Clear();
    clickFirst_ = options_.rangeStart;
    clickLast_ = options_.rangeEnd;
    KeepListedSearch();

    phase_ = ElsSearchPhase::kScanningWords;
    begin_->setEnabled(false);
    cancel_->setEnabled(true);
    significance_->setEnabled(false);
    status_->setText(QString::fromLatin1(SearchStatusText(phase_, false)));

    if (!engine_->Run()) {
        phase_ = ElsSearchPhase::kIdle;
        begin_->setEnabled(true);
        cancel_->setEnabled(false);
        status_->setText(QString::fromLatin1(SearchStatusText(phase_, false)));
        ShowMessage(this, "Problem starting search");
        return;
    }
    timer_.start();
    animation_->Play(kLoopFirstFrame, kLoopLastFrame);
}

bool CSearchELSView::SetSearchParameters(std::size_t wordCount) {
    if (!imported_) {
        const SearchParams params = SearchParamsFor(options_, wordCount, &locationIndex_);
        if (!files_ || !engine_->SetSearchParam(files_->TanachDat(), params)) {
            ShowMessage(this, "Problem setting search parameters");
            return false;
        }
        return true;
    }
    // The whole text, its letters through its own table; the minimum-skip cache knows it by
    // its name and content, so a later text given the same name does not reuse its skips.
    options_.rangeStart = options_.rangeEnd = 0;
    const std::filesystem::path dat = imported_->basePath.string() + kLetterStreamExtension;
    const std::filesystem::path folder = imported_->basePath.parent_path();
    std::error_code ec;
    const std::uintmax_t letters = std::filesystem::file_size(dat, ec);
    if (!ec && !LineIndexCoversLetters(lineIndex_, letters)) {
        ShowMessage(this, kDamagedTextMessage);
        return false;
    }
    const std::optional<std::string> fileId = ImportedFileId(folder, imported_->text);
    if (!fileId ||
        !engine_->SetSearchParam(dat, SearchParamsFor(options_, wordCount, &lineIndex_, *fileId,
                                                      imported_->text.codeChars.data()))) {
        ShowMessage(this, "Problem setting search parameters");
        return false;
    }
    return true;
}

void CSearchELSView::CancelSearch() {
    engine_->Cancel();
    cancel_->setEnabled(false);
    animation_->Stop();
}

void CSearchELSView::OnTimer() {
    if (phase_ == ElsSearchPhase::kIdle)
        return;
    const ElsSearchProgress progress = SearchProgress(phase_, ReadSearchCounters(*engine_));
    if (phase_ == ElsSearchPhase::kScanningWords) {
        if (progress.prescanSkip != prescanValue_) {
            prescanValue_ = progress.prescanSkip;
            prescan_->setText(QString::number(static_cast<unsigned>(prescanValue_)));
        }
        if (progress.currentWord != shownWord_)
            SetCurrentWord(progress.currentWord);
    }
    if (progress.percent != shownPercent_) {
        shownPercent_ = progress.percent;
        bar_->SetPos(shownPercent_);
    }
}

// The list may have changed since the search began: a word that is gone shows nothing.
void CSearchELSView::SetCurrentWord(int index) {
    shownWord_ = index;
    if (index >= 0 && index < wordList_->Count())
        currentWord_->setText(ShownWord(wordList_->WordAt(index).word));
    else
        currentWord_->clear();
}

void CSearchELSView::OnResultsPending() {
    if (!closing_)
        DrainResults();
}

void CSearchELSView::DrainResults() {
    std::vector<ElsResult> arrived = bridge_->TakePending();
    if (arrived.empty())
        return;
    std::vector<ReportRow> batch;
    batch.reserve(arrived.size());
    for (ElsResult& result : arrived) {
        const int index = static_cast<int>(results_.size());
        ElsResultRow row = FormatElsResultRow(result, index);
        batch.push_back(
            {{QString::fromStdString(row.location), QString::fromStdString(row.proximity),
              QString::fromStdString(row.line), QString::fromStdString(row.skips)},
             index});
        rows_.push_back(std::move(row));
        results_.push_back(std::move(result));
    }
    resultList_->AddRows(std::move(batch));
}

void CSearchELSView::OnWordsScanned() {
    if (closing_ || phase_ == ElsSearchPhase::kIdle)
        return;
    shownPercent_ = 0;
    shownWord_ = -1;
    currentWord_->clear();
    phase_ = ElsSearchPhase::kScanningProximity;
    status_->setText(QString::fromLatin1(SearchStatusText(phase_, false)));
    bar_->SetPos(0);
    prescanValue_ = 0;
    prescan_->setText("0");
}

void CSearchELSView::OnSearchDone(int code) {
    if (closing_)
        return;
    // The last results were posted before this call; take any still waiting first.
    DrainResults();
    timer_.stop();
    animation_->Stop();
    ShowIdle(SearchStatusText(ElsSearchPhase::kIdle, true));
    if (code == kSearchFailed)
        ShowMessage(this, "Insufficient memory to complete search.");
    else if (code == kSearchLimitExceeded)
        ShowMessage(this, "Result limit exceeded. Try to narrow the search space.");
    emit searchFinished(code);
}

void CSearchELSView::ShowIdle(const char* status) {
    currentWord_->clear();
    prescanValue_ = 0;
    prescan_->setText("0");
    shownPercent_ = 0;
    shownWord_ = -1;
    phase_ = ElsSearchPhase::kIdle;
    bar_->SetPos(0);
    begin_->setEnabled(true);
    cancel_->setEnabled(false);
    significance_->setEnabled(listedSearch_ && !results_.empty());
    status_->setText(QString::fromLatin1(status));
}

// The words and options of the search just begun, which the engine has copied: later edits of
// the list or the options do not change what a significance test of its results runs.
void CSearchELSView::KeepListedSearch() {
    std::vector<SearchWord> words;
    for (int i = 0; i < wordList_->Count(); ++i)
        words.push_back(wordList_->WordAt(i));
    const CTavlonApp* app = CTavlonApp::Instance();
    const int prescan = app ? app->prescanDepth.load() : 3;
    listedSearch_.reset();
    if (imported_)
        listedSearch_ =
            SignificanceQueryFor(imported_->basePath.string() + kLetterStreamExtension, options_,
                                 std::move(words), prescan, imported_->text.codeChars.data());
    else if (files_)
        listedSearch_ =
            SignificanceQueryFor(files_->TanachDat(), options_, std::move(words), prescan);
}

void CSearchELSView::OpenSignificance() {
    if (phase_ != ElsSearchPhase::kIdle || !listedSearch_ || results_.empty())
        return;
    auto* setup = new SignificanceSetupDlg(imported_.has_value(), this);
    setup->setAttribute(Qt::WA_DeleteOnClose);
    connect(setup, &QDialog::accepted, this, [this, setup, query = *listedSearch_]() mutable {
        const SignificanceSettings& settings = setup->Settings();
        query.controls = settings.controls;
        query.kind = settings.kind;
        query.seed = settings.seed;
        auto* test = new SignificanceDlg(std::move(query), this);
        test->setAttribute(Qt::WA_DeleteOnClose);
        test->show();
    });
    setup->open();
}

void CSearchELSView::SortByColumn(int column) {
    if (column < 0 || column >= static_cast<int>(kElsResultColumns.size()))
        return;
    resultList_->SortRows([this, column](const QVariant& a, const QVariant& b) {
        return ElsRowBefore(rows_[static_cast<size_t>(a.toInt())].sort,
                            rows_[static_cast<size_t>(b.toInt())].sort, column);
    });
}

void CSearchELSView::OpenResult(int row) {
    const QVariant data = resultList_->RowData(row);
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
        self->WriteTextIntoDocument();
        OpenElsMatrix(self->frame_, self->results_[static_cast<size_t>(index)], self->clickFirst_,
                      self->clickLast_);
    });
}

// The matrix draws an imported text's letters from the document: font, direction, tables.
void CSearchELSView::WriteTextIntoDocument() {
    if (!imported_)
        return;
    auto* doc = qobject_cast<CTavlonDoc*>(frame_.Document());
    if (!doc)
        return;
    const ImportedText& text = imported_->text;
    doc->font = logFont_;
    doc->rightToLeft = text.RightToLeft() ? 1 : 0;
    doc->leftToRight = text.RightToLeft() ? 0 : 1;
    doc->importedText = 1;
    doc->importedPath = QString::fromStdString(imported_->basePath.string());
    doc->letterMap = text.codeChars;
    doc->sourceMap = text.charMap;
}

QWidget* CreateSearchELSView(CChildFrame& frame) {
    return new CSearchELSView(frame);
}

} // namespace tavlon::gui
