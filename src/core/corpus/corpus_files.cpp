#include "corpus/corpus_files.h"

#include "corpus/verse_records.h"

#include <system_error>
#include <vector>

namespace tavlon {

namespace {

bool CheckText(const std::filesystem::path& dat, const std::vector<VerseRecord>& records,
               std::string& why) {
    std::error_code ec;
    const auto length = std::filesystem::file_size(dat, ec);
    if (ec) {
        why = dat.string() + ": " + ec.message();
        return false;
    }
    if (records.empty()) {
        why = "the index of " + dat.filename().string() + " is empty";
        return false;
    }
    std::uint32_t previous = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (records[k].end <= previous) {
            why = "verse " + std::to_string(k) + " of " + dat.filename().string() +
                  " has no letters or is out of order";
            return false;
        }
        previous = records[k].end;
    }
    if (previous != length) {
        why = dat.filename().string() + " has " + std::to_string(length) +
              " bytes but its index ends at " + std::to_string(previous);
        return false;
    }
    return true;
}

} // namespace

std::optional<std::string> CheckCorpus(const std::filesystem::path& dir, std::string* detail) {
    std::string why;
    auto problem = [&]() -> std::optional<std::string> {
        if (detail)
            *detail = why;
        return std::string(kCorpusProblemMessage);
    };
    std::error_code ec;
    for (const char* name : {kTanachDat, kTanachIdx, kBibleDat, kBibleIdx}) {
        if (!std::filesystem::is_regular_file(dir / name, ec)) {
            why = (dir / name).string() + " is missing";
            return problem();
        }
    }
    std::vector<VerseRecord> hebrew, english;
    if (!ReadVerseRecords(dir / kTanachIdx, hebrew, &why) ||
        !ReadVerseRecords(dir / kBibleIdx, english, &why))
        return problem();
    if (hebrew.size() != english.size()) {
        why = "the two indexes have different numbers of verses";
        return problem();
    }
    for (std::size_t k = 0; k < hebrew.size(); ++k) {
        if (!hebrew[k].SamePlace(english[k])) {
            why = "the two indexes differ at verse " + std::to_string(k);
            return problem();
        }
        // Books run 1 to 39 in the order of the book table, and places only move forwards,
        // so that a verse can be found by binary search.
        const VerseRecord& r = hebrew[k];
        if (r.book < 1 || r.book > 39 || (k > 0 && !hebrew[k - 1].Before(r))) {
            why = "verse " + std::to_string(k) + " (" + std::to_string(r.book) + ":" +
                  std::to_string(r.chapter) + ":" + std::to_string(r.verse) + ") is out of order";
            return problem();
        }
    }
    if (!CheckText(dir / kTanachDat, hebrew, why) || !CheckText(dir / kBibleDat, english, why))
        return problem();
    return std::nullopt;
}

} // namespace tavlon
