#pragma once
// The character scan: which byte values occur in a chosen source file, shown to the user before
// the import. It runs on the import worker and reports through its client (import_client.h).

#include "import/import_client.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tavlon {

// A source that is not there (or a link to nothing).
inline constexpr const char* kProblemLoadingFileMessage =
    "Problem loading file. Please recheck name";
inline constexpr const char* kEmptySourceMessage = "The file is empty.";
inline constexpr const char* kSourceIsFolderMessage = "It is a folder, not a file.";

// Why a source the user picked cannot be imported: not there (kProblemLoadingFileMessage), a
// folder, a device, a pipe or a socket, empty, or unreadable (with the system's reason). Empty
// when it is a file that can be read.
std::string SourceFileProblem(const std::filesystem::path& source);

// The length of a source the user picked; nothing when SourceFileProblem has something to say.
std::optional<std::uint64_t> SourceFileSize(const std::filesystem::path& source);

// Marks the byte values of source in whole-file mode (first-N mode scans nothing), with
// progress and limit in bytes, and ends with OnScanCancelled or OnScanEnded. A file that
// cannot be opened ends the scan with nothing marked.
void RunCharacterScan(const std::filesystem::path& source, bool wholeFile, ImportProgress& progress,
                      ImportClient& client);

} // namespace tavlon
