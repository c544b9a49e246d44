// import_bench: the import of a 32 MB English text (copy, filter, letter stream, line index,
// library entry) beside a plain read of the same file in blocks. Both report bytes per second;
// the import must keep above 20 MB/s. Needs no corpus: the text is made in a temporary folder.

#include "import/builtin_languages.h"
#include "import/import_pipeline.h"
#include "import/imported_files.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tavlon::bench {
namespace {

constexpr std::size_t kSourceBytes = 32u << 20;

class Client : public ImportClient {
public:
    void OnScanCancelled() override {}
    void OnScanEnded(const PresentChars&) override {}
    void OnImportCancelled() override {}
    void OnImportEnded(const ImportResult& r) override { result = r; }
    ImportResult result;
};

// Words of 2-9 letters, mixed case, with punctuation and a line break every dozen words.
const std::filesystem::path& SourceFile() {
    static const std::filesystem::path path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "tavlon_import_bench";
        std::filesystem::create_directories(dir);
        const auto file = dir / "source.txt";
        std::string text;
        text.reserve(kSourceBytes + 64);
        std::mt19937 random(7);
        for (int word = 0; text.size() < kSourceBytes; ++word) {
            const int length = 2 + static_cast<int>(random() % 8);
            for (int i = 0; i < length; ++i)
                text.push_back(
                    static_cast<char>((i == 0 && random() % 5 == 0 ? 'A' : 'a') + random() % 26));
            text += word % 12 == 11 ? ".\r\n" : (word % 5 == 4 ? ", " : " ");
        }
        std::ofstream(file, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return file;
    }();
    return path;
}

void PlainRead(benchmark::State& state) {
    std::vector<char> block(1 << 16);
    for (auto _ : state) {
        std::FILE* f = std::fopen(SourceFile().c_str(), "rb");
        std::size_t total = 0, got;
        while ((got = std::fread(block.data(), 1, block.size(), f)) > 0)
            total += got + static_cast<unsigned char>(block[0]);
        std::fclose(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSourceBytes));
}

void Import(benchmark::State& state) {
    const auto folder = SourceFile().parent_path() / "imports";
    ImportJob job;
    job.source = SourceFile();
    job.importsFolder = folder;
    job.title = "bench";
    job.language = EnglishLanguage();
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        ImportProgress progress;
        Client client;
        RunImport(job, progress, client);
        if (!client.result.ok)
            state.SkipWithError(client.result.error.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSourceBytes));
    std::filesystem::remove_all(folder);
}

} // namespace

// The text is made in a temporary folder: nothing is read from the program folder.
bool Prepare(const std::filesystem::path&) {
    return true;
}

void RegisterAll() {
    benchmark::RegisterBenchmark("PlainRead", PlainRead)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Import", Import)->Unit(benchmark::kMillisecond);
}

void PrintSummary() {}

} // namespace tavlon::bench
