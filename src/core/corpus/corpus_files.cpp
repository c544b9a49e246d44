#include "corpus/corpus_files.h"

#include "corpus/verse_records.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace tavlon {

namespace {

// The length of a text as the program will read it, found by reading it: a file the check
// could measure but not read (no permission, a bad disk) fails here, with the corpus message,
// instead of reading as an empty text in the middle of a search.
bool ReadLength(const std::filesystem::path& path, std::uintmax_t& length, std::string& why) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        why = path.string() + " cannot be read: " + std::strerror(errno);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    length = 0;
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get()))
        length += got;
    if (std::ferror(file.get())) {
        why = path.string() + " cannot be read: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool CheckText(const std::filesystem::path& dat, const std::vector<VerseRecord>& records,
               std::string& why) {
    std::uintmax_t length = 0;
    if (!ReadLength(dat, length, why))
        return false;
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
        const auto status = std::filesystem::status(dir / name, ec);
        if (!std::filesystem::exists(status)) {
            why = (dir / name).string() + " is missing";
            return problem();
        }
        if (!std::filesystem::is_regular_file(status)) {
            why = (dir / name).string() + " is not a regular file";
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
