#include "import/import_pipeline_worker.h"

#include <utility>

namespace tavlon {

// Passes the one end report of a run on to the window's client, marking it as the last
// notification of the task's work first.
class ImportWorker::EndRelay : public ImportClient {
public:
    EndRelay(BackgroundTask& task, ImportClient& client) : task_(task), client_(client) {}

    void OnScanCancelled() override {
        task_.BeginLastReport();
        client_.OnScanCancelled();
    }
    void OnScanEnded(const PresentChars& present) override {
        task_.BeginLastReport();
        client_.OnScanEnded(present);
    }
    void OnImportCancelled() override {
        task_.BeginLastReport();
        client_.OnImportCancelled();
    }
    void OnImportEnded(const ImportResult& result) override {
        task_.BeginLastReport();
        client_.OnImportEnded(result);
    }

private:
    BackgroundTask& task_;
    ImportClient& client_;
};

bool ImportWorker::Prepare() {
    if (Running())
        return false;
    // The last worker has begun its end report and touches nothing of ours any more. From
    // inside that report the task queues the next run behind it; from anywhere else the
    // report is about to return, and is waited for.
    if (!task_.OnWorkerThread())
        task_.Wait();
    progress.progress.store(0, std::memory_order_relaxed);
    progress.limit.store(0, std::memory_order_relaxed);
    progress.cancel.store(0, std::memory_order_relaxed);
    progress.removed = {};
    progress.source = {};
    progress.running.store(1, std::memory_order_relaxed);
    return true;
}

bool ImportWorker::Launch(BackgroundTask::Work work, BackgroundTask::Failure failure) {
    if (task_.Start(std::move(work), std::move(failure)))
        return true;
    progress.running.store(0, std::memory_order_relaxed); // being destroyed, or no thread
    return false;
}

bool ImportWorker::StartScan(const std::filesystem::path& source, bool wholeFile,
                             std::uint8_t charSet, ImportClient& client) {
    if (!Prepare())
        return false;
    return Launch(
        [this, source, wholeFile, charSet, &client] {
            EndRelay relay(task_, client);
            RunCharacterScan(source, wholeFile, charSet, progress, relay);
        },
        // A scan that fails ends as one of a file that cannot be read: nothing marked.
        [this, &client](const std::exception_ptr&) {
            progress.running.store(0, std::memory_order_relaxed);
            EndRelay(task_, client).OnScanEnded(PresentChars{});
        });
}

bool ImportWorker::StartImport(const ImportJob& job, ImportClient& client) {
    if (!Prepare())
        return false;
    return Launch(
        [this, job, &client] {
            EndRelay relay(task_, client);
            RunImport(job, progress, relay);
        },
        // The import's files are removed as it unwinds; the window says why it did not go
        // ahead, as for any import that fails.
        [this, &client](const std::exception_ptr& failure) {
            progress.running.store(0, std::memory_order_relaxed);
            ImportResult result;
            result.error = "The import could not be completed: " + DescribeFailure(failure) + ".";
            EndRelay(task_, client).OnImportEnded(result);
        });
}

} // namespace tavlon
