#include "gematria/gematria_search.h"

#include "base/diagnostics.h"
#include "gematria/gematria_find.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace tavlon {

namespace {

// Progress and the cancel flag are looked at once per block.
constexpr std::uint32_t kBlockSize = 64 * 1024;

// Reads the whole file into buffer, whose storage is kept from one search to the next: a
// fresh megabyte for every search costs as much as reading it.
bool ReadText(const std::filesystem::path& path, std::vector<std::uint8_t>& buffer) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Offsets are 32-bit throughout the program's files.
    if (ec || size > 0xFFFFFFFFull)
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return false;
    buffer.resize(static_cast<std::size_t>(size));
    return std::fread(buffer.data(), 1, buffer.size(), file.get()) == buffer.size() &&
           std::fgetc(file.get()) == EOF; // the file did not grow meanwhile
}

} // namespace

bool CGematriaSearch::Run(int target, int method, GematriaUnit unit) {
    if (!client_) {
        WriteDiagnostic("E_FAIL: CGematriaSearch::Run - no client set");
        return false;
    }
    if (inProgress.load()) {
        // The running search keeps its cancel flag: a cancel just asked for still stops it.
        WriteDiagnostic("E_FAIL: CGematriaSearch::Run - search already in progress");
        return false;
    }
    // The last worker may still be inside its OnDone. From inside that call the task queues
    // this search behind it; from anywhere else the call is about to return, and is waited for.
    if (!task_.OnWorkerThread())
        task_.Wait();
    cancel.store(0);
    unit_ = unit;
    method_ = method;
    target_ = target;
    progressTotal.store(0);
    progressDone.store(0);
    inProgress.store(1);
    // A worker that throws (memory for the text, a client's notification) ends the search as
    // one that failed, with its one OnDone.
    if (!task_.Start([this] { Search(); },
                     [this](const std::exception_ptr&) { Finish(kGematriaFailed); })) {
        inProgress.store(0);
        WriteDiagnostic("E_FAIL: CGematriaSearch::Run - the worker could not be started");
        return false;
    }
    return true;
}

void CGematriaSearch::Finish(int code) {
    GematriaSearchClient* client = client_;
    task_.BeginLastReport();
    inProgress.store(0);
    client->OnDone(code);
}

void CGematriaSearch::Search() {
    if (!ReadText(dataPath_, text_)) {
        Finish(kGematriaFailed);
        return;
    }
    const std::span<const std::uint8_t> text(text_.data(), text_.size());
    const auto length = static_cast<std::uint32_t>(text.size());
    progressTotal.store(length, std::memory_order_relaxed);

    GematriaUnitScanner scanner(unit_, method_, target_);
    std::vector<GematriaUnitScanner::Match> matches;
    std::string drawn; // one buffer for every find's text
    bool found = false;
    auto report = [&] {
        for (const auto& m : matches) {
            // A cancel asked for during a find ends the reports there.
            if (cancel.load(std::memory_order_relaxed))
                break;
            const std::uint32_t position = unit_ == GematriaUnit::kVerses ? m.start + 1 : m.start;
            GematriaFindText(text, m.start, m.end, unit_, drawn);
            client_->OnFound(position, drawn, unit_);
            found = true;
        }
        matches.clear();
    };
    std::uint32_t p = 0;
    while (p < length && !cancel.load(std::memory_order_relaxed)) {
        progressDone.store(p, std::memory_order_relaxed);
        const std::uint32_t to = length - p > kBlockSize ? p + kBlockSize : length;
        scanner.Scan(text, p, to, matches);
        report();
        p = to;
    }
    if (p == length && !cancel.load(std::memory_order_relaxed)) {
        // The last word or verse has no start byte after it.
        if (length > 0)
            progressDone.store(length - 1, std::memory_order_relaxed);
        scanner.Finish(text, matches);
        report();
    }
    Finish(cancel.load() ? kGematriaCancelled : found ? kGematriaHasFinds : kGematriaNoFinds);
}

int CGematriaSearch::Percent() const {
    const std::uint64_t total = progressTotal.load(std::memory_order_relaxed);
    if (total == 0)
        return 0;
    const std::uint64_t done = progressDone.load(std::memory_order_relaxed);
    return static_cast<int>(std::min<std::uint64_t>(done * 100 / total, 100));
}

} // namespace tavlon
