#pragma once
// CGematriaSearch: every word, or every verse, of the Hebrew text (Tanach.dat) whose value by a
// gematria method equals a target, found on a worker thread and handed to a client one by one
// in text order.

#include "base/background_task.h"
#include "gematria/unit_scan.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavlon {

// Completion codes of a gematria search.
enum GematriaDoneCode : int {
    kGematriaCancelled = 0,
    kGematriaFailed = 1, // the text could not be read, or the search ran out of memory
    kGematriaNoFinds = 3,
    kGematriaHasFinds = 4,
};

// The search's owner. Both calls come on the worker thread, OnDone last; the worker waits for
// each call to return. When OnDone comes inProgress is already 0, and the worker touches
// nothing of the engine after it. A search whose worker throws (memory, or an exception out of
// OnFound) ends with OnDone(kGematriaFailed).
class GematriaSearchClient {
public:
    virtual ~GematriaSearchClient() = default;
    // position: a word's first letter offset, or a verse's first letter offset + 1. text: the
    // unit in drawing order (GematriaFindText). unit: that of the search that found it.
    virtual void OnFound(std::uint32_t position, const std::string& text, GematriaUnit unit) = 0;
    virtual void OnDone(int code) = 0;
};

class CGematriaSearch {
public:
    CGematriaSearch() = default;
    explicit CGematriaSearch(std::filesystem::path dataPath) : dataPath_(std::move(dataPath)) {}
    // The worker runs through a BackgroundTask (base/background_task.h), whose contract holds
    // here. The destructor cancels a running search and waits until its OnDone has returned, so
    // a client that hands its calls to the destroying thread must first dispatch them until
    // Busy() is false. Never destroy the engine from inside one of its client calls on the
    // worker's thread: the program stops with an "E_FAIL: " line.
    CGematriaSearch(const CGematriaSearch&) = delete;
    CGematriaSearch& operator=(const CGematriaSearch&) = delete;

    // Tanach.dat; read by the next Run.
    void SetDataPath(const std::filesystem::path& path) { dataPath_ = path; }
    // Not while a search runs: the worker calls the client it started with.
    void SetClient(GematriaSearchClient* client) { client_ = client; }

    // Starts a search for target by a calculator number (GematriaMethod) over words or verses.
    // Refused, with an "E_FAIL: " line (base/diagnostics.h) and nothing changed, without a
    // client or while a search runs. Once the last search's OnDone has begun, the next may
    // start: from inside that call on the worker's thread, it runs on the same thread when the
    // call returns; from another thread, Run first waits for that call to return, so it must
    // not come from a thread that the call is waiting on.
    bool Run(int target, int method, GematriaUnit unit);

    // Asks a running search to stop; it ends with OnDone(kGematriaCancelled).
    void Cancel() { task_.Cancel(); }
    // True until the worker has returned from the last search's OnDone.
    bool Busy() const { return task_.Busy(); }
    // Waits until Busy() is false. Refused (false, with an "E_FAIL: " line) from a client call
    // on the worker's thread.
    bool Wait() { return task_.Wait(); }

    // progressDone as a whole percentage of progressTotal (0 while the total is 0).
    int Percent() const;

    GematriaUnit Unit() const { return unit_; }
    int Method() const { return method_; }
    int Target() const { return target_; }

    // Written by one side and read by the other without locks.
    std::atomic<int> inProgress{0};
    std::atomic<int> cancel{0};
    std::atomic<std::uint32_t> progressTotal{0}; // letters in the text
    std::atomic<std::uint32_t> progressDone{0};  // the position being examined

private:
    // One search; touches nothing of the engine after its OnDone.
    void Search();
    void Finish(int code);

    std::filesystem::path dataPath_;
    GematriaSearchClient* client_ = nullptr;
    GematriaUnit unit_ = GematriaUnit::kWords;
    int method_ = 0;
    int target_ = 0;
    std::vector<std::uint8_t> text_; // the text of the last search, read by the worker
    BackgroundTask task_{&cancel};   // last: it ends the worker before the rest goes
};

} // namespace tavlon
