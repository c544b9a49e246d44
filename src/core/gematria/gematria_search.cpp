#include "gematria/gematria_search.h"

#include "gematria/gematria_find.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <span>
#include <vector>

namespace tavlon {

namespace {

// Progress and the cancel flag are looked at once per block.
constexpr std::uint32_t kBlockSize = 64 * 1024;

void Refuse(const char* line) {
    std::cerr << line << "\n";
}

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

CGematriaSearch::~CGematriaSearch() {
    cancel.store(1, std::memory_order_relaxed);
    const bool fromWorker = worker_.joinable() && worker_.get_id() == std::this_thread::get_id();
    {
        std::lock_guard lock(queue_->mutex);
        queue_->stop = true;
        // A search started from inside OnDone would run on an engine that is gone.
        if (fromWorker)
            queue_->pending = false;
    }
    queue_->wake.notify_all();
    if (worker_.joinable()) {
        if (fromWorker)
            worker_.detach();
        else
            worker_.join();
    }
}

bool CGematriaSearch::Run(int target, int method, GematriaUnit unit) {
    if (!client_) {
        Refuse("E_FAIL: CGematriaSearch::Run - no client set");
        return false;
    }
    if (inProgress.load()) {
        // The running search keeps its cancel flag: a cancel just asked for still stops it.
        Refuse("E_FAIL: CGematriaSearch::Run - search already in progress");
        return false;
    }
    // The worker may still be inside the last search's OnDone, possibly the very call that
    // starts this search; it takes this one up when that call returns.
    std::lock_guard lock(queue_->mutex);
    cancel.store(0);
    unit_ = unit;
    method_ = method;
    target_ = target;
    progressTotal.store(0);
    progressDone.store(0);
    inProgress.store(1);
    queue_->pending = true;
    queue_->busy = true;
    if (!worker_.joinable())
        worker_ = std::thread(&CGematriaSearch::WorkerLoop, this, queue_);
    queue_->wake.notify_one();
    return true;
}

void CGematriaSearch::Wait() {
    if (worker_.joinable() && worker_.get_id() == std::this_thread::get_id())
        return;
    std::unique_lock lock(queue_->mutex);
    queue_->idle.wait(lock, [&] { return !queue_->busy; });
}

void CGematriaSearch::WorkerLoop(CGematriaSearch* engine, std::shared_ptr<Queue> queue) {
    std::unique_lock lock(queue->mutex);
    for (;;) {
        queue->wake.wait(lock, [&] { return queue->pending || queue->stop; });
        if (!queue->pending)
            return;
        queue->pending = false;
        lock.unlock();
        engine->Search();
        lock.lock();
        if (!queue->pending) {
            queue->busy = false;
            queue->idle.notify_all();
        }
    }
}

void CGematriaSearch::Finish(int code) {
    GematriaSearchClient* client = client_;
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

} // namespace tavlon
