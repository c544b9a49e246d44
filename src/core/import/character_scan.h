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

// What the file page says of a scanned source: "UTF-8, 2,531 lines", then what the code page of
// charSet lacks ("; 12 characters that Windows-1255 lacks will be left out: “, ”"); in first-N
// mode, which scans nothing, the encoding alone.
std::string DescribeSourceFacts(const SourceFacts& facts, std::uint8_t charSet, bool wholeFile);

// Marks the byte values of source in whole-file mode (first-N mode scans nothing), with
// progress and limit in bytes, and ends with OnScanCancelled or OnScanEnded. A source in UTF-8
// or UTF-16 is read as the import reads it, so the bytes marked are those of the code page of
// charSet. progress.source says how the source is written (in first-N mode only its encoding).
// A file that cannot be opened ends the scan with nothing marked.
void RunCharacterScan(const std::filesystem::path& source, bool wholeFile, std::uint8_t charSet,
                      ImportProgress& progress, ImportClient& client);

} // namespace tavlon
