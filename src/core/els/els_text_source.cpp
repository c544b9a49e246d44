/*
 * Builds an ElsTextSource for either the corpus's Hebrew text or an imported library text, and
 * answers each question the search window and command line ask by branching on whether imported_
 * holds a library entry. Open reads the locator. For an imported text it also checks the line
 * index against the letter file and takes the text's name in the minimum-skip cache. ApplyPolicy
 * is where options are made to fit the text. Params runs it before building the engine parameters
 * from the locator, fileId_ and the translation table.
 */
#include "els/els_text_source.h"

#include "base/log_font.h"
#include "corpus/hebrew_letters.h"
#include "els/els_report.h"
#include "els/imported_els_report.h"
#include "els/search_about.h"
#include "els/search_setup.h"
#include "import/code_page.h"
#include "import/imported_files.h"

#include <system_error>
#include <utility>

namespace tavlon {

// The Hebrew text keeps fileId_ at its default "_" and an empty basePath_, and its letters are
// placed by a VerseIndex.
ElsTextSource::ElsTextSource(std::filesystem::path tanachDat, std::filesystem::path tanachIdx,
                             std::vector<CorpusRange> ranges)
    : dataFile_(std::move(tanachDat)), indexFile_(std::move(tanachIdx)), ranges_(std::move(ranges)),
      locator_(std::make_unique<VerseIndex>()) {}

// The letter file, the index and the base path all come from the entry's baseName in
// importsFolder, and letters are placed by a LineIndex.
ElsTextSource::ElsTextSource(const std::filesystem::path& importsFolder, ImportedText text)
    : dataFile_(ImportedFilePath(importsFolder, text.baseName, kLetterStreamExtension)),
      indexFile_(ImportedFilePath(importsFolder, text.baseName, kLineIndexExtension)),
      basePath_(ImportedBasePath(importsFolder, text.baseName)), imported_(std::move(text)),
      locator_(std::make_unique<LineIndex>()) {}

ElsTextStatus ElsTextSource::Open() {
    // A status already held, good or bad, is returned as it stands, so the index is opened at most
    // once.
    if (status_)
        return *status_;
    status_ = ElsTextStatus::kOk;
    if (!locator_->Open(indexFile_)) {
        status_ = ElsTextStatus::kIndexUnreadable;
    } else if (imported_) {
        // A cut line index would leave the later results without a place.
        std::error_code ec;
        // When the size cannot be read (ec set), the coverage check is skipped and the file is
        // still named for the cache.
        const std::uintmax_t letters = std::filesystem::file_size(dataFile_, ec);
        if (!ec && !LineIndexCoversLetters(*locator_, letters)) {
            status_ = ElsTextStatus::kDamaged;
        } else if (const std::optional<std::string> id =
                       ImportedFileId(basePath_.parent_path(), *imported_)) {
            // The cache knows the text by name and content, so a later text given the same
            // base name does not inherit its minimum skips.
            fileId_ = *id;
        } else {
            status_ = ElsTextStatus::kNoFileId;
        }
    }
    return *status_;
}

const std::filesystem::path& ElsTextSource::ProblemFile(ElsTextStatus status) const {
    return status == ElsTextStatus::kNoFileId ? dataFile_ : indexFile_;
}

const char* ElsTextSource::RefusalMessage(ElsTextStatus status) const {
    if (imported_ &&
        (status == ElsTextStatus::kDamaged || status == ElsTextStatus::kIndexUnreadable))
        return kDamagedTextMessage;
    return "Problem setting search parameters";
}

const std::uint8_t* ElsTextSource::TranslationTable() const {
    return imported_ ? imported_->codeChars.data() : nullptr;
}

std::string ElsTextSource::FaceName() const {
    return imported_ ? imported_->font.FaceName() : std::string(kHebrewFaceName);
}

bool ElsTextSource::RightToLeft() const {
    return imported_ ? imported_->RightToLeft() : true;
}

std::vector<std::string> ElsTextSource::WordTexts(std::span<const SearchWord> words) const {
    std::vector<std::string> texts;
    for (const SearchWord& word : words)
        texts.push_back(imported_ ? CodePageToUtf8(word.word, imported_->font.lfCharSet)
                                  : HebrewToUtf8(word.word));
    return texts;
}

std::string ElsTextSource::RangeName(const SearchOptions& options) const {
    if (imported_)
        return imported_->title;
    const std::vector<std::string> items = options.RangeItems(ranges_);
    // A rangeIndex outside the items, such as -1 or one past the last item, names no range and
    // gives an empty string.
    return options.rangeIndex >= 0 && options.rangeIndex < static_cast<int>(items.size())
               ? items[static_cast<std::size_t>(options.rangeIndex)]
               : std::string();
}

SearchOptions ElsTextSource::DefaultOptions() const {
    SearchOptions options(ranges_);
    ApplyPolicy(options);
    return options;
}

void ElsTextSource::ApplyPolicy(SearchOptions& options) const {
    if (imported_) {
        // For an imported text, entireRangeOnly with rangeStart and rangeEnd of 0 searches the
        // whole text, and display reversal follows the text's own direction.
        options.entireRangeOnly = 1;
        options.rangeIndex = 0;
        options.rangeStart = options.rangeEnd = 0;
        options.reverseForDisplay = imported_->RightToLeft() ? 1 : 0;
    } else if (options.entireRangeOnly) {
        // Options marked entire-range-only but now over the Hebrew text take its first range and
        // right-to-left display. The result of SelectRange is discarded.
        options.entireRangeOnly = 0;
        options.reverseForDisplay = 1;
        static_cast<void>(SelectRange(options, 0, ranges_));
    }
}

SearchParams ElsTextSource::Params(SearchOptions& options, std::size_t wordCount) {
    ApplyPolicy(options);
    // ApplyPolicy runs first, so options edited or loaded since the last call cannot carry a range
    // outside this text into the engine.
    return SearchParamsFor(options, wordCount, locator_.get(), fileId_, TranslationTable());
}

std::vector<std::string> ElsTextSource::SearchAbout(std::span<const SearchWord> words,
                                                    const SearchOptions& options) const {
    return ElsSearchAbout(WordTexts(words), words, RangeName(options), options);
}

bool ElsTextSource::WriteReport(std::ostream& out, std::span<const SearchWord> words,
                                std::span<const std::string> about,
                                std::span<const ElsResultRow> rows) const {
    if (imported_)
        return WriteImportedElsReport(out, imported_->font, imported_->RightToLeft(),
                                      imported_->title, words, about, rows);
    return WriteElsReport(out, words, about, rows);
}

} // namespace tavlon
