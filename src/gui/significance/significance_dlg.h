#pragma once
// A significance test of a listed ELS search, running in the background: what it tests (words,
// range, controls), a progress bar of the controls done, the best so far and Cancel while it
// runs; then the answer by both statistics (the real value, k, ties, p and mid-p), the
// histogram of the controls by the statistic chosen above it with the real value marked, the
// sentence that says what p means, and "Save Chart..." (the picture with its caption). Closing the
// dialog, or the search window that owns it, cancels the test and waits for its worker.

#include "base/picture_format.h"
#include "gui/base/batch_relay.h"

#include "significance/significance_chart.h"
#include "significance/significance_job.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tavlon {
class ProgramFiles;
} // namespace tavlon

namespace tavlon::gui {

class SignificanceChartView;

class SignificanceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 200;

    // Starts the test of query at once.
    // files: where the chart's save dialog opens (none: the dialog's own choice).
    explicit SignificanceDlg(SignificanceQuery query, QWidget* parent = nullptr,
                             const ProgramFiles* files = nullptr);
    ~SignificanceDlg() override;

    bool Running() const { return timer_.isActive(); }
    void CancelTest();
    void SaveChart();

    // The answer once the test has ended.
    const std::optional<SignificanceResult>& Answer() const { return answer_; }
    const SignificanceQuery& Query() const { return query_; }

    QProgressBar* ProgressBar() const { return bar_; }
    QLabel* ProgressLabel() const { return progress_; }
    QLabel* HeadlineLabel() const { return headline_; }
    QLabel* SentenceLabel() const { return sentence_; }
    QLabel* AboutLabel() const { return about_; }
    // Which statistic the chart and the sentence show.
    QComboBox* StatisticBox() const { return statistic_; }
    SignificanceChartView* Chart() const { return chart_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* SaveButton() const { return save_; }

    // Asks for the file to save the chart in and the filter chosen; nothing when cancelled.
    // Tests put their own here.
    std::function<std::optional<std::pair<QString, PictureFormat>>()> chooseChartFile;

    void done(int result) override;

signals:
    // The test has ended and its answer (or why there is none) is shown.
    void testEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Cancels a running test and waits for its worker.
    void StopTest();
    void OnTimer();
    void OnTestEnded();
    void ShowAnswer(const SignificanceResult& result);
    void ShowStatistic();
    std::optional<std::pair<QString, PictureFormat>> ChooseChartFileWithDialog();

    SignificanceQuery query_;
    std::optional<SignificanceResult> answer_;
    QTimer timer_;
    QProgressBar* bar_ = nullptr;
    QLabel* progress_ = nullptr;
    QLabel* about_ = nullptr;
    QLabel* headline_ = nullptr;
    QComboBox* statistic_ = nullptr;
    QLabel* sentence_ = nullptr;
    SignificanceChartView* chart_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    const ProgramFiles* files_ = nullptr;
    PostedCalls calls_{this}; // the job's end, on this dialog's thread
    SignificanceJob job_;     // last: it ends the worker before the rest goes
};

} // namespace tavlon::gui
