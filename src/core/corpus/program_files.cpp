/*
 * Joins the program folder held by each ProgramFiles with the fixed file names. It also checks and
 * opens the corpus at most once per object, caching the answer and its detail for every later
 * call.
 */
#include "corpus/program_files.h"

#include "corpus/corpus_files.h"
#include "els/min_skip_cache.h"
#include "hebrew/dictionary.h"
#include "import/imported_files.h"
#include "import/language_definition.h"

namespace tavlon {

ProgramFiles::ProgramFiles(std::filesystem::path home) : home_(std::move(home)) {}

std::filesystem::path ProgramFiles::TanachDat() const {
    return home_ / kTanachDat;
}
std::filesystem::path ProgramFiles::TanachIdx() const {
    return home_ / kTanachIdx;
}
std::filesystem::path ProgramFiles::BibleDat() const {
    return home_ / kBibleDat;
}
std::filesystem::path ProgramFiles::BibleIdx() const {
    return home_ / kBibleIdx;
}

std::filesystem::path ProgramFiles::MinSkipCache() const {
    return home_ / kMinSkipCacheFile;
}
std::filesystem::path ProgramFiles::ImportsFolder() const {
    // Qualified because the member of the same name hides the namespace function inside the class.
    return tavlon::ImportsFolder(home_);
}
std::filesystem::path ProgramFiles::ImportIndex() const {
    return ImportIndexPath(home_);
}
std::filesystem::path ProgramFiles::LanguagesFolder() const {
    return home_ / kLanguageFolder;
}
std::filesystem::path ProgramFiles::Dictionary() const {
    return home_ / kDictionaryFileName;
}

std::optional<std::string> ProgramFiles::OpenCorpus(std::string* detail) {
    if (!corpusChecked_) {
        corpusChecked_ = true;
        // The two-argument overload checks whichever texts SetCorpusTextsRead chose before this
        // first call.
        problem_ = CheckCorpus(home_, &detail_);
        if (!problem_) {
            // The check accepted the index, so the tables load; should the file change in
            // between, the corpus counts as missing.
            if (tables_.Load(TanachIdx(), &detail_))
                corpusOpen_ = true;
            else
                problem_ = kCorpusProblemMessage;
        }
    }
    // Detail is copied on every call, so it reports the first call's reason even when asked later.
    if (detail)
        *detail = detail_;
    return problem_;
}

} // namespace tavlon
