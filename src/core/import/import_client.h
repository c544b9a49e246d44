#pragma once
// The two import workers share one client and one set of counters: the character scan that
// marks which byte values occur in a chosen source file (character_scan.h), and the import
// itself (import_pipeline.h). Each ends with exactly one of the four end reports, after its
// work is over and its files are closed.

#include "import/import_leftovers.h"
#include "import/imported_text.h"
#include "import/source_encoding.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tavlon {

// What the character scan found of how the source is written.
struct SourceFacts {
    SourceEncoding encoding = SourceEncoding::kCodePage;
    std::uint64_t lines = 0;        // in whole-file mode
    std::uint64_t lacking = 0;      // characters the code page lacks (SourceDecoder)
    std::u32string lackingExamples; // the first of them
};

// Written by the worker, read by the window's timer; the cancel flag the other way round.
struct ImportProgress {
    std::atomic<std::uint64_t> progress{0};
    std::atomic<std::uint64_t> limit{0};
    std::atomic<int> running{0};
    std::atomic<int> cancel{0};

    // What the import removed before it began (import_leftovers.h): written by the worker
    // before its work, read once the run has ended.
    RemovedLeftovers removed;
    // What the character scan found of the source: written by the worker before its end
    // report, read once the run has ended.
    SourceFacts source;

    // progress * 100 / limit, 0 while there is no limit.
    int Percent() const;
};

// 1 for every byte value that occurs in the file.
using PresentChars = std::array<int, 256>;

// What an import leaves: the new library entry and its place, or why there is none.
struct ImportResult {
    bool ok = false;
    std::string error;     // why the import did not go ahead, when !ok
    ImportedText text;     // the entry appended to the library
    std::size_t index = 0; // its index in the library
    std::string reading;   // how a Unicode source was read (DescribeSourceReading)
};

// Called on the worker's thread, once per run, as its last act.
class ImportClient {
public:
    virtual ~ImportClient() = default;
    virtual void OnScanCancelled() = 0;
    virtual void OnScanEnded(const PresentChars& present) = 0;
    virtual void OnImportCancelled() = 0;
    virtual void OnImportEnded(const ImportResult& result) = 0;
};

} // namespace tavlon
