#pragma once
// Runs the character scan or the import on a thread of its own, one at a time. The window
// polls the counters with its timer and hears the end through its ImportClient (called on the
// worker's thread).

#include "import/character_scan.h"
#include "import/import_pipeline.h"

#include <filesystem>
#include <thread>

namespace tavlon {

class ImportWorker {
public:
    ImportWorker() = default;
    // Cancels a running worker and waits for it.
    ~ImportWorker();
    ImportWorker(const ImportWorker&) = delete;
    ImportWorker& operator=(const ImportWorker&) = delete;

    // Both are refused (false) while a worker runs. The job is copied: the caller may change
    // its own tables meanwhile.
    bool StartScan(const std::filesystem::path& source, bool wholeFile, ImportClient& client);
    bool StartImport(const ImportJob& job, ImportClient& client);

    bool Running() const { return progress.running.load(std::memory_order_relaxed) != 0; }
    // Asks the worker to stop; its cancelled report follows.
    void Cancel() { progress.cancel.store(1, std::memory_order_relaxed); }
    // Waits for the worker's thread to end (after its report).
    void Wait();

    ImportProgress progress;

private:
    bool Prepare();
    std::thread thread_;
};

} // namespace tavlon
