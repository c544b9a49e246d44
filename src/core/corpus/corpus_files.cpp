#include "corpus/corpus_files.h"

#include "corpus/book_tables.h"
#include "corpus/verse_records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tavlon {

namespace {

std::atomic<CorpusTexts> textsRead{CorpusTexts::kBoth};

// The length of a text as the program will read it, from the open file: a file the check can
// measure but not open (no permission) fails here, with the corpus message, instead of
// reading as an empty text in the middle of a search. The text itself is not read: its length
// is all the check compares, and the search reads what it searches.
bool OpenLength(const std::filesystem::path& path, std::uintmax_t& length, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = path.string() + " cannot be read: " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    const bool measured = ::fstat(fd, &status) == 0;
    const int lost = errno;
    ::close(fd);
    if (!measured) {
        why = path.string() + " cannot be read: " + std::strerror(lost);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        why = path.string() + " is not a regular file";
        return false;
    }
    length = static_cast<std::uintmax_t>(status.st_size);
    return true;
}

bool CheckText(const std::filesystem::path& dat, const std::vector<VerseRecord>& records,
               std::string& why) {
    std::uintmax_t length = 0;
    if (!OpenLength(dat, length, why))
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
    return CheckCorpus(dir, detail, textsRead.load(std::memory_order_relaxed));
}

std::optional<std::string> CheckCorpus(const std::filesystem::path& dir, std::string* detail,
                                       CorpusTexts texts) {
    std::string why;
    auto problem = [&]() -> std::optional<std::string> {
        if (detail)
            *detail = why;
        return std::string(kCorpusProblemMessage);
    };
    std::uintmax_t englishIndexBytes = 0;
    for (const char* name : {kTanachDat, kTanachIdx, kBibleDat, kBibleIdx}) {
        struct stat status {};
        if (::stat((dir / name).c_str(), &status) != 0) {
            why = (dir / name).string() + " is missing";
            return problem();
        }
        if (!S_ISREG(status.st_mode)) {
            why = (dir / name).string() + " is not a regular file";
            return problem();
        }
        const bool english = name == kBibleDat || name == kBibleIdx;
        // An English file the check does not read must still be one this program may read.
        if (english && texts == CorpusTexts::kHebrew &&
            ::faccessat(AT_FDCWD, (dir / name).c_str(), R_OK, AT_EACCESS) != 0) {
            why = (dir / name).string() + " cannot be read: " + std::strerror(errno);
            return problem();
        }
        if (name == kBibleIdx)
            englishIndexBytes = static_cast<std::uintmax_t>(status.st_size);
    }
    // Shared: the book tables are read from the same records right after.
    const auto hebrewRecords = SharedVerseRecords(dir / kTanachIdx, &why);
    if (!hebrewRecords)
        return problem();
    const std::vector<VerseRecord>& hebrew = *hebrewRecords;
    std::shared_ptr<const std::vector<VerseRecord>> englishRecords;
    if (texts == CorpusTexts::kBoth) {
        englishRecords = SharedVerseRecords(dir / kBibleIdx, &why);
        if (!englishRecords)
            return problem();
        englishIndexBytes = englishRecords->size() * kVerseRecordSize;
    }
    if (englishIndexBytes != hebrew.size() * kVerseRecordSize) {
        why = "the two indexes have different numbers of verses";
        return problem();
    }
    if (englishRecords) {
        const std::vector<VerseRecord>& english = *englishRecords;
        for (std::size_t k = 0; k < hebrew.size(); ++k)
            if (!hebrew[k].SamePlace(english[k])) {
                why = "the two indexes differ at verse " + std::to_string(k);
                return problem();
            }
    }
    // Books run 1 to 39 in the order of the book table, and places only move forwards, so
    // that a verse can be found by binary search.
    for (std::size_t k = 0; k < hebrew.size(); ++k) {
        const VerseRecord& r = hebrew[k];
        if (r.book < 1 || r.book > kBookCount || (k > 0 && !hebrew[k - 1].Before(r))) {
            why = "verse " + std::to_string(k) + " (" + std::to_string(r.book) + ":" +
                  std::to_string(r.chapter) + ":" + std::to_string(r.verse) + ") is out of order";
            return problem();
        }
    }
    if (!CheckText(dir / kTanachDat, hebrew, why) ||
        (englishRecords && !CheckText(dir / kBibleDat, *englishRecords, why)))
        return problem();
    return std::nullopt;
}

void SetCorpusTextsRead(CorpusTexts texts) {
    textsRead.store(texts, std::memory_order_relaxed);
}

} // namespace tavlon
