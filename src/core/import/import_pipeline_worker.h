#pragma once
// Runs the character scan or the import on a thread of its own, one at a time. The window
// polls the counters with its timer and hears the end through its ImportClient (called on the
// worker's thread).

#include "base/background_task.h"
#include "import/character_scan.h"
#include "import/import_pipeline.h"

#include <filesystem>

namespace tavlon {

// The worker runs through a BackgroundTask (base/background_task.h), whose contract holds
// here. A run whose work throws (memory) still ends with its one report: a scan with
// OnScanEnded and nothing marked, an import with OnImportEnded, not ok, saying why.
class ImportWorker {
public:
    ImportWorker() = default;
    // Cancels a running worker and waits until it has returned from its end report, so a
    // client that hands the report to the destroying thread must first dispatch it until
    // Busy() is false. Never destroy the worker from inside its report on the worker's
    // thread: the program stops with an "E_FAIL: " line.
    ~ImportWorker() = default;
    ImportWorker(const ImportWorker&) = delete;
    ImportWorker& operator=(const ImportWorker&) = delete;

    // Both are refused (false) while a worker runs. The job is copied: the caller may change
    // its own tables meanwhile. Once the end report has begun the next run may start: from
    // inside that report on the worker's thread, it runs on the same thread when the report
    // returns; from another thread, the start first waits for the report to return, so it
    // must not come from a thread that the report is waiting on.
    // The scan reads a Unicode source into the code page of charSet (RunCharacterScan).
    bool StartScan(const std::filesystem::path& source, bool wholeFile, std::uint8_t charSet,
                   ImportClient& client);
    bool StartImport(const ImportJob& job, ImportClient& client);

    // The work is under way: cleared just before the end report.
    bool Running() const { return progress.running.load(std::memory_order_relaxed) != 0; }
    // True until the worker has returned from its end report.
    bool Busy() const { return task_.Busy(); }
    // Asks the worker to stop; its cancelled report follows.
    void Cancel() { task_.Cancel(); }
    // Waits until Busy() is false. Refused (false, with an "E_FAIL: " line) from the end
    // report on the worker's thread.
    bool Wait() { return task_.Wait(); }

    ImportProgress progress;

private:
    class EndRelay;

    bool Prepare();
    bool Launch(BackgroundTask::Work work, BackgroundTask::Failure failure);

    BackgroundTask task_{&progress.cancel}; // last: it ends the worker before the rest goes
};

} // namespace tavlon
