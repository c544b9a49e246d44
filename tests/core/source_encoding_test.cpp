// Sources in UTF-8 and UTF-16: detected, read into the language's code page, and imported
// exactly as their code-page form; what the code page lacks is counted and never a letter; a
// source that would give no text is refused before any file is written.

#include "base/utf8.h"
#include "import/builtin_languages.h"
#include "import/character_scan.h"
#include "import/code_page.h"
#include "import/import_pipeline.h"
#include "import/imported_files.h"
#include "import/source_encoding.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlon {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string Utf16(std::string_view utf8, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    const auto unit = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += little ? lo : hi;
        out += little ? hi : lo;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, at);
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

enum class Form { kCodePage, kUtf8, kUtf8Bom, kUtf16Le, kUtf16Be };

// The source bytes of a text in one form; the code-page form is written from codePageText,
// which is the text as a code page can hold it.
std::string Encode(Form form, const std::string& utf8, const std::string& codePageText,
                   std::uint8_t charSet) {
    switch (form) {
    case Form::kCodePage:
        return Utf8ToCodePage(codePageText, charSet).value();
    case Form::kUtf8:
        return utf8;
    case Form::kUtf8Bom:
        return "\xEF\xBB\xBF" + utf8;
    case Form::kUtf16Le:
        return Utf16(utf8, true);
    case Form::kUtf16Be:
        return Utf16(utf8, false);
    }
    return {};
}

class SyncClient : public ImportClient {
public:
    void OnScanCancelled() override {}
    void OnScanEnded(const PresentChars& p) override { present = p; }
    void OnImportCancelled() override {}
    void OnImportEnded(const ImportResult& r) override { result = r; }
    PresentChars present{};
    ImportResult result;
};

struct Imported {
    ImportResult result;
    std::string org, dat, idx;
};

class SourceEncodingImport : public ::testing::Test {
protected:
    ImportJob Job(const std::string& name, const std::string& bytes, LanguageDefinition language,
                  const char* languageName) {
        ImportJob job;
        job.source = dir.Write(name, bytes);
        job.importsFolder = dir / ("imports-" + name);
        job.title = name;
        job.language = std::move(language);
        job.languageName = languageName;
        return job;
    }
    static Imported Run(const ImportJob& job) {
        ImportProgress progress;
        SyncClient client;
        RunImport(job, progress, client);
        Imported out{client.result, {}, {}, {}};
        if (out.result.ok) {
            const auto file = [&](const char* ext) {
                return test::ReadFileBytes(
                    ImportedFilePath(job.importsFolder, out.result.text.baseName, ext));
            };
            out.org = file(".org");
            out.dat = file(".dat");
            out.idx = file(".idx");
        }
        return out;
    }
    test::TempDir dir;
};

struct TextCase {
    const char* name;
    LanguageDefinition (*language)();
    const char* languageName;
    std::string utf8;         // as a Unicode editor keeps it
    std::string codePageText; // the same text as its code page holds it
    int words;                // words kept, counted by their first letters
};

TEST_F(SourceEncodingImport, EveryEncodingGivesTheLettersOfTheCodePageForm) {
    const std::vector<TextCase> cases = {
        {"hebrew", HebrewLanguage, "hebrew", "בראשית ברא אלהים\nאת השמים ואת הארץ׃\n",
         "בראשית ברא אלהים\nאת השמים ואת הארץ׃\n", 7},
        // Points are in Windows-1255 and stay in the copy; cantillation is not, and goes. Neither
        // splits a word.
        {"pointed", HebrewLanguage, "hebrew", "בְּרֵאשִׁ֖ית בָּרָ֣א אֱלֹהִ֑ים\n", "בְּרֵאשִׁית בָּרָא אֱלֹהִים\n", 3},
        // Presentation forms (a shin with its dot) are their letters.
        {"presentation", HebrewLanguage, "hebrew", "\uFB2Aלום \uFB2Eולם\n", "שלום אולם\n", 2},
        {"greek", GreekLanguage, "greek", "Ἐν ἀρχῇ ἦν ὁ λόγος\n", "Εν αρχη ην ο λόγος\n", 5},
        {"monotonic", GreekLanguage, "greek", "Στην αρχή ήταν ο λόγος\n",
         "Στην αρχή ήταν ο λόγος\n", 5},
        // é and ï are no letters of english and part words, in Windows-1252 as in UTF-8.
        {"english", EnglishLanguage, "english", "In the beginning, café\r\nnaïve\r\n",
         "In the beginning, café\r\nnaïve\r\n", 6},
    };
    const Form unicode[] = {Form::kUtf8, Form::kUtf8Bom, Form::kUtf16Le, Form::kUtf16Be};
    for (const TextCase& c : cases) {
        const LanguageDefinition language = c.language();
        const std::uint8_t charSet = language.font.lfCharSet;
        const Imported expected = Run(Job(std::string(c.name) + "-cp",
                                          Encode(Form::kCodePage, c.utf8, c.codePageText, charSet),
                                          language, c.languageName));
        ASSERT_TRUE(expected.result.ok) << c.name << ": " << expected.result.error;
        int words = 0;
        for (const char code : expected.dat)
            words += (static_cast<unsigned char>(code) & 0x80) != 0;
        EXPECT_EQ(words, c.words) << c.name;
        EXPECT_EQ(expected.result.reading, "");
        for (const Form form : unicode) {
            const std::string name = std::string(c.name) + "-" + std::to_string(int(form));
            const ImportJob job =
                Job(name, Encode(form, c.utf8, c.codePageText, charSet), language, c.languageName);
            const Imported got = Run(job);
            ASSERT_TRUE(got.result.ok) << name << ": " << got.result.error;
            EXPECT_EQ(got.dat, expected.dat) << name;
            EXPECT_EQ(got.idx, expected.idx) << name;
            EXPECT_EQ(got.org, expected.org) << name;
            EXPECT_EQ(got.result.text.letterCount, expected.result.text.letterCount) << name;
            EXPECT_EQ(got.result.reading.rfind("Read as UTF-", 0), 0u) << got.result.reading;
        }
    }
}

TEST_F(SourceEncodingImport, WhatTheCodePageLacksIsCountedAndNeverALetter) {
    // Greek letters and an emoji in a Hebrew text: spaces, so the words around them stay apart.
    const ImportJob job = Job("mixed", "שלום λόγος עולם 😀\n", HebrewLanguage(), "hebrew");
    const Imported got = Run(job);
    ASSERT_TRUE(got.result.ok) << got.result.error;
    EXPECT_EQ(got.result.text.letterCount, 8);
    EXPECT_EQ(got.org, Utf8ToCodePage("שלום       עולם  \n", 177).value());
    EXPECT_EQ(got.result.reading,
              "Read as UTF-8. 6 characters that Windows-1255 lacks were left out: λ, ό, γ, ο, "
              "ς, 😀.");
}

TEST_F(SourceEncodingImport, ASourceWithoutTextIsRefusedBeforeAnyFileIsWritten) {
    struct Case {
        const char* name;
        std::string bytes;
        LanguageDefinition (*language)();
        const char* languageName;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"greek-as-hebrew", "Ἐν ἀρχῇ ἦν ὁ λόγος\n", HebrewLanguage, "hebrew",
         "No letters of the language hebrew were found: the file looks like UTF-8 Greek."},
        {"hebrew-as-greek", Utf16("בראשית ברא\n", true), GreekLanguage, "greek",
         "No letters of the language greek were found: the file looks like UTF-16LE Hebrew."},
        {"digits", "123 456\n", EnglishLanguage, "english",
         "No letters of the language english were found in the file."},
        {"one-letter", "1 a 2\n", EnglishLanguage, "english",
         "Only 1 letter would be kept, and a search needs at least 2."},
    };
    for (const Case& c : cases) {
        const ImportJob job = Job(c.name, c.bytes, c.language(), c.languageName);
        const Imported got = Run(job);
        EXPECT_FALSE(got.result.ok) << c.name;
        EXPECT_EQ(got.result.error, c.message) << c.name;
        EXPECT_FALSE(fs::exists(job.importsFolder)) << c.name;
    }
}

TEST(SourceEncoding, DetectionTakesMarksThenWellFormedUtf8) {
    struct Case {
        std::string head;
        bool whole;
        SourceEncoding expected;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBFplain", true, SourceEncoding::kUtf8Bom},
        {"\xFF\xFEh\0"s, true, SourceEncoding::kUtf16Le},
        {"\xFE\xFF\0h"s, true, SourceEncoding::kUtf16Be},
        {"only ascii\n", true, SourceEncoding::kCodePage},
        {"שלום", true, SourceEncoding::kUtf8},
        {"\xF9\xEC\xE5\xED", true, SourceEncoding::kCodePage}, // Windows-1255
        {"caf\xE9 ok", true, SourceEncoding::kCodePage},       // Latin-1
        {"\xC0\xAF", true, SourceEncoding::kCodePage},         // overlong
        {"\xED\xA0\x80", true, SourceEncoding::kCodePage},     // a surrogate
        {"שלום \xD7", false, SourceEncoding::kUtf8},           // cut by the sample's end
        {"שלום \xD7", true, SourceEncoding::kCodePage},        // cut by the file's end
        {"\xD7", false, SourceEncoding::kCodePage},            // nothing whole to go by
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectSourceEncoding(c.head, c.whole), c.expected) << c.head;
}

TEST(SourceEncoding, ACharacterCutBetweenBlocksIsFinishedByTheNext) {
    const std::string text = "אבג λ 😀 x\n";
    for (const auto& [encoding, bytes] : std::vector<std::pair<SourceEncoding, std::string>>{
             {SourceEncoding::kUtf8, text},
             {SourceEncoding::kUtf16Le, Utf16(text, true)},
             {SourceEncoding::kUtf16Be, Utf16(text, false)}}) {
        SourceDecoder whole(encoding, 177), bytewise(encoding, 177);
        std::string all, pieces;
        whole.Decode(bytes, all);
        whole.Finish(all);
        for (const char b : bytes)
            bytewise.Decode(std::string_view(&b, 1), pieces);
        bytewise.Finish(pieces);
        EXPECT_EQ(pieces, all);
        EXPECT_EQ(all, "\xE0\xE1\xE2     x\n");
        EXPECT_EQ(bytewise.Lacking(), 2u);
    }
    // A text that ends part way through a character has one character lacking.
    SourceDecoder cut(SourceEncoding::kUtf8, 177);
    std::string out;
    cut.Decode("\xD7\x90\xD7", out);
    cut.Finish(out);
    EXPECT_EQ(out, "\xE0 ");
    EXPECT_EQ(cut.Lacking(), 1u);
}

TEST(SourceEncoding, TheScanMarksCodePageBytesAndCountsLines) {
    test::TempDir dir;
    const fs::path source = dir.Write("s.txt", "\xEF\xBB\xBFשלום\nעולם 😀\nסוף");
    ImportProgress progress;
    SyncClient client;
    RunCharacterScan(source, true, 177, progress, client);
    EXPECT_EQ(client.present[0xF9], 1); // shin in Windows-1255
    EXPECT_EQ(client.present[0xD7], 0); // the lead byte of UTF-8 Hebrew is no character
    EXPECT_EQ(DescribeSourceFacts(progress.source, 177, true),
              "UTF-8 with a byte-order mark, 3 lines; 1 character that Windows-1255 lacks will be "
              "left out: 😀");
    EXPECT_EQ(DescribeSourceFacts(progress.source, 177, false), "UTF-8 with a byte-order mark");
}

} // namespace
} // namespace tavlon
