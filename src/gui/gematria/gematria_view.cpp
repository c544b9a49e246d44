/*
 * The typed Hebrew word's value is shown for the chosen method in a field and for every method in
 * a table, and a search for that value over words or verses runs on the engine's worker thread.
 * Finds travel from the engine through GematriaRelay, whose BatchRelay hands them to DrainFinds on
 * this thread. Each find becomes an entry in the parallel vectors finds_ and rows_, and its list
 * row stores that entry's index as row data. Sorting, copying, opening a find, exporting and
 * saving all map list rows back to the entries through that index. The session object decides
 * which buttons and commands are live.
 */
#include "gui/gematria/gematria_view.h"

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
#include "gui/widgets/percent_bar.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/session_controls.h"
#include "gui/widgets/tavlon_button.h"

#include "corpus/hebrew_letters.h"
#include "files/program_files.h"
#include "gematria/gematria_methods.h"
#include "gematria/gematria_report.h"
#include "gematria/gematria_search.h"
#include "report/report_about.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <ctime>
#include <sstream>

namespace tavlon::gui {

namespace {

// Fractions of the list's width for the Location and Word columns, as InsertColumn takes them;
// together they leave a tenth unassigned.
constexpr double kLocationShare = 0.30;
constexpr double kWordShare = 0.60;
constexpr int kHebrewBookText = 1;  // the book viewer's Hebrew pane
constexpr int kWordFontHeight = 14; // pixels

// One find as the worker reports it, queued until DrainFinds turns it into a GematriaFind and a
// row.
struct GematriaArrival {
    std::uint32_t position;
    std::string drawn;
    GematriaUnit unit;
};

} // namespace

// The engine's client calls, handed to the window without making the worker wait: finds in
// batches, the end behind the last of them.
class GematriaRelay : public GematriaSearchClient {
public:
    // findsPending is the call made on the receiver when pushed finds are waiting; done is run
    // there with the engine's end code.
    GematriaRelay(QObject* receiver, std::function<void()> findsPending,
                  std::function<void(int)> done)
        : batches(receiver, std::move(findsPending)), done_(std::move(done)) {}

    void OnFound(std::uint32_t position, const std::string& text, GematriaUnit unit) override {
        // Runs on the worker thread; the text is stored in the queued arrival, so nothing refers
        // back to the engine's buffer.
        batches.Push({position, text, unit});
    }
    void OnDone(int code) override {
        // The code is captured by value because the posted call runs later, on the window's
        // thread.
        batches.Post([this, code] { done_(code); });
    }

    BatchRelay<GematriaArrival> batches;

private:
    std::function<void(int)> done_;
};

CGematriaView::CGematriaView(CChildFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    files_ = frame.Context().files;
    // Without files (some tests) the index stays unopened and the engine gets no data path; the
    // result of Open is not checked.
    if (files_)
        static_cast<void>(locationIndex_.Open(files_->TanachIdx()));

    // The relay is made before the engine so the client pointer handed to SetClient is valid from
    // the engine's first moment.
    relay_ = std::make_unique<GematriaRelay>(
        this, [this] { DrainFinds(); }, [this](int code) { OnSearchDone(code); });
    engine_ = std::make_unique<CGematriaSearch>();
    engine_->SetClient(relay_.get());
    if (files_)
        engine_->SetDataPath(files_->TanachDat());

    BuildControls();
    BuildLayout();

    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &CGematriaView::OnTimer);

    KeepActiveHebInput(frame_, input_);

    openReport = DesktopReportOpener();
    chooseResultsFile = [this] { return ChooseResultsFile(this, files_); };
    input_->setFocus();
}

CGematriaView::~CGematriaView() {
    // Set first, so that any posted DrainFinds or OnSearchDone reaching this object during
    // teardown returns at once.
    closing_ = true;
    // The relay never makes the worker wait for this thread, so the worker ends on its own;
    // its posted calls die with this object.
    engine_->Cancel();
    // Waits for the cancelled worker to stop, so it can no longer call the relay or engine after
    // the destructor body.
    engine_->Wait();
}

void CGematriaView::BuildControls() {
    input_ = new CHebInputWnd(this);
    input_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    LogFont logFont;
    SetupHebrewInput(input_, logFont);
    // Each character typed or removed in the Hebrew field recomputes the value field and the
    // table.
    connect(input_, &CHebInputWnd::characterNotified, this, &CGematriaView::ShowWordValue);

    value_ = new QLineEdit("0", this);
    value_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), value_));
    value_->setAlignment(Qt::AlignRight);
    // textEdited comes only from the user's typing, never from the view's own setText.
    connect(value_, &QLineEdit::textEdited, this, &CGematriaView::OnValueEdited);

    // Button ids equal display indices, the same numbers the table rows use, so idClicked and
    // cellClicked both give SelectMethod a display index.
    auto* methodGroup = new QButtonGroup(this);
    for (int i = 0; i < kGematriaMethodCount; ++i) {
        const std::string_view name = GematriaButtonName(i);
        methods_[static_cast<size_t>(i)] =
            new QRadioButton(QString::fromLatin1(name.data(), static_cast<int>(name.size())), this);
        methodGroup->addButton(methods_[static_cast<size_t>(i)], i);
    }
    methods_[0]->setChecked(true);
    connect(methodGroup, &QButtonGroup::idClicked, this, &CGematriaView::SelectMethod);

    valueTable_ = new QTableWidget(kGematriaMethodCount, 2, this);
    valueTable_->setObjectName("valueTable");
    valueTable_->setHorizontalHeaderLabels({"Method", "Value"});
    valueTable_->verticalHeader()->hide();
    valueTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    valueTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    valueTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    valueTable_->setFocusPolicy(Qt::NoFocus);
    valueTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    valueTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    valueTable_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    valueTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int i = 0; i < kGematriaMethodCount; ++i) {
        const std::string_view name = GematriaButtonName(i);
        valueTable_->setItem(
            i, 0,
            new QTableWidgetItem(QString::fromLatin1(name.data(), static_cast<int>(name.size()))));
        auto* value = new QTableWidgetItem("0");
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valueTable_->setItem(i, 1, value);
    }
    valueTable_->resizeColumnToContents(0);
    // As tall as its seven rows, so every value shows without scrolling.
    valueTable_->resizeRowsToContents();
    // Header height plus both frame edges plus every row: for example, a 24-pixel header, 1-pixel
    // frame and seven 30-pixel rows give 24 + 2 + 210 = 236.
    int tableHeight =
        valueTable_->horizontalHeader()->sizeHint().height() + 2 * valueTable_->frameWidth();
    for (int i = 0; i < kGematriaMethodCount; ++i)
        tableHeight += valueTable_->rowHeight(i);
    valueTable_->setFixedHeight(tableHeight);
    // Column 0 is sized to its names; 80 more pixels are left for the value column.
    valueTable_->setMinimumWidth(valueTable_->columnWidth(0) + 80);
    valueTable_->selectRow(0);
    // A click on a row chooses that method, as its button does.
    connect(valueTable_, &QTableWidget::cellClicked, this,
            [this](int row, int) { SelectMethod(row); });

    words_ = new QRadioButton("Search words", this);
    verses_ = new QRadioButton("Search verses", this);
    words_->setChecked(true);

    begin_ = new TavlonButton("Begin Search", this);
    cancel_ = new TavlonButton("Cancel Search", this);
    cancel_->setEnabled(false);
    bar_ = new PercentBar(this);

    resultList_ = new ReportList(this);
    resultList_->SelectManyRows();
    resultList_->InsertColumn("Location", kLocationShare);
    resultList_->InsertColumn("Word", kWordShare);
    // The face at 14 pixels, made as tall as the locations beside it.
    QFont wordFont(QString::fromLatin1(kHebrewFaceName));
    wordFont.setPixelSize(kWordFontHeight);
    resultList_->SetColumnFont(1, HebrewBesideText(wordFont, resultList_->font()));
    // Found text is in drawing order: its right end is where a verse starts, so a verse too
    // long for the column loses its middle, never its first words.
    resultList_->SetColumnElide(1, Qt::ElideMiddle);

    connect(begin_, &QPushButton::clicked, this, &CGematriaView::BeginSearch);
    connect(cancel_, &QPushButton::clicked, this, &CGematriaView::CancelSearch);
    connect(resultList_, &ReportList::headerClicked, this, &CGematriaView::SortByColumn);
    // Copied rows hold the found text in reading order, as other programs lay it out.
    resultList_->copyCells = [this](int row) -> std::vector<std::string> {
        const QVariant data = resultList_->RowData(row);
        const GematriaRow& shown = rows_[static_cast<std::size_t>(data.toInt())];
        return {shown.location, QString::fromStdString(HebrewToUtf8(ReverseString(shown.drawn)))
                                    .trimmed()
                                    .toStdString()};
    };
    connect(resultList_, &ReportList::rowActivated, this, &CGematriaView::OpenFind);
}

// The Hebrew field, the progress bar and the list take the extra width; the list takes the
// extra height; the search buttons keep to the right edge.
void CGematriaView::BuildLayout() {
    auto* top = new QGridLayout;
    top->addWidget(new QLabel("Hebrew word", this), 0, 0);
    input_->setMinimumHeight(input_->sizeHint().height());
    top->addWidget(input_, 0, 1);
    top->addWidget(begin_, 0, 2);
    top->addWidget(new QLabel("Value", this), 1, 0);
    value_->setFixedWidth(100);
    top->addWidget(value_, 1, 1, Qt::AlignLeft);
    top->addWidget(cancel_, 1, 2);
    top->setColumnStretch(1, 1);

    auto* methodBox = new QGroupBox("  Method  ", this);
    auto* methodLayout = new QGridLayout(methodBox);
    for (int i = 0; i < kGematriaMethodCount; ++i)
        methodLayout->addWidget(methods_[static_cast<size_t>(i)], i % 4, i / 4);

    auto* unitBox = new QGroupBox("  Search  ", this);
    auto* unitLayout = new QVBoxLayout(unitBox);
    unitLayout->addWidget(words_);
    unitLayout->addWidget(verses_);
    unitLayout->addStretch(1);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(methodBox, 1);
    boxes->addWidget(unitBox, 0);
    auto* left = new QVBoxLayout;
    left->addLayout(boxes);
    left->addStretch(1);
    auto* choices = new QHBoxLayout;
    choices->addLayout(left, 1);
    choices->addWidget(valueTable_, 0, Qt::AlignTop);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(choices);
    main->addWidget(bar_);
    main->addWidget(resultList_, 1);
    count_ = new QLabel(this);
    count_->setObjectName("resultCount");
    main->addWidget(count_);
    // At least 560 by 520 pixels, even when the widgets ask for less.
    resize(sizeHint().expandedTo(QSize(560, 520)));
}

void CGematriaView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show sets the minimum, so later resizes and reshows do not move it.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The window cannot be made smaller than it opened; the frame has its size once the
    // workspace has placed it.
    QTimer::singleShot(0, &frame_, [frame = &frame_] { frame->KeepOpeningSizeAsMinimum(); });
}

int CGematriaView::Value() const {
    // An empty field gives 0, which BeginSearch refuses; the validator's nine digits keep any
    // typed value inside an int.
    return value_->text().toInt();
}

void CGematriaView::ShowWordValue() {
    // The table and buttons work in display order; the engine's method number is looked up before
    // the value is computed.
    const int method = GematriaMethodOfDisplay(methodIndex_);
    value_->setText(QString::number(GematriaValue(input_->Text(), method)));
    ShowValueRow();
}

void CGematriaView::ShowValueRow() {
    const auto row = GematriaValueRow(input_->Text());
    for (int i = 0; i < kGematriaMethodCount; ++i)
        valueTable_->item(i, 1)->setText(QString::number(row[static_cast<std::size_t>(i)]));
}

// A typed value replaces the word it was computed from.
void CGematriaView::OnValueEdited() {
    // Nothing to replace when the word is already empty.
    if (input_->Text().empty())
        return;
    input_->Clear();
    input_->update();
    // The table is recomputed from the now empty word.
    ShowValueRow();
}

void CGematriaView::SelectMethod(int displayIndex) {
    if (displayIndex < 0 || displayIndex >= kGematriaMethodCount)
        return;
    // Button, table row and value field are kept in step, whichever of the button or the row was
    // clicked.
    methodIndex_ = displayIndex;
    methods_[static_cast<size_t>(displayIndex)]->setChecked(true);
    valueTable_->selectRow(displayIndex);
    ShowWordValue();
}

void CGematriaView::SelectUnit(GematriaUnit unit) {
    (unit == GematriaUnit::kVerses ? verses_ : words_)->setChecked(true);
}

void CGematriaView::BeginSearch() {
    const int value = Value();
    // A zero value, an empty field included, or a session that cannot begin starts nothing.
    if (value == 0 || !session_.CanBegin())
        return;
    const GematriaUnit unit = verses_->isChecked() ? GematriaUnit::kVerses : GematriaUnit::kWords;
    session_.Begin();
    ShowSession();
    // On a failed start the old results are kept, since the clears below come only after a
    // successful Run.
    if (!engine_->Run(value, GematriaMethodOfDisplay(methodIndex_), unit)) {
        session_.StartFailed();
        ShowSession();
        ShowMessage(this, "Problem starting search");
        return;
    }
    // DrainFinds runs on this thread, so finds the worker pushes before these clears are taken
    // only after them and get indices from 0.
    finds_.clear();
    rows_.clear();
    resultList_->Clear();
    // New rows come in the order they are found.
    order_ = {};
    resultList_->ShowSortIndicator(-1, false);
    // The timer polls the engine's percent; finds and the end arrive through the relay instead.
    timer_.start();
}

void CGematriaView::CancelSearch() {
    engine_->Cancel();
    session_.Cancel();
    ShowSession();
}

void CGematriaView::OnTimer() {
    // The bar is moved only when SetPercent reports a change.
    if (session_.SetPercent(engine_->Percent()))
        bar_->SetPos(session_.Percent());
}

void CGematriaView::ShowSession() {
    ShowSessionControls(session_, begin_, cancel_, bar_, count_);
}

void CGematriaView::DrainFinds() {
    if (closing_)
        return;
    std::vector<GematriaArrival> arrived = relay_->batches.TakePending();
    if (arrived.empty())
        return;
    std::vector<ReportRow> batch;
    batch.reserve(arrived.size());
    for (GematriaArrival& arrival : arrived) {
        // The index is the find's future position in both finds_ and rows_: with 10 finds already
        // held, the first arrival gets 10.
        const int index = static_cast<int>(finds_.size());
        GematriaFind find = MakeGematriaFind(arrival.position, arrival.drawn, arrival.unit);
        // The location is taken from the find before drawn is moved out of the arrival.
        GematriaRow row{GematriaFindLocation(locationIndex_, find), std::move(arrival.drawn)};
        batch.push_back(
            {{QString::fromStdString(row.location), HebrewDrawingText(row.drawn)}, index});
        finds_.push_back(std::move(find));
        rows_.push_back(std::move(row));
    }
    session_.AddResults(arrived.size());
    // The whole batch goes to the list in one call rather than row by row.
    resultList_->AddRows(std::move(batch));
    ShowResultCount(session_, count_);
}

void CGematriaView::OnSearchDone(int code) {
    if (closing_)
        return;
    // The last finds were posted before this call; take any still waiting first.
    DrainFinds();
    // The timer stops only after the last finds are in, so the count shown is final.
    timer_.stop();
    session_.Finish();
    ShowSession();
    emit searchFinished(code);
}

void CGematriaView::SortByColumn(int column) {
    // Column 0 is Location and column 1 is Word; other header clicks are ignored.
    if (column < 0 || column > 1)
        return;
    order_.Click(column);
    resultList_->ShowSortIndicator(column, order_.descending);
    // The list sorts its row data, which are indices, by comparing the finds they name.
    resultList_->SortRows([this, column](const QVariant& a, const QVariant& b) {
        return order_.InOrder(finds_[static_cast<size_t>(a.toInt())],
                              finds_[static_cast<size_t>(b.toInt())],
                              [column](const GematriaFind& x, const GematriaFind& y) {
                                  return GematriaFindBefore(x, y, column);
                              });
    });
}

void CGematriaView::OpenFind(int row) {
    const QVariant data = resultList_->RowData(row);
    // A row without data (or out of range below) opens nothing.
    if (!data.isValid())
        return;
    const int index = data.toInt();
    if (index < 0 || index >= static_cast<int>(finds_.size()))
        return;
    // Opened after the list's notification has returned, so the new window's activation does
    // not happen inside the list's own mouse handling.
    const GematriaFind find = finds_[static_cast<size_t>(index)];
    // The find is captured by copy, so a new search clearing finds_ before this runs does not
    // affect it.
    QTimer::singleShot(0, this, [this, find] {
        CConcordance* book = OpenBookAtLetter(frame_.Context(), kHebrewBookText, find.FirstLetter(),
                                              find.MarksVerse(), "Gematria Text Location");
        // A verse find marks its verse in the book; a word find highlights its text instead.
        if (book && !find.MarksVerse())
            book->AddHighlightWord(kHebrewBookText, find.text);
    });
}

bool CGematriaView::IsCommandEnabled(int commandId) const {
    // Both commands need usable results and at least one row; any other command is disabled.
    return (commandId == ID_EXPORT_RESULTS || commandId == ID_SAVE_RESULTS_AS) &&
           session_.CanUseResults() && resultList_->RowCount() > 0;
}

void CGematriaView::OnCommand(int commandId) {
    if (!IsCommandEnabled(commandId))
        return;
    // Only the two commands pass the check above, so anything else here is Export.
    if (commandId == ID_SAVE_RESULTS_AS)
        SaveResultsAs();
    else
        ExportResults();
}

// The rows as the list shows them now, after any sorting.
std::vector<GematriaRow> CGematriaView::ShownRows() const {
    // Walks the list in its current order and maps each row's index back to rows_.
    std::vector<GematriaRow> shown;
    shown.reserve(static_cast<size_t>(resultList_->RowCount()));
    for (int row = 0; row < resultList_->RowCount(); ++row)
        shown.push_back(rows_[static_cast<size_t>(resultList_->RowData(row).toInt())]);
    return shown;
}

void CGematriaView::ExportResults() {
    // The report lists the rows for the value and method of the search that found them.
    const std::vector<GematriaRow> shown = ShownRows();
    const std::vector<std::string> stamp =
        StampLines(MakeReportStamp(std::time(nullptr)), shown.size());
    std::ostringstream rtf(std::ios::binary);
    if (!WriteGematriaReport(rtf, engine_->Target(), input_->Text(),
                             GematriaDisplayOfMethod(engine_->Method()), stamp, shown))
        return;
    // Without program files the report is written but never shown.
    if (files_)
        ShowReport(this, files_->ReportFile(), rtf.str(), openReport);
}

bool CGematriaView::SaveResultsAs() {
    // No chooser, or a cancelled choice, saves nothing and returns false.
    const QString chosen = chooseResultsFile ? chooseResultsFile() : QString();
    if (chosen.isEmpty())
        return false;
    const std::vector<GematriaRow> shown = ShownRows();
    const std::vector<std::string> stamp =
        StampLines(MakeReportStamp(std::time(nullptr)), shown.size());
    // The engine keeps its own method number; it is turned back into the display index the report
    // uses.
    const int method = GematriaDisplayOfMethod(engine_->Method());
    ResultsToSave results;
    results.table.title = "Gematria Search Results";
    results.table.about = GematriaSearchAbout(
        engine_->Target(), HebrewToUtf8(ReverseString(input_->Text())), method, engine_->Unit());
    // The stamp lines follow the description of the search.
    results.table.about.insert(results.table.about.end(), stamp.begin(), stamp.end());
    results.table.columns.assign(kGematriaColumns.begin(), kGematriaColumns.end());
    // Hebrew in reading order, as other programs lay it out.
    for (const GematriaRow& row : shown)
        results.table.rows.push_back({row.location, HebrewToUtf8(ReverseString(row.drawn))});
    // The lambda captures stamp, shown and method by reference, so it can be used only until this
    // function returns.
    results.rtf = [&](std::ostream& out) {
        return WriteGematriaReport(out, engine_->Target(), input_->Text(), method, stamp, shown);
    };
    return SaveResultsFile(this, files_, chosen, results);
}

QWidget* CreateGematriaView(CChildFrame& frame) {
    return new CGematriaView(frame);
}

} // namespace tavlon::gui
