/*
 * Imports a source file into the library folder and builds the texts that describe a preview or a
 * finished import. Import checks the job, runs PreviewImport to refuse a source without letters,
 * removes leftovers and reserves a base name under an ImportClaim. It then reads the source in 64
 * KB blocks: SourceDecoder output goes to the .org.part copy, and ImportFilter output goes to
 * .dat.part and .idx.part. NewTextFiles renames the parts into place, EditImportIndex appends the
 * entry, and NewTextFiles' destructor removes whatever is not committed. RunImport wraps Import
 * and reports to the client once everything is closed.
 */
#include "import/import_pipeline.h"

#include "base/count_text.h"
#include "import/code_page.h"
#include "import/import_index.h"
#include "import/import_leftovers.h"
#include "import/import_pipeline_filter.h"
#include "import/imported_files.h"
#include "import/source_encoding.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

namespace tavlon {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The File is null when fopen fails, and fclose is then never called for it.
File OpenFile(const std::filesystem::path& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode), &std::fclose);
}

// Clears data even when the write fails, so the filter's buffers are emptied after every block; an
// empty string writes nothing and counts as success.
bool WriteAll(std::FILE* f, std::string& data) {
    const bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    data.clear();
    return ok;
}

// Names a file by its final name with ".part" after the extension, e.g. the .org copy becomes
// ".org.part", matching the names RemoveLeftovers treats as unfinished.
std::filesystem::path PartPath(const std::filesystem::path& folder, const std::string& base,
                               const char* extension) {
    std::filesystem::path path = ImportedFilePath(folder, base, extension);
    path += ".part";
    return path;
}

// In whole-file mode limit is 0, which ImportFilter::Feed never reaches because taken_ is at least
// 1 when it is compared; markBytes depends only on the font's character set.
FilterSettings FilterSettingsOf(const ImportJob& job) {
    FilterSettings settings;
    settings.limit = job.importMode == kImportFirstN ? static_cast<std::uint64_t>(job.firstN) : 0;
    settings.skipChars = job.skipChars;
    settings.minLetters = job.minLetters;
    settings.minWords = job.minWords;
    settings.markBytes = CodePageMarkBytes(job.language.font.lfCharSet);
    return settings;
}

// The three files of one import: written as ".part" files, renamed into place at the end, all
// removed (the reserved .org included) unless Commit succeeded.
class NewTextFiles {
public:
    NewTextFiles(std::filesystem::path folder, std::string base)
        : folder_(std::move(folder)), base_(std::move(base)) {}
    // The parts are removed in every case: after a Commit they are already renamed, so the removal
    // fails quietly. Without a Commit, DeleteImportedFiles also removes the final names, the
    // reserved placeholder .org among them.
    ~NewTextFiles() {
        std::error_code ignored;
        for (const char* ext : {kSourceCopyExtension, kLetterStreamExtension, kLineIndexExtension})
            std::filesystem::remove(PartPath(folder_, base_, ext), ignored);
        if (!committed_)
            DeleteImportedFiles(folder_, base_);
    }
    std::filesystem::path Part(const char* extension) const {
        return PartPath(folder_, base_, extension);
    }
    // Renames .org, then .dat, then .idx, moving the .org copy over the placeholder. If a later
    // rename fails, committed_ stays false, so the destructor deletes the files already renamed.
    bool Commit(std::string& error) {
        for (const char* ext :
             {kSourceCopyExtension, kLetterStreamExtension, kLineIndexExtension}) {
            std::error_code ec;
            std::filesystem::rename(Part(ext), ImportedFilePath(folder_, base_, ext), ec);
            if (ec) {
                error = "Cannot write " + ImportedFilePath(folder_, base_, ext).string() + ": " +
                        ec.message();
                return false;
            }
        }
        committed_ = true;
        return true;
    }
    // After the library no longer takes the entry: the files go again.
    void Uncommit() { committed_ = false; }

private:
    std::filesystem::path folder_;
    std::string base_;
    bool committed_ = false;
};

// The import proper; returns false with error set on failure, true when it ran to its end or
// was cancelled (the caller tells which from the cancel flag).
bool Import(const ImportJob& job, ImportProgress& progress, ImportResult& result) {
    // error aliases result.error, so every message set below reaches the client through the
    // result.
    std::string& error = result.error;
    error = CheckImportJob(job);
    if (!error.empty())
        return false;
    // limit only scales progress: bytes of the source, or letters in first-N mode; e.g. first 1000
    // letters of a 5 MB file gives 1000.
    const std::uint64_t fileSize = SourceFileSize(job.source).value_or(0);
    std::uint64_t limit = fileSize;
    if (job.importMode == kImportFirstN && static_cast<std::uint64_t>(job.firstN) < limit)
        limit = static_cast<std::uint64_t>(job.firstN);
    progress.limit.store(limit, std::memory_order_relaxed);

    // A source that would give no text is refused before anything is written; for any other
    // this stops within its first lines.
    const ImportPreview check = PreviewImport(job, 0, kMinImportLetters, 0, &progress.cancel);
    // A cancel here returns before any file or claim exists.
    if (progress.cancel.load(std::memory_order_relaxed))
        return true;
    if (!check.error.empty()) {
        error = check.error;
        return false;
    }
    result.reading = DescribeSourceReading(check, job.language.font.lfCharSet);
    if (check.complete && check.letters < kMinImportLetters) {
        error = TooFewLettersMessage(job, check);
        return false;
    }

    // What killed imports and saves left goes first: an import is where the user sees the
    // folder fill up.
    progress.removed = RemoveLeftovers(job.importsFolder, job.cacheFile);
    std::error_code ec;
    // A failure here is not reported; a folder that is still missing makes the index check or the
    // reservation below fail with its own message.
    std::filesystem::create_directories(job.importsFolder, ec);
    // A library that cannot take the text is said so before the work rather than after it;
    // the change itself checks again under the library's lock.
    if (!CheckImportIndexCanChange(job.importsFolder / kImportIndexFile, &error)) {
        error += " The text was not added.";
        return false;
    }
    // Taken before any file is made, so that running out of memory leaves nothing behind.
    std::vector<char> block(1 << 16);
    // Held until the files below are removed or listed: RemoveLeftovers leaves them alone.
    ImportClaim claim;
    // The claim takes the library's lock and locks the placeholder, so RemoveLeftovers run by
    // another import cannot delete it.
    if (!claim.Reserve(job.importsFolder, &error))
        return false;
    const std::string& base = claim.BaseName();
    // Declared after claim, so files is destroyed first: the text's files are removed before the
    // claim's locks end, as ImportClaim asks.
    NewTextFiles files(job.importsFolder, base);

    // The source is opened again; the preview's handle was closed when it returned.
    File source = OpenFile(job.source, "rb");
    if (!source) {
        error = SourceFileProblem(job.source);
        if (error.empty())
            error = kProblemLoadingFileMessage;
        return false;
    }
    File org = OpenFile(files.Part(kSourceCopyExtension), "wb");
    File dat = OpenFile(files.Part(kLetterStreamExtension), "wb");
    File idx = OpenFile(files.Part(kLineIndexExtension), "wb");
    // Any failure here returns with files in scope, so its destructor removes the parts already
    // created and the placeholder.
    if (!org || !dat || !idx || !claim.HoldCopy(files.Part(kSourceCopyExtension))) {
        error = "Cannot create the files of the new text in " + job.importsFolder.string();
        return false;
    }

    const FilterSettings settings = FilterSettingsOf(job);
    ImportFilter filter(job.language.charMap, settings);
    // check.encoding is reused, so the import decodes the source the way the preview detected it.
    SourceDecoder decoder(check.encoding, job.language.font.lfCharSet);

    // One pass: every block, in the code page, is copied to .org; the filter reads it until it
    // has its letters.
    bool filtering = true;
    bool ok = true;
    bool ended = false;
    std::uint64_t read = 0;
    std::uint64_t copied = 0;
    std::string decoded;
    while (!ended && !progress.cancel.load(std::memory_order_relaxed)) {
        // A read error also gives got == 0 and ends the loop through the Finish branch; ferror is
        // checked after the loop.
        const std::size_t got = std::fread(block.data(), 1, block.size(), source.get());
        decoded.clear();
        if (got == 0) {
            decoder.Finish(decoded);
            ended = true;
        } else {
            decoder.Decode(std::string_view(block.data(), got), decoded);
        }
        read += got;
        copied += decoded.size();
        // copied counts decoded code-page bytes, not source bytes; past the 32-bit maximum the
        // positions ImportFilter stores in line entries no longer fit.
        if (copied > std::numeric_limits<std::uint32_t>::max()) {
            error = "The file is too large to import (4 GB or more).";
            return false;
        }
        // Every block goes to .org even after the filter has stopped, so the copy holds the whole
        // source in the code page.
        if (!decoded.empty() &&
            std::fwrite(decoded.data(), 1, decoded.size(), org.get()) != decoded.size()) {
            ok = false;
            break;
        }
        if (filtering) {
            // Feed returns false once the first-N limit is reached; after that, blocks are copied
            // only, and the filter's state stays on the last letter taken.
            filtering = filter.Feed(decoded);
            // WriteAll empties the filter's buffers after each block, so they never hold more than
            // one block's output.
            ok = WriteAll(dat.get(), filter.Letters()) && WriteAll(idx.get(), filter.LineEntries());
            if (!ok)
                break;
        }
        // In first-N mode the count is letters taken, matching the limit stored at the start;
        // otherwise it is source bytes.
        progress.progress.store(settings.limit ? filter.Taken() : read, std::memory_order_relaxed);
    }
    if (std::ferror(source.get())) {
        error = "The file could not be read to its end.";
        return false;
    }
    // Returning here lets the destructors of files and claim remove every new file.
    if (progress.cancel.load(std::memory_order_relaxed))
        return true;
    // Ends the last line, which has no line break after it (or was cut by the first-N limit), so
    // its letters and index entry are produced.
    filter.Finish();
    // Starts from the preview for the encoding and its name, then replaces the counts with those
    // of the whole run.
    ImportPreview all = check;
    all.letters = filter.Written();
    all.taken = filter.Taken();
    all.lacking = decoder.Lacking();
    all.lackingExamples = decoder.LackingExamples();
    result.reading = DescribeSourceReading(all, job.language.font.lfCharSet);
    // The preview saw at least 2 letters kept, yet a first-N limit can still leave fewer, e.g.
    // firstN 1, and the minimums can drop a whole short first-N line.
    if (filter.Written() < kMinImportLetters) {
        error = TooFewLettersMessage(job, all);
        return false;
    }
    ok = ok && WriteAll(dat.get(), filter.Letters()) && WriteAll(idx.get(), filter.LineEntries());
    source.reset();
    // ok is evaluated last, so a failure on one file does not skip flushing and closing the
    // others; a file whose flush fails is not released and is closed when its File is destroyed.
    for (File* f : {&org, &dat, &idx})
        ok = std::fflush(f->get()) == 0 && std::fclose(f->release()) == 0 && ok;
    if (!ok) {
        error = "Cannot write the files of the new text in " + job.importsFolder.string();
        return false;
    }
    // letterCount is 32-bit signed, so more letters than its maximum are refused.
    if (filter.Written() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        error = "The file is too large to import.";
        return false;
    }

    ImportedText& text = result.text;
    text.title = job.title;
    text.letterCount = static_cast<std::int32_t>(filter.Written());
    text.direction = job.language.direction;
    text.baseName = base;
    text.font = job.language.font;
    text.keyMap = BuildImportKeyMap(job.language);
    text.codeChars = filter.Codes().codeChars;
    text.charMap = job.language.charMap;

    // Last point where a cancel still removes everything; after Commit, the text is listed.
    if (progress.cancel.load(std::memory_order_relaxed))
        return true;
    if (!files.Commit(error))
        return false;
    // The library as it is now, under its lock, so an import running beside this one keeps
    // its entry; one that cannot be read whole is not written over, and the new text goes.
    std::size_t index = 0;
    // The edit runs under the library's lock on the index as read at that moment, so entries added
    // meanwhile by other imports are kept.
    const bool added = EditImportIndex(
        job.importsFolder / kImportIndexFile,
        [&](ImportIndex& library, std::string& why) {
            if (!library.Append(text)) {
                why = "The text could not be added to the library.";
                return false;
            }
            // The new entry is the last one, e.g. 5 when the library already held 5 texts.
            index = library.Count() - 1;
            return true;
        },
        &error);
    if (!added) {
        error += " The text was not added.";
        // The files were already renamed; with committed_ false again, the destructor deletes them
        // before the claim ends.
        files.Uncommit();
        return false;
    }
    result.index = index;
    result.ok = true;
    return true;
}

} // namespace

// E.g. an empty languageName and looksLike give "No letters of the language were found in the
// file."
std::string NoLettersMessage(const std::string& languageName, const std::string& looksLike) {
    const std::string language =
        languageName.empty() ? "the language" : "the language " + languageName;
    if (looksLike.empty())
        return "No letters of " + language + " were found in the file.";
    return "No letters of " + language + " were found: the file looks like " + looksLike + ".";
}

// Runs the same decoder and filter as Import but discards their output after every block, keeping
// only counts and the first firstLetters letter codes.
ImportPreview PreviewImport(const ImportJob& job, std::uint64_t maxBytes, std::uint64_t stopAt,
                            std::size_t firstLetters, const std::atomic<int>* cancel) {
    ImportPreview preview;
    const std::uint8_t charSet = job.language.font.lfCharSet;
    preview.encoding = DetectSourceFileEncoding(job.source);
    preview.encodingName = EncodingName(preview.encoding, charSet);
    File source = OpenFile(job.source, "rb");
    if (!source) {
        preview.error = SourceFileProblem(job.source);
        if (preview.error.empty())
            preview.error = kProblemLoadingFileMessage;
        return preview;
    }
    SourceDecoder decoder(preview.encoding, charSet);
    ImportFilter filter(job.language.charMap, FilterSettingsOf(job));
    const LetterCodes& codes = filter.Codes();
    std::string block(1 << 16, '\0');
    std::string text;
    std::string kept; // letter codes of the first letters
    std::uint64_t read = 0;
    bool filtering = true;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return preview;
        std::size_t want = block.size();
        if (maxBytes != 0)
            want = static_cast<std::size_t>(std::min<std::uint64_t>(want, maxBytes - read));
        const std::size_t got = want == 0 ? 0 : std::fread(block.data(), 1, want, source.get());
        text.clear();
        if (got == 0) {
            if (std::ferror(source.get())) {
                preview.error = "The file could not be read to its end.";
                return preview;
            }
            // True only when end of file was reached, not the maxBytes cap.
            preview.complete = want != 0;
            if (preview.complete)
                decoder.Finish(text);
        } else {
            decoder.Decode(std::string_view(block.data(), got), text);
        }
        read += got;
        if (filtering)
            filtering = filter.Feed(text);
        // Reaching the first-N limit counts as complete: the part of the source an import would
        // take was read.
        if (!filtering)
            preview.complete = true;
        // Ends the last line so its letters are counted in preview.letters and in kept.
        if (got == 0 || !filtering)
            filter.Finish();
        std::string& letters = filter.Letters();
        if (kept.size() < firstLetters)
            kept.append(letters, 0, std::min(letters.size(), firstLetters - kept.size()));
        // Cleared because a preview writes nothing; keeping them would grow with the whole source.
        letters.clear();
        filter.LineEntries().clear();
        // KeptAtLeast includes the current line when it already meets the minimums, so stopAt can
        // be reached before the line ends.
        if (got == 0 || !filtering || (stopAt != 0 && filter.KeptAtLeast() >= stopAt))
            break;
    }
    preview.letters = filter.KeptAtLeast();
    preview.taken = filter.Taken();
    preview.lacking = decoder.Lacking();
    preview.lackingExamples = decoder.LackingExamples();
    preview.looksLike = decoder.LooksLike();
    std::string bytes;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(kept[i]);
        // A code with the word-start bit begins a new word, so a space goes before it, except
        // before the very first letter.
        if (i > 0 && (code & kWordStartBit))
            bytes += ' ';
        bytes += static_cast<char>(codes.codeChars[code & kLetterCodeMask]);
    }
    preview.firstLetters = CodePageToUtf8(bytes, charSet);
    preview.firstCount = kept.size();
    return preview;
}

// Checked in order: no letter taken at all, then letters taken but every line dropped by the
// minimums, else exactly 1 letter kept, which is why "letter" is singular.
std::string TooFewLettersMessage(const ImportJob& job, const ImportPreview& preview) {
    if (preview.letters >= kMinImportLetters)
        return {};
    if (preview.taken == 0)
        return NoLettersMessage(job.languageName, preview.looksLike);
    if (preview.letters == 0)
        return kNoLineKeptMessage;
    return "Only " + std::to_string(preview.letters) +
           " letter would be kept, and a search needs at least " +
           std::to_string(kMinImportLetters) + ".";
}

std::string DescribeImportPreview(const ImportJob& job, const ImportPreview& preview) {
    if (!preview.error.empty())
        return preview.error;
    // A partial preview cannot prove the source too poor, so it is never refused and says "at
    // least".
    if (preview.complete) {
        if (std::string refused = TooFewLettersMessage(job, preview); !refused.empty())
            return refused;
    }
    std::string said = "Read as " + preview.encodingName + ": ";
    said += preview.complete ? CountOf(preview.letters, "letter")
                             : "at least " + CountOf(preview.letters, "letter");
    // The letters on a line of their own, which reads in their own direction.
    said += " will be kept:\n" + preview.firstLetters;
    // The ellipsis shows that more letters are kept than firstLetters holds.
    if (preview.letters > preview.firstCount)
        said += " ...";
    return said;
}

std::string DescribeSourceReading(const ImportPreview& preview, std::uint8_t charSet) {
    // A source read in the code page needs no explanation, so the text is empty.
    if (preview.encoding == SourceEncoding::kCodePage)
        return {};
    std::string said = "Read as " + preview.encodingName + ".";
    if (preview.lacking != 0)
        said += " " + std::to_string(preview.lacking) + " character" +
                (preview.lacking == 1 ? "" : "s") + " that " + CodePageName(charSet) + " lacks " +
                (preview.lacking == 1 ? "was" : "were") +
                " left out: " + ListCharacters(preview.lackingExamples) +
                (preview.lackingExamples.size() < SourceDecoder::kLackingExamples ? "." : "...");
    return said;
}

// The first failed check wins; the source is checked last and gives an empty string when it can be
// read.
std::string CheckImportJob(const ImportJob& job) {
    if (job.title.empty())
        return kEnterTitleMessage;
    if (job.language.MappedCount() > kMaxMappedChars)
        return "You can map a maximum of 128 characters.";
    if (job.importMode == kImportFirstN && job.firstN <= 0)
        return kFirstNZeroMessage;
    if (job.minLetters < 0 || job.minWords < 0)
        return "The line minimums cannot be negative.";
    return SourceFileProblem(job.source);
}

ImportedText::Table BuildImportKeyMap(const LanguageDefinition& language) {
    ImportedText::Table keyMap;
    keyMap.fill(kNoKey);
    // Keys below 33 are ignored; since c rises, a later byte overwrites an earlier one that shares
    // its key.
    for (int c = 0; c < 256; ++c)
        if (language.keyOfChar[c] >= 33)
            keyMap[language.keyOfChar[c]] = language.charMap[c];
    return keyMap;
}

void RunImport(const ImportJob& job, ImportProgress& progress, ImportClient& client) {
    ImportResult result;
    // Import closes its files and removes what it leaves unfinished before it returns, so the
    // report below comes after all the work.
    const bool ok = Import(job, progress, result);
    // A cancel that came after the text was listed (result.ok true) is reported as an ended
    // import, so a listed text is never announced as cancelled.
    const bool cancelled = progress.cancel.load(std::memory_order_relaxed) != 0 && !result.ok;
    // running is cleared before the client is called, after Import has closed and removed its
    // files.
    progress.running.store(0, std::memory_order_relaxed);
    if (cancelled) {
        client.OnImportCancelled();
        return;
    }
    if (!ok)
        result.ok = false;
    client.OnImportEnded(result);
}

} // namespace tavlon
