// result_list_bench: the result list of the search windows with as many rows as a big ELS
// search lists (19,408 for the Torah-word over the Torah at skips 1..1000, and 50,000), added
// in batches as the window takes them from the engine, and sorted by each column as a click
// on its header sorts them. The list is shown (offscreen) so that the view's own work counts.
//
//   Append/<rows>/<batch>   rows added in batches, the events handled after each batch
//   Sort/<rows>/<column>    one sort of a shuffled list by column 0..3
//
// Run with QT_QPA_PLATFORM=offscreen (set when missing). Needs no corpus.

#include "els/result_row.h"
#include "gui/widgets/report_list.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tavlon::bench {
namespace {

constexpr double kShares[] = {0.25, 0.34, 0.16, 0.18};

std::vector<ElsResultRow>& Rows() {
    static std::vector<ElsResultRow> rows;
    return rows;
}

// Rows shaped like an ELS search's: several results share a proximity or a row width.
void MakeRows(int count) {
    std::mt19937 random(11);
    std::vector<ElsResultRow>& rows = Rows();
    rows.clear();
    for (int i = 0; i < count; ++i) {
        ElsResultRow row;
        const int width = 1 + static_cast<int>(random() % 60);
        const int height = 1 + static_cast<int>(random() % 60);
        const int skip = 1 + static_cast<int>(random() % 1000);
        const bool reversed = random() % 2;
        row.sort.index = i;
        row.sort.position = static_cast<std::uint32_t>(random() % 300000);
        row.sort.proximity = std::sqrt(double(width * width + height * height));
        row.sort.rowWidth = static_cast<int>(random() % 1000) + 1;
        row.sort.signedSkip = reversed ? -skip : skip;
        row.sort.skips = {row.sort.signedSkip};
        char text[64];
        std::snprintf(text, sizeof text, "%2d:%3d:%3d:%d", 1 + i % 5, 1 + i % 50, 1 + i % 30,
                      i % 80);
        row.location = text;
        std::snprintf(text, sizeof text, "%.2f (%d x %d)", row.sort.proximity, width, height);
        row.proximity = text;
        row.line = std::to_string(row.sort.rowWidth);
        row.skips = std::to_string(row.sort.signedSkip);
        rows.push_back(std::move(row));
    }
}

std::unique_ptr<gui::ReportList> NewList() {
    auto list = std::make_unique<gui::ReportList>();
    const char* titles[] = {"Location", "Proximity", "Line", "Skips"};
    for (int c = 0; c < 4; ++c)
        list->InsertColumn(titles[c], kShares[c]);
    list->resize(700, 400);
    list->show();
    QApplication::processEvents();
    return list;
}

void AddAll(gui::ReportList& list, int count, int batchSize) {
    const std::vector<ElsResultRow>& rows = Rows();
    for (int first = 0; first < count; first += batchSize) {
        std::vector<gui::ReportRow> batch;
        for (int i = first; i < std::min(count, first + batchSize); ++i) {
            const ElsResultRow& row = rows[static_cast<size_t>(i)];
            batch.push_back(
                {{QString::fromStdString(row.location), QString::fromStdString(row.proximity),
                  QString::fromStdString(row.line), QString::fromStdString(row.skips)},
                 i});
        }
        list.AddRows(std::move(batch));
        QApplication::processEvents();
    }
}

void SortBy(gui::ReportList& list, int column) {
    const std::vector<ElsResultRow>& rows = Rows();
    list.SortRows([&rows, column](const QVariant& a, const QVariant& b) {
        return ElsRowBefore(rows[static_cast<size_t>(a.toInt())].sort,
                            rows[static_cast<size_t>(b.toInt())].sort, column);
    });
}

void Append(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int batch = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = NewList();
        state.ResumeTiming();
        AddAll(*list, count, batch);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = count;
}

void Sort(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int column = static_cast<int>(state.range(1));
    auto list = NewList();
    AddAll(*list, count, 1000);
    list->SelectRow(count / 2);
    std::mt19937 random(5);
    for (auto _ : state) {
        state.PauseTiming();
        // A shuffled start each time, so no run sorts a list that is sorted already.
        list->SortRows([&random](const QVariant&, const QVariant&) { return false; });
        const std::uint32_t salt = random();
        list->SortRows([salt](const QVariant& a, const QVariant& b) {
            return ((static_cast<std::uint32_t>(a.toInt()) * 2654435761u) ^ salt) <
                   ((static_cast<std::uint32_t>(b.toInt()) * 2654435761u) ^ salt);
        });
        QApplication::processEvents();
        state.ResumeTiming();
        SortBy(*list, column);
        QApplication::processEvents(); // the view lays out and paints the new order
    }
    state.counters["rows"] = count;
}

} // namespace

bool Prepare(const std::filesystem::path&) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "result_list_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    MakeRows(50000);
    return true;
}

void RegisterAll() {
    benchmark::RegisterBenchmark("Append", Append)
        ->Args({19408, 500})
        ->Args({50000, 500})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Sort", Sort)
        ->ArgsProduct({{50000}, {0, 1, 2, 3}})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
}

void PrintSummary() {
    std::printf("Rows are appended in batches of 500 with the events handled after each, as the "
                "ELS window takes them; a sort includes the view's relayout.\n");
}

} // namespace tavlon::bench
