#include "import/import_pipeline_worker.h"

#include <utility>

namespace tavlon {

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
    progress.running.store(1, std::memory_order_relaxed);
    return true;
}

bool ImportWorker::Launch(BackgroundTask::Work work) {
    if (task_.Start(std::move(work)))
        return true;
    progress.running.store(0, std::memory_order_relaxed); // the worker is being destroyed
    return false;
}

bool ImportWorker::StartScan(const std::filesystem::path& source, bool wholeFile,
                             ImportClient& client) {
    if (!Prepare())
        return false;
    return Launch([this, source, wholeFile, &client] {
        RunCharacterScan(source, wholeFile, progress, client);
    });
}

bool ImportWorker::StartImport(const ImportJob& job, ImportClient& client) {
    if (!Prepare())
        return false;
    return Launch([this, job, &client] { RunImport(job, progress, client); });
}

} // namespace tavlon
