/*
 * Runs one real import for a test. ImportText writes the source bytes to TITLE.source.txt in the
 * parent of the imports folder, fills an ImportJob and hands RunImport an EndOnly client. The
 * result is read as soon as RunImport returns, so only OnImportEnded's copy matters. A failed
 * import yields a default-constructed ImportedText.
 */
#include "gui/support/imported_texts.h"

#include "import/character_scan.h"
#include "import/import_pipeline.h"

#include <fstream>
#include <string>

namespace tavlon::test {

namespace {

class EndOnly : public ImportClient {
public:
    void OnScanCancelled() override {}
    void OnScanEnded(const PresentChars&) override {}
    void OnImportCancelled() override {}
    void OnImportEnded(const ImportResult& r) override { result = r; }
    ImportResult result;
};

} // namespace

ImportedText ImportText(const std::filesystem::path& importsFolder, std::string_view title,
                        std::string_view source, const LanguageDefinition& language) {
    std::filesystem::create_directories(importsFolder);
    const std::filesystem::path sourcePath =
        importsFolder.parent_path() / (std::string(title) + ".source.txt");
    // The temporary stream is flushed and closed at the end of this statement, before RunImport
    // opens the file.
    std::ofstream(sourcePath, std::ios::binary) << source;
    ImportJob job;
    job.source = sourcePath;
    job.importsFolder = importsFolder;
    job.title = std::string(title);
    job.language = language;
    ImportProgress progress;
    EndOnly client;
    RunImport(job, progress, client);
    return client.result.ok ? client.result.text : ImportedText{};
}

} // namespace tavlon::test
