#pragma once
// CGematriaSearch: every word, or every verse, of the Hebrew text (Tanach.dat) whose value by a
// gematria method equals a target, found on a worker thread and handed to a client one by one
// in text order.

#include "gematria/unit_scan.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavlon {

// Completion codes of a gematria search.
enum GematriaDoneCode : int {
    kGematriaCancelled = 0,
    kGematriaFailed = 1, // the text could not be read
    kGematriaNoFinds = 3,
    kGematriaHasFinds = 4,
};

// The search's owner. Both calls come on the worker thread, OnDone last; the worker waits for
// each call to return.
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
    // Cancels a running search and waits for the worker thread, which may be inside OnDone: a
    // client that hands OnDone to the destroying thread must have answered it before. Destroyed
    // from inside OnDone, the engine lets its worker end on its own.
    ~CGematriaSearch();
    CGematriaSearch(const CGematriaSearch&) = delete;
    CGematriaSearch& operator=(const CGematriaSearch&) = delete;

    // Tanach.dat; read by the next Run.
    void SetDataPath(const std::filesystem::path& path) { dataPath_ = path; }
    // Not while a search runs: the worker calls the client it started with.
    void SetClient(GematriaSearchClient* client) { client_ = client; }

    // Starts a search for target by a calculator number (GematriaMethod) over words or verses.
    // Refused, with an "E_FAIL: " line on standard error and nothing changed, without a client
    // or while a search runs.
    bool Run(int target, int method, GematriaUnit unit);

    // Waits until the last search has ended, its OnDone returned. Not from a client call.
    void Wait();

    GematriaUnit Unit() const { return unit_; }
    int Method() const { return method_; }
    int Target() const { return target_; }

    // Written by one side and read by the other without locks.
    std::atomic<int> inProgress{0};
    std::atomic<int> cancel{0};
    std::atomic<std::uint32_t> progressTotal{0}; // letters in the text
    std::atomic<std::uint32_t> progressDone{0};  // the position being examined

private:
    // What the worker thread and the engine share; the worker holds it, so it outlives an
    // engine destroyed from inside OnDone.
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake; // a search to run, or the end
        std::condition_variable idle; // the last search has ended
        bool pending = false;         // a search waits for the worker
        bool busy = false;            // from Run until that search's OnDone has returned
        bool stop = false;
    };
    // One thread serves every search of the engine: starting a thread costs as much as a
    // good part of a search.
    static void WorkerLoop(CGematriaSearch* engine, std::shared_ptr<Queue> queue);
    // One search; touches nothing of the engine after its OnDone.
    void Search();
    void Finish(int code);

    std::filesystem::path dataPath_;
    GematriaSearchClient* client_ = nullptr;
    GematriaUnit unit_ = GematriaUnit::kWords;
    int method_ = 0;
    int target_ = 0;
    std::vector<std::uint8_t> text_; // the text of the last search, read by the worker
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    std::thread worker_;
};

} // namespace tavlon
