#pragma once
// The character scan: which byte values occur in a chosen source file, shown to the user before
// the import. It runs on the import worker and reports through its client (import_client.h).

#include "import/import_client.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavlon {

inline constexpr const char* kProblemLoadingFileMessage =
    "Problem loading file. Please recheck name";

// The length of a source the user picked; nothing when it cannot be opened or is empty
// ("Problem loading file. Please recheck name").
std::optional<std::uint64_t> SourceFileSize(const std::filesystem::path& source);

// Marks the byte values of source in whole-file mode (first-N mode scans nothing), with
// progress and limit in bytes, and ends with OnScanCancelled or OnScanEnded. A file that
// cannot be opened ends the scan with nothing marked.
void RunCharacterScan(const std::filesystem::path& source, bool wholeFile, ImportProgress& progress,
                      ImportClient& client);

} // namespace tavlon
