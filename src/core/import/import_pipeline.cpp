#include "import/import_pipeline.h"

#include "import/import_index.h"
#include "import/import_leftovers.h"
#include "import/import_pipeline_filter.h"
#include "import/imported_files.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

namespace tavlon {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File OpenFile(const std::filesystem::path& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode), &std::fclose);
}

bool WriteAll(std::FILE* f, std::string& data) {
    const bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    data.clear();
    return ok;
}

std::filesystem::path PartPath(const std::filesystem::path& folder, const std::string& base,
                               const char* extension) {
    std::filesystem::path path = ImportedFilePath(folder, base, extension);
    path += ".part";
    return path;
}

// The three files of one import: written as ".part" files, renamed into place at the end, all
// removed (the reserved .org included) unless Commit succeeded.
class NewTextFiles {
public:
    NewTextFiles(std::filesystem::path folder, std::string base)
        : folder_(std::move(folder)), base_(std::move(base)) {}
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
    std::string& error = result.error;
    error = CheckImportJob(job);
    if (!error.empty())
        return false;
    const std::uint64_t fileSize = SourceFileSize(job.source).value_or(0);
    std::uint64_t limit = fileSize;
    if (job.importMode == kImportFirstN && static_cast<std::uint64_t>(job.firstN) < limit)
        limit = static_cast<std::uint64_t>(job.firstN);
    progress.limit.store(limit, std::memory_order_relaxed);

    // What killed imports and saves left goes first: an import is where the user sees the
    // folder fill up.
    progress.removed = RemoveLeftovers(job.importsFolder, job.cacheFile);
    std::error_code ec;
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
    if (!claim.Reserve(job.importsFolder, &error))
        return false;
    const std::string& base = claim.BaseName();
    NewTextFiles files(job.importsFolder, base);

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
    if (!org || !dat || !idx || !claim.HoldCopy(files.Part(kSourceCopyExtension))) {
        error = "Cannot create the files of the new text in " + job.importsFolder.string();
        return false;
    }

    FilterSettings settings;
    settings.limit = job.importMode == kImportFirstN ? static_cast<std::uint64_t>(job.firstN) : 0;
    settings.skipChars = job.skipChars;
    settings.minLetters = job.minLetters;
    settings.minWords = job.minWords;
    ImportFilter filter(job.language.charMap, settings);

    // One pass: every block is copied to .org; the filter reads it until it has its letters.
    bool filtering = true;
    bool ok = true;
    std::uint64_t read = 0;
    while (!progress.cancel.load(std::memory_order_relaxed)) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), source.get());
        if (got == 0)
            break;
        read += got;
        if (read > std::numeric_limits<std::uint32_t>::max()) {
            error = "The file is too large to import (4 GB or more).";
            return false;
        }
        if (std::fwrite(block.data(), 1, got, org.get()) != got) {
            ok = false;
            break;
        }
        if (filtering) {
            filtering = filter.Feed(std::string_view(block.data(), got));
            ok = WriteAll(dat.get(), filter.Letters()) && WriteAll(idx.get(), filter.LineEntries());
            if (!ok)
                break;
        }
        progress.progress.store(settings.limit ? filter.Taken() : read, std::memory_order_relaxed);
    }
    if (std::ferror(source.get())) {
        error = "The file could not be read to its end.";
        return false;
    }
    if (progress.cancel.load(std::memory_order_relaxed))
        return true;
    filter.Finish();
    if (filter.Written() == 0) {
        error = filter.Taken() == 0 ? NoLettersMessage(job.languageName) : kNoLineKeptMessage;
        return false;
    }
    ok = ok && WriteAll(dat.get(), filter.Letters()) && WriteAll(idx.get(), filter.LineEntries());
    source.reset();
    for (File* f : {&org, &dat, &idx})
        ok = std::fflush(f->get()) == 0 && std::fclose(f->release()) == 0 && ok;
    if (!ok) {
        error = "Cannot write the files of the new text in " + job.importsFolder.string();
        return false;
    }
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

    if (progress.cancel.load(std::memory_order_relaxed))
        return true;
    if (!files.Commit(error))
        return false;
    // The library as it is now, under its lock, so an import running beside this one keeps
    // its entry; one that cannot be read whole is not written over, and the new text goes.
    std::size_t index = 0;
    const bool added = EditImportIndex(
        job.importsFolder / kImportIndexFile,
        [&](ImportIndex& library, std::string& why) {
            if (!library.Append(text)) {
                why = "The text could not be added to the library.";
                return false;
            }
            index = library.Count() - 1;
            return true;
        },
        &error);
    if (!added) {
        error += " The text was not added.";
        files.Uncommit();
        return false;
    }
    result.index = index;
    result.ok = true;
    return true;
}

} // namespace

std::string NoLettersMessage(const std::string& languageName) {
    if (languageName.empty())
        return "No letters of the language were found in the file.";
    return "No letters of the language " + languageName + " were found in the file.";
}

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
    const bool cancelled = progress.cancel.load(std::memory_order_relaxed) != 0 && !result.ok;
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
