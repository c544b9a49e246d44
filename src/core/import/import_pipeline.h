#pragma once
// The import: reads a source file, keeps the bytes its language maps to letters, writes the
// new text's three files (.org copy, .dat letter stream, .idx line index) in the library
// folder and appends the text to the library (index.imp). Runs on the caller's thread; see
// ImportWorker for running it on a thread of its own.

#include "import/character_scan.h"
#include "import/imported_text.h"
#include "import/language_definition.h"
#include "import/source_encoding.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tavlon {

inline constexpr const char* kEnterTitleMessage = "Please enter a title.";
inline constexpr const char* kFirstNZeroMessage =
    "Please enter a number of characters to import greater than 0.";

enum ImportMode : int { kImportWholeFile = 0, kImportFirstN = 1 };

// Everything an import needs, copied when it starts: the language tables may change in the
// window while the import runs.
struct ImportJob {
    std::filesystem::path source;
    std::filesystem::path importsFolder; // the folder of index.imp; created when missing
    std::string title;
    LanguageDefinition language;
    int importMode = kImportWholeFile;
    std::int64_t firstN = 0;
    std::string skipChars;
    int minLetters = 0;
    int minWords = 0;
    std::string languageName;        // named when the source holds none of its letters
    std::filesystem::path cacheFile; // ELS.dat: its unfinished saves go with the imports'
};

// The fewest letters an imported text may have: a search word has two.
inline constexpr std::uint64_t kMinImportLetters = 2;

// The source held no byte the language maps to a letter; languageName may be empty, and so may
// looksLike (SourceDecoder::LooksLike: "UTF-8 Greek").
std::string NoLettersMessage(const std::string& languageName, const std::string& looksLike = {});
inline constexpr const char* kNoLineKeptMessage =
    "No line of the file has as many letters and words as the minimums ask for.";

// Why the job cannot run ("Please enter a title.", the 128-character maximum, first-N with
// no letters, a source that cannot be read); empty when it can.
std::string CheckImportJob(const ImportJob& job);

// What an import of the job would read and keep, found without writing anything.
struct ImportPreview {
    SourceEncoding encoding = SourceEncoding::kCodePage;
    std::string encodingName;     // "UTF-8", "Windows-1255"...
    std::uint64_t letters = 0;    // letters kept, in the part of the source read
    std::uint64_t taken = 0;      // letters found, kept or left out by the line minimums
    std::string firstLetters;     // the first letters kept, UTF-8, a space between words
    std::uint64_t firstCount = 0; // how many letters firstLetters holds
    std::uint64_t lacking = 0;    // characters the code page lacks (SourceDecoder)
    std::u32string lackingExamples;
    std::string looksLike; // SourceDecoder::LooksLike
    bool complete = false; // the whole source (or its first N letters) was read
    std::string error;     // why the source could not be read; nothing else is set
};
// Reads the source as the import does, through at most maxBytes of it (0: all), stopping early
// once stopAt letters are kept (0: never) or cancel is set, and keeps the first firstLetters
// letters.
ImportPreview PreviewImport(const ImportJob& job, std::uint64_t maxBytes, std::uint64_t stopAt,
                            std::size_t firstLetters, const std::atomic<int>* cancel = nullptr);
// Why an import that read the whole source and kept preview.letters cannot go ahead (no letter,
// no line kept, fewer than kMinImportLetters); empty when it can.
std::string TooFewLettersMessage(const ImportJob& job, const ImportPreview& preview);
// What the wizard shows of a preview: "Read as UTF-8: 12,345 letters will be kept:", then on a
// line of its own "בראשית ברא ..."; "at least ..." when only part of the source was read; or why
// the import would be refused.
std::string DescribeImportPreview(const ImportJob& job, const ImportPreview& preview);
// How the import read a Unicode source: "Read as UTF-8.", "Read as UTF-8. 3 characters that
// Windows-1255 lacks were left out: “, ”, …"; empty for the code page, read as always.
std::string DescribeSourceReading(const ImportPreview& preview, std::uint8_t charSet);

// The key map stored with an imported text: 0x20 everywhere, then for every byte value with a
// key of 33 or more, in increasing order, that key types the byte's character (a later byte
// wins a shared key).
ImportedText::Table BuildImportKeyMap(const LanguageDefinition& language);

// Runs the import and ends with OnImportCancelled or OnImportEnded. progress counts letters in
// first-N mode and source bytes otherwise. First the files of earlier imports that were killed
// part way, and of unfinished saves of the library and of job.cacheFile, are removed
// (RemoveLeftovers; progress.removed says what went). The new files are written under temporary
// names and take their own names only when the import succeeds; a cancelled or failed import
// leaves no new file and no new library entry, and one that is killed leaves what the next
// import removes. A source without a letter of the language is refused, as is one whose every
// line the minimums leave out.
void RunImport(const ImportJob& job, ImportProgress& progress, ImportClient& client);

} // namespace tavlon
