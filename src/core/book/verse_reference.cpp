#include "book/verse_reference.h"

#include "corpus/book_tables.h"
#include "corpus/hebrew_letters.h"
#include "gematria/gematria_methods.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <vector>

namespace tavlon {

namespace {

// Chapters and verses above this are no place in any book; the verse index says so later.
constexpr int kLargestNumber = 100000;

const char kExample[] = "Type a book, then a chapter and a verse, as in \"Exodus 20:3\".";

enum class Kind { Number, Word, Hebrew };

struct Token {
    Kind kind;
    std::string text; // lower-case ASCII, or Windows-1255 letters without final forms
    int value = 0;    // a number's value (capped above kLargestNumber)
};

Kind KindOf(unsigned char c) {
    if (c >= '0' && c <= '9')
        return Kind::Number;
    return IsHebrewLetter(c) ? Kind::Hebrew : Kind::Word;
}

// Splits the text at blanks and punctuation, and where letters meet digits ("1Sam", "20:3").
bool Tokenize(std::string_view utf8, std::vector<Token>& tokens, std::string& error) {
    // Geresh and gershayim mark Hebrew numerals ("כ״ג"); they add nothing to the letters.
    std::string cleaned;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (i + 1 < utf8.size() && utf8[i] == '\xD7' &&
            (utf8[i + 1] == '\xB3' || utf8[i + 1] == '\xB4')) {
            ++i;
            continue;
        }
        cleaned.push_back(utf8[i]);
    }
    std::string bytes;
    if (!Utf8ToHebrew(cleaned, bytes)) {
        error = kExample;
        return false;
    }
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!std::isalnum(c) && !IsHebrewLetter(c)) {
            if (std::string_view(" \t:.,;-'\"").find(static_cast<char>(c)) ==
                std::string_view::npos) {
                error = kExample;
                return false;
            }
            ++i;
            continue;
        }
        Token token{KindOf(c), {}, 0};
        for (; i < bytes.size(); ++i) {
            const auto d = static_cast<unsigned char>(bytes[i]);
            if ((!std::isalnum(d) && !IsHebrewLetter(d)) || KindOf(d) != token.kind)
                break;
            token.text.push_back(token.kind == Kind::Hebrew ? static_cast<char>(RegularFormOf(d))
                                                            : static_cast<char>(std::tolower(d)));
        }
        if (token.kind == Kind::Number) {
            for (const char digit : token.text)
                token.value = std::min(token.value * 10 + (digit - '0'), kLargestNumber + 1);
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// A book's name as a reader may type it: its letters and, for the books in two parts, which
// part (1 or 2; 0 for the others).
struct BookKey {
    int book = 0;
    int part = 0;
    std::string letters;
};

// Names readers use beside the program's own.
const struct {
    int book;
    const char* letters;
} kEnglishAliases[] = {
    {26, "psalm"},    {26, "psa"},      {29, "song"},    {29, "songofsolomon"}, {29, "canticles"},
    {29, "canticle"}, {32, "qoheleth"}, {32, "kohelet"}, {32, "qohelet"},
};

// Hebrew spellings beside the program's own, in keyboard keys: Psalms without its yod, Isaiah
// and Jeremiah with their final vav.
const struct {
    int book;
    const char* keys;
} kHebrewAliases[] = {{26, ",vkho"}, {11, "haghvu"}, {12, "hrnhvu"}};

std::vector<BookKey> EnglishKeys() {
    std::vector<BookKey> keys;
    for (int book = 0; book < kBookCount; ++book) {
        std::string name = EnglishBookNames[book];
        BookKey key{book, 0, {}};
        if (name.size() > 2 && name[name.size() - 2] == ' ' &&
            std::isdigit(static_cast<unsigned char>(name.back()))) {
            key.part = name.back() - '0';
            name.resize(name.size() - 2);
        }
        for (const char c : name)
            if (c != ' ')
                key.letters.push_back(
                    static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        keys.push_back(key);
    }
    for (const auto& alias : kEnglishAliases)
        keys.push_back({alias.book, 0, alias.letters});
    return keys;
}

std::vector<BookKey> HebrewKeys() {
    std::vector<BookKey> keys;
    for (int book = 0; book < kBookCount; ++book)
        keys.push_back({book, 0, FoldFinals(KeyboardToHebrew(HebrewBookNames[book]), true)});
    for (const auto& alias : kHebrewAliases)
        keys.push_back({alias.book, 0, FoldFinals(KeyboardToHebrew(alias.keys), true)});
    return keys;
}

// Whether typed is the name's letters with some left out, in order, from the same first letter
// ("kgs" for Kings, "dt" for Deuteronomy).
bool Abbreviates(std::string_view typed, std::string_view name) {
    if (typed.empty() || name.empty() || typed[0] != name[0])
        return false;
    std::size_t at = 0;
    for (const char c : name)
        if (at < typed.size() && typed[at] == c)
            ++at;
    return at == typed.size();
}

std::string BookListText(const std::set<int>& books) {
    std::string text;
    std::size_t n = 0;
    for (const int book : books) {
        if (n > 0)
            text += n + 1 == books.size() ? " or " : ", ";
        text += EnglishBookNames[book];
        ++n;
    }
    return text;
}

enum class Match { None, One, Several };

// The book whose key the typed letters name: the same letters, else the start of one name, else
// an abbreviation of one (English only: Hebrew letters left out would name other books). Several
// books at the first of these that finds any is ambiguous.
Match FindBook(const std::vector<BookKey>& keys, std::string_view letters, int part,
               bool abbreviations, int& book, std::set<int>& candidates) {
    const auto fits = [&](const BookKey& key) { return part == 0 || key.part == part; };
    const std::function<bool(const BookKey&)> tests[] = {
        [&](const BookKey& key) { return key.letters == letters; },
        [&](const BookKey& key) { return key.letters.starts_with(letters); },
        [&](const BookKey& key) { return Abbreviates(letters, key.letters); },
    };
    for (const auto& test : tests) {
        if (&test == &tests[2] && !abbreviations)
            break;
        candidates.clear();
        for (const BookKey& key : keys)
            if (fits(key) && test(key))
                candidates.insert(key.book);
        if (candidates.size() == 1) {
            book = *candidates.begin();
            return Match::One;
        }
        if (candidates.size() > 1)
            return Match::Several;
    }
    return Match::None;
}

int PartOf(const Token& token) {
    if (token.kind == Kind::Number)
        return token.value == 1 || token.value == 2 ? token.value : -1;
    static const char* const first[] = {"i", "first", "1st"};
    static const char* const second[] = {"ii", "second", "2nd"};
    for (const char* word : first)
        if (token.text == word)
            return 1;
    for (const char* word : second)
        if (token.text == word)
            return 2;
    return -1;
}

// The book that tokens [0, count) name, English or Hebrew.
Match BookOfTokens(const std::vector<Token>& tokens, std::size_t count, int& book,
                   std::set<int>& candidates) {
    if (tokens[0].kind == Kind::Hebrew) {
        std::string letters;
        for (std::size_t i = 0; i < count; ++i) {
            if (tokens[i].kind != Kind::Hebrew)
                return Match::None;
            letters += (i ? " " : "") + tokens[i].text;
        }
        static const std::vector<BookKey> keys = HebrewKeys();
        return FindBook(keys, letters, 0, false, book, candidates);
    }
    // English: words, with the part as a number or word before or after them.
    std::size_t begin = 0, end = count;
    int part = 0;
    if (count > 1 && PartOf(tokens[0]) > 0) {
        part = PartOf(tokens[0]);
        begin = 1;
    } else if (count > 1 && PartOf(tokens[count - 1]) > 0) {
        part = PartOf(tokens[count - 1]);
        end = count - 1;
    }
    std::string letters;
    for (std::size_t i = begin; i < end; ++i) {
        if (tokens[i].kind != Kind::Word)
            return Match::None;
        letters += tokens[i].text;
    }
    if (letters.empty())
        return Match::None;
    static const std::vector<BookKey> keys = EnglishKeys();
    return FindBook(keys, letters, part, true, book, candidates);
}

bool NumberOf(const Token& token, int& value) {
    if (token.kind == Kind::Number)
        value = token.value;
    else if (token.kind == Kind::Hebrew)
        value = std::min(GematriaValue(token.text, kGematriaAbsolute), kLargestNumber + 1);
    else
        return false;
    return true;
}

// The chapter and verse after the book: none, one or two numbers, each at least 1.
bool ChapterAndVerse(const std::vector<Token>& tokens, std::size_t from, VerseReference& out,
                     std::string& error) {
    const std::size_t count = tokens.size() - from;
    int numbers[2] = {0, 0};
    for (std::size_t i = 0; i < count; ++i)
        if (i >= 2 || !NumberOf(tokens[from + i], numbers[i])) {
            error = kExample;
            return false;
        }
    if ((count >= 1 && numbers[0] < 1) || (count >= 2 && numbers[1] < 1)) {
        error = "Chapters and verses are counted from 1.";
        return false;
    }
    out.chapter = numbers[0];
    out.verse = numbers[1];
    return true;
}

} // namespace

bool ParseVerseReference(std::string_view text, VerseReference& out, std::string& error) {
    std::vector<Token> tokens;
    if (!Tokenize(text, tokens, error))
        return false;
    if (tokens.empty()) {
        error = kExample;
        return false;
    }
    VerseReference ref;
    const bool allNumbers = std::all_of(tokens.begin(), tokens.end(),
                                        [](const Token& t) { return t.kind == Kind::Number; });
    if (allNumbers) {
        // A book number, then the chapter and verse.
        if (tokens[0].value < 1 || tokens[0].value > kBookCount) {
            error = "Books are numbered from 1 to " + std::to_string(kBookCount) + ".";
            return false;
        }
        ref.book = tokens[0].value - 1;
        if (!ChapterAndVerse(tokens, 1, ref, error))
            return false;
        out = ref;
        return true;
    }
    // The longest run of leading tokens that names a book, with at most two numbers after it.
    std::set<int> ambiguous;
    // No book's name has more than three words with its part ("Song of Songs", "2 Kings").
    for (std::size_t count = std::min<std::size_t>(tokens.size(), 4); count >= 1; --count) {
        int book = -1;
        std::set<int> candidates;
        const Match match = BookOfTokens(tokens, count, book, candidates);
        if (match == Match::Several && ambiguous.empty())
            ambiguous = candidates;
        if (match != Match::One)
            continue;
        ref.book = book;
        if (!ChapterAndVerse(tokens, count, ref, error))
            return false;
        out = ref;
        return true;
    }
    if (!ambiguous.empty()) {
        error = "Which book: " + BookListText(ambiguous) + "?";
        return false;
    }
    error = "No book is called that. " + std::string(kExample);
    return false;
}

std::string FormatVerseReference(const VerseReference& ref) {
    if (ref.book < 0 || ref.book >= kBookCount)
        return {};
    std::string text = EnglishBookNames[ref.book];
    if (ref.chapter > 0)
        text += " " + std::to_string(ref.chapter);
    if (ref.chapter > 0 && ref.verse > 0)
        text += ":" + std::to_string(ref.verse);
    return text;
}

} // namespace tavlon
