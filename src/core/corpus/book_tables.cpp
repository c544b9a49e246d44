/*
 * Holds the name tables for the 39 books and builds BookTables from the shared verse records of
 * Tanach.idx. Load walks the records once, noting where each book's verses and letters begin. It
 * derives verse counts from the differences, then turns the letter starts into inclusive ranges.
 * The tables are built in a local object and moved in only when every record checks out.
 */
#include "corpus/book_tables.h"

#include "corpus/verse_records.h"

namespace tavlon {

const char EnglishBookNames[kBookCount][15] = {
    "Genesis",   "Exodus",       "Leviticus",    "Numbers",  "Deuteronomy", "Joshua",
    "Judges",    "Samuel 1",     "Samuel 2",     "Kings 1",  "Kings 2",     "Isaiah",
    "Jeremiah",  "Ezekiel",      "Hosea",        "Joel",     "Amos",        "Obadiah",
    "Jonah",     "Micah",        "Nahum",        "Habakkuk", "Zephaniah",   "Haggai",
    "Zechariah", "Malachi",      "Psalms",       "Proverbs", "Job",         "Song of songs",
    "Ruth",      "Lamentations", "Ecclesiastes", "Esther",   "Daniel",      "Ezra",
    "Nehemiah",  "Chronicles 1", "Chronicles 2"};

const char HebrewBookNames[kBookCount][15] = {
    "crtah,",  "anu,",    "uhert",   "cnscr", "scrho", "hvuag",        "aupyho",      "anutk t",
    "anutk c", "nkfho t", "nkfho c", "haghv", "hrnhv", "hjzetk",       "vuag",        "hutk",
    "gnux",    "gucshv",  "hubv",    "nhfv",  "bjuo",  "jceue",        "mpbhv",       "jdh",
    "zfrhv",   "nktfh",   ",vhkho",  "nakh",  "thuc",  "ahr vahrho",   "ru,",         "thfv",
    "evk,",    "tx,r",    "sbhtk",   "gzrt",  "bjnhv", "scrh vhnho t", "scrh vhnho c"};

bool BookTables::Load(const std::filesystem::path& tanachIdx, std::string* error) {
    // The start-up check has just read the same index: its records, not a second read.
    const auto shared = SharedVerseRecords(tanachIdx, error);
    if (!shared)
        return false;
    const std::vector<VerseRecord>& records = *shared;
    BookTables t;
    // Books only move forwards, so a book's verses are the run between two changes of book:
    // only the changes need work, and the counts follow from where the books start.
    int previousBook = 0;
    for (std::uint32_t k = 0; k < records.size(); ++k) {
        const int book = records[k].book;
        // Only the first record of each book needs work; a book 0 on the first record is not
        // skipped and fails the check below.
        if (book == previousBook && book > 0)
            continue;
        if (book < 1 || book < previousBook || book > kBookCount) {
            if (error)
                *error = tanachIdx.string() + ": verse " + std::to_string(k) + " names book " +
                         std::to_string(book);
            return false;
        }
        // Records hold only end offsets, so a book's letters begin where the previous record ends,
        // and the first book at 0.
        const std::uint32_t end = k == 0 ? 0 : records[k - 1].end;
        // Records of book 1 at 0..49 and book 2 from 50 set entry 0 to verse 0 at k = 0, and entry
        // 1 to verse 50 and record 49's end at k = 50.
        while (previousBook < book) { // books without verses get empty ranges
            t.bookFirstVerse[previousBook] = k;
            t.bookFirstLetter[previousBook] = end;
            ++previousBook;
        }
    }
    const std::uint32_t lastEnd = records.empty() ? 0 : records.back().end;
    // Entries after the last book seen, [39] included, get the verse total and the text's end;
    // with no records all stay 0.
    for (; previousBook <= kBookCount; ++previousBook) {
        t.bookFirstVerse[previousBook] = static_cast<std::uint32_t>(records.size());
        t.bookFirstLetter[previousBook] = lastEnd;
    }
    for (int book = 0; book < kBookCount; ++book)
        t.bookVerseCounts[book] = t.bookFirstVerse[book + 1] - t.bookFirstVerse[book];
    auto range = [&](std::string name, int firstBook, int lastBook) {
        // Book 1 starting at letter 0 and book 2 at 1000 give Genesis 0..999; an empty range keeps
        // last at first.
        const std::uint32_t first = t.bookFirstLetter[firstBook - 1];
        const std::uint32_t end = t.bookFirstLetter[lastBook];
        t.corpusRanges.push_back({std::move(name), first, end > first ? end - 1 : first});
    };
    range("All the Torah", 1, 5);
    range("All the Tanach", 1, kBookCount);
    for (int book = 1; book <= 5; ++book)
        range(EnglishBookNames[book - 1], book, book);
    *this = std::move(t);
    return true;
}

} // namespace tavlon
