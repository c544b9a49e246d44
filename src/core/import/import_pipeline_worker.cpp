#include "import/import_pipeline_worker.h"

namespace tavlon {

ImportWorker::~ImportWorker() {
    Cancel();
    Wait();
}

void ImportWorker::Wait() {
    if (thread_.joinable())
        thread_.join();
}

bool ImportWorker::Prepare() {
    if (Running())
        return false;
    Wait(); // the last worker has reported; its thread may still be returning
    progress.progress.store(0, std::memory_order_relaxed);
    progress.limit.store(0, std::memory_order_relaxed);
    progress.cancel.store(0, std::memory_order_relaxed);
    progress.running.store(1, std::memory_order_relaxed);
    return true;
}

bool ImportWorker::StartScan(const std::filesystem::path& source, bool wholeFile,
                             ImportClient& client) {
    if (!Prepare())
        return false;
    thread_ = std::thread([this, source, wholeFile, &client] {
        RunCharacterScan(source, wholeFile, progress, client);
    });
    return true;
}

bool ImportWorker::StartImport(const ImportJob& job, ImportClient& client) {
    if (!Prepare())
        return false;
    thread_ = std::thread([this, job, &client] { RunImport(job, progress, client); });
    return true;
}

} // namespace tavlon
