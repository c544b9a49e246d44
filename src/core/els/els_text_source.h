#pragma once
// ElsTextSource: the text an ELS search runs over, turned into what the engine, the result list
// and the report need. It is either the Hebrew text of the corpus or a text of the imported-text
// library; the search window and `tavlon-cli els` both build one and ask it, so neither knows
// how an imported text differs from the Hebrew one:
//   - the letter file and the index that places a letter (verses, or lines of the source);
//   - the name of the text in the minimum-skip cache and the translation table of its letters;
//   - the face name that saved words carry, the reading direction;
//   - the option policy: an imported text is always searched whole, in its own direction.

#include "corpus/book_tables.h"
#include "corpus/text_index.h"
#include "els/result_row.h"
#include "els/search_options.h"
#include "els/search_word.h"
#include "els/word_search.h"
#include "import/imported_text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

// Why a text cannot be searched.
enum class ElsTextStatus {
    kOk,
    kIndexUnreadable, // the verse or line index cannot be read
    kDamaged,         // an imported text's line index does not cover its letters
    kNoFileId,        // an imported text's letters cannot be read to name it in the cache
};

class ElsTextSource {
public:
    // The Hebrew text: Tanach.dat placed by Tanach.idx, with the corpus's search ranges.
    ElsTextSource(std::filesystem::path tanachDat, std::filesystem::path tanachIdx,
                  std::vector<CorpusRange> ranges);
    // The imported text of a library entry whose files lie in importsFolder.
    ElsTextSource(const std::filesystem::path& importsFolder, ImportedText text);

    ElsTextSource(const ElsTextSource&) = delete;
    ElsTextSource& operator=(const ElsTextSource&) = delete;
    ElsTextSource(ElsTextSource&&) = default;
    ElsTextSource& operator=(ElsTextSource&&) = default;

    bool IsImported() const { return imported_.has_value(); }
    // The library entry of an imported text; nullptr for the Hebrew text.
    const ImportedText* Imported() const { return imported_ ? &*imported_ : nullptr; }

    // Reads the index that places letters and checks that the text can be searched. Done once;
    // later calls give the first answer. Until it succeeds, Params has no locator to give.
    ElsTextStatus Open();
    // The file whose problem a status names: the index (or, for kNoFileId, the letter file).
    const std::filesystem::path& ProblemFile(ElsTextStatus status) const;
    // What the search window says when the text cannot be searched: an imported text whose
    // files are damaged is to be imported again; anything else cannot be set up.
    const char* RefusalMessage(ElsTextStatus status) const;

    const std::filesystem::path& DataFile() const { return dataFile_; }
    const std::filesystem::path& IndexFile() const { return indexFile_; }
    // An imported text's files without their extension; empty for the Hebrew text.
    const std::filesystem::path& BasePath() const { return basePath_; }
    // Places letters: "book:chapter:verse:letter" or "line:letter". Open first.
    TextIndex& Locator() { return *locator_; }
    // The name of the text in the minimum-skip cache ("_" for the Hebrew text).
    const std::string& FileId() const { return fileId_; }
    // Letter code -> the character it stands for; nullptr for the Hebrew text (no translation).
    const std::uint8_t* TranslationTable() const;
    // The face name saved word lists carry: the language's font, or the Hebrew font.
    std::string FaceName() const;
    bool RightToLeft() const;
    // Whether the text is divided into verses (a control text may shuffle whole verses).
    bool HasVerses() const { return !imported_; }
    // The search ranges of the options dialog; none for an imported text ("Entire Range").
    const std::vector<CorpusRange>& Ranges() const { return ranges_; }

    // Words as a reader reads them: UTF-8, in reading order.
    std::vector<std::string> WordTexts(std::span<const SearchWord> words) const;
    // What options search: the name of a range of the Hebrew text, or the imported text's
    // title (searched whole).
    std::string RangeName(const SearchOptions& options) const;

    // The options a window starts with.
    SearchOptions DefaultOptions() const;
    // Makes options fit the text: an imported text is searched whole and keeps its direction;
    // options that name no range (loaded from an imported text's saved words) take the Hebrew
    // text's first range and its direction. Called before a dialog shows the options, before a
    // search and after a load, so nothing the user loads or edits can search outside the text.
    void ApplyPolicy(SearchOptions& options) const;

    // The engine's parameters for a search of wordCount words (the policy applied first).
    // Records the minimum-skip mode in the options. Open must have succeeded.
    SearchParams Params(SearchOptions& options, std::size_t wordCount);

    // What a report says of a search of words with options over this text: the words with
    // their skips, the range and the options (els/search_about.h).
    std::vector<std::string> SearchAbout(std::span<const SearchWord> words,
                                         const SearchOptions& options) const;

    // The report of rows found for words over this text (the imported one names its title and
    // draws its words in its font). False when the stream failed.
    bool WriteReport(std::ostream& out, std::span<const SearchWord> words,
                     std::span<const std::string> about, std::span<const ElsResultRow> rows) const;

private:
    std::filesystem::path dataFile_;
    std::filesystem::path indexFile_;
    std::filesystem::path basePath_;
    std::optional<ImportedText> imported_;
    std::vector<CorpusRange> ranges_;
    std::unique_ptr<TextIndex> locator_;
    std::string fileId_ = "_";
    std::optional<ElsTextStatus> status_;
};

} // namespace tavlon
