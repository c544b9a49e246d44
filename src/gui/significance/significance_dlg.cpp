/*
 * Runs one significance test in a SignificanceJob while the dialog shows its progress, then its
 * answer. The constructor builds the widgets and starts the job and a timer. OnTimer polls the
 * job's progress counters every kTimerMs. The job's end comes back through calls_ as OnTestEnded,
 * which reads the result and hands it to ShowAnswer. ShowAnswer keeps a finished result in
 * answer_, which ShowStatistic and SaveChart then read. closeEvent, done and the destructor all
 * cancel the job and wait for its worker.
 */
#include "gui/significance/significance_dlg.h"

#include "gui/base/message_box.h"
#include "gui/base/picture_file_dialog.h"
#include "gui/frame/frame_placement.h"
#include "gui/significance/significance_chart_file.h"
#include "gui/significance/significance_chart_view.h"

#include "files/program_files.h"
#include "significance/significance_settings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

namespace tavlon::gui {

namespace {

// Converts by explicit length, so a string_view with no terminating null is read only up to its
// size.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

SignificanceDlg::SignificanceDlg(SignificanceQuery query, QWidget* parent,
                                 const ProgramFiles* files)
    : QDialog(parent), query_(std::move(query)) {
    files_ = files;
    setWindowTitle("Significance");
    QStringList aboutLines;
    // Each line of the test's description becomes one line of the about label.
    for (const std::string& line : SignificanceAbout(SignificanceHeader(query_)))
        aboutLines << Text(line);
    about_ = new QLabel(aboutLines.join('\n'), this);
    about_->setWordWrap(true);
    about_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar_ = new QProgressBar(this);
    // The bar counts controls done, from 0 to the number of controls asked for.
    bar_->setRange(0, query_.controls);
    bar_->setValue(0);
    progress_ = new QLabel(
        Text(SignificanceProgressText(0, query_.controls, SignificanceProgress::kNone)), this);
    headline_ = new QLabel(this);
    headline_->setWordWrap(true);
    headline_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statistic_ = new QComboBox(this);
    // Each item carries its statistic as an int; ShowStatistic casts it back, and ShowAnswer finds
    // the item to select by it.
    statistic_->addItem("Chart: best proximity",
                        static_cast<int>(SignificanceStatistic::kBestProximity));
    statistic_->addItem("Chart: compact matrices",
                        static_cast<int>(SignificanceStatistic::kCompactMatrices));
    // Stays disabled until a finished answer exists, since there is nothing to chart before that.
    statistic_->setEnabled(false);
    // ShowAnswer blocks this signal while it sets the index, then calls ShowStatistic itself.
    connect(statistic_, &QComboBox::currentIndexChanged, this, &SignificanceDlg::ShowStatistic);
    sentence_ = new QLabel(this);
    sentence_->setWordWrap(true);
    sentence_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chart_ = new SignificanceChartView(this);

    cancel_ = new QPushButton("Cancel", this);
    save_ = new QPushButton("Save Chart...", this);
    // Enabled only by a kDone answer, the only status that sets answer_.
    save_->setEnabled(false);
    close_ = new QPushButton("Close", this);
    connect(cancel_, &QPushButton::clicked, this, &SignificanceDlg::CancelTest);
    connect(save_, &QPushButton::clicked, this, &SignificanceDlg::SaveChart);
    connect(close_, &QPushButton::clicked, this, &SignificanceDlg::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(statistic_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about_);
    layout->addWidget(bar_);
    layout->addWidget(progress_);
    layout->addWidget(headline_);
    layout->addWidget(chart_, 1);
    layout->addWidget(sentence_);
    layout->addLayout(buttons);
    // No larger than the screen: at a large scale factor the buttons stay on it.
    PlaceOnScreen(this, QSize(640, 520), parent);

    // SaveChart calls through this member, so replacing it changes how the file is chosen without
    // opening a dialog.
    chooseChartFile = [this] { return ChooseChartFileWithDialog(); };
    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &SignificanceDlg::OnTimer);
    // The end comes through the relay every engine uses; the timer only shows the progress.
    if (!job_.Start(query_, [this] { calls_.Post([this] { OnTestEnded(); }); })) {
        // A job that cannot start is shown as a failed answer straight away. The timer is never
        // started, so Running reports false.
        SignificanceResult failed;
        failed.status = SignificanceStatus::kFailed;
        failed.error = "it could not be started";
        ShowAnswer(failed);
        return;
    }
    // The timer runs only after a successful start. OnTestEnded treats an active timer as the sign
    // that the test is still being shown.
    timer_.start();
}

// Cancels and waits even if StopTest already ran. The worker has ended before any member, calls_
// included, is destroyed.
SignificanceDlg::~SignificanceDlg() {
    timer_.stop();
    job_.Cancel();
    job_.Wait();
}

// Closed by its button, the title bar or Escape: the test ends with the dialog. The worker ends
// soon after a cancel, for each search it runs looks at the flag.
void SignificanceDlg::closeEvent(QCloseEvent* event) {
    StopTest();
    QDialog::closeEvent(event);
}

// Escape, accept and reject reach done rather than closeEvent, so the test is stopped here as
// well.
void SignificanceDlg::done(int result) {
    StopTest();
    QDialog::done(result);
}

// Returns at once when the job has finished and the timer is off. This covers a call from done
// after closeEvent, and a test whose answer is already shown.
void SignificanceDlg::StopTest() {
    if (job_.Finished() && !timer_.isActive())
        return;
    // With the timer stopped first, an end posted later makes OnTestEnded return without showing
    // anything.
    timer_.stop();
    job_.Cancel();
    job_.Wait();
    // A finished answer keeps its text; otherwise the progress counts give way to the cancel
    // notice.
    if (!answer_)
        progress_->setText("The test was cancelled.");
}

// Only asks the job to stop, without waiting. The timer keeps running, and the end still arrives
// through OnTestEnded, which shows the cancelled status from the job's result.
void SignificanceDlg::CancelTest() {
    cancel_->setEnabled(false);
    job_.Cancel();
}

void SignificanceDlg::OnTimer() {
    // The two counters are loaded one after the other, so the count done and the best may come
    // from slightly different moments.
    const SignificanceProgress& progress = job_.Progress();
    const int done = progress.controlsDone.load();
    bar_->setValue(done);
    progress_->setText(
        Text(SignificanceProgressText(done, query_.controls, progress.bestSoFar.load())));
}

void SignificanceDlg::OnTestEnded() {
    // A test stopped with the dialog has nothing more to show.
    if (!timer_.isActive())
        return;
    OnTimer(); // the last progress
    timer_.stop();
    // The job has signalled its end, so waiting here joins the worker before its result is read.
    job_.Wait();
    ShowAnswer(job_.Result());
}

// Called from OnTestEnded, and from the constructor when the job cannot start.
void SignificanceDlg::ShowAnswer(const SignificanceResult& result) {
    cancel_->setEnabled(false);
    switch (result.status) {
    case SignificanceStatus::kCancelled:
        progress_->setText("The test was cancelled.");
        break;
    case SignificanceStatus::kFailed:
        progress_->setText("The test failed: " + Text(result.error) + ".");
        // A failure is also put in a message box, with the same text as the label.
        ShowMessage(this, progress_->text());
        break;
    case SignificanceStatus::kDone:
        // Only a completed test is kept; cancelled and failed ones leave ShowStatistic and
        // SaveChart with nothing to do.
        answer_ = result;
        bar_->setValue(result.controls);
        // The headline gives both statistics, one per line, whichever one the chart shows.
        headline_->setText(Text(StatisticAnswer(result, SignificanceStatistic::kBestProximity)) +
                           "\n" +
                           Text(StatisticAnswer(result, SignificanceStatistic::kCompactMatrices)));
        {
            // Without the blocker, changing the index would call ShowStatistic here. The explicit
            // call below makes it run exactly once, even when the index does not change.
            const QSignalBlocker quiet(statistic_);
            statistic_->setCurrentIndex(
                statistic_->findData(static_cast<int>(ChartStatisticFor(result))));
        }
        statistic_->setEnabled(true);
        ShowStatistic();
        save_->setEnabled(true);
        break;
    }
    // Emitted for every status, failure and cancel included.
    emit testEnded();
}

void SignificanceDlg::ShowStatistic() {
    if (!answer_)
        return;
    // Reads back the statistic stored as item data in the constructor.
    const auto statistic = static_cast<SignificanceStatistic>(statistic_->currentData().toInt());
    chart_->SetHistogram(HistogramOf(*answer_, statistic));
    sentence_->setText(Text(SignificanceSentence(*answer_, statistic)));
}

// A chart exists only after ShowStatistic has run on a finished answer.
void SignificanceDlg::SaveChart() {
    if (!chart_->Histogram())
        return;
    const auto chosen = chooseChartFile();
    // A cancelled chooser and an empty file name both save nothing.
    if (!chosen || chosen->first.isEmpty())
        return;
    QString error;
    // Writes the histogram now shown, in the format the chooser returned; an error text is shown
    // in a message box.
    if (!WriteSignificanceChart(chosen->first, chosen->second, *chart_->Histogram(), nullptr,
                                &error))
        ShowMessage(this, error);
}

// Suggests significance.png in the last folder used for pictures when files_ is set, otherwise the
// bare name. A chosen file's folder is remembered for the next save.
std::optional<std::pair<QString, PictureFormat>> SignificanceDlg::ChooseChartFileWithDialog() {
    const QString name = "significance.png";
    const auto chosen = AskPictureFile(
        this, "Save Chart",
        files_ ? QString::fromStdString(
                     (files_->DialogFolder(SavedFileKind::kPicture) / name.toStdString()).string())
               : name);
    if (files_ && chosen && !chosen->first.isEmpty())
        files_->KeepDialogFolder(SavedFileKind::kPicture, chosen->first.toStdString());
    return chosen;
}

} // namespace tavlon::gui
