/*
 * Tests the corpus builder end to end on a tiny fixture on disk: two OSIS book files, a verse map
 * and a KJV export. Each test makes a fresh Fixture, whose TempDir holds the inputs and the output
 * folder, and runs RunCorpusBuild or RunCorpusTool with string streams for its output. The written
 * files are checked by decoding the 7-byte index records and redrawing the English stream. Other
 * tests check that bad inputs or command lines fail, and that RunAndCapture passes arguments
 * without a shell.
 */
#include "corpus_builder.h"

#include "child_process.h"

#include "support/temp_dir.h"

#include <cstdint>
#include <sstream>

#include <gtest/gtest.h>

namespace tavlon::corpus_tool {
namespace {

// BuildOptions.books points into this array, so the array must outlive every option set. The
// expected records number Genesis 1 and Psalms 2, matching this order.
constexpr BookInfo kBooks[] = {{"Gen", "Genesis"}, {"Ps", "Psalms"}};

const char* const kCorpusFiles[] = {"Tanach.dat", "Tanach.idx", "Bible.dat", "Bible.idx"};

// Wraps verse markup in a minimal OSIS document with one book div carrying the given osisID.
std::string Osis(const char* book, const std::string& verses) {
    return std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<osis xmlns="http://www.bibletechnologies.net/2003/OSIS/namespace"><osisText><div type="book" osisID=")") +
           book + "\">" + verses + "</div></osisText></osis>";
}

// A two-book fixture in the shape of the real inputs: Gen 1:1-2 and Psalm 3, whose title the
// Hebrew counts as verse 1. KJV Gen 1:3 has no Hebrew verse here.
struct Fixture {
    test::TempDir dir;
    // Members are initialised in declaration order, so dir exists before these paths are built
    // from it. out is never created here, which lets tests see whether the builder made it.
    std::filesystem::path wlc = dir / "wlc";
    std::filesystem::path out = dir / "out";
    std::filesystem::path imp = dir / "kjv.imp";

    Fixture() {
        std::filesystem::create_directory(wlc);
        // Words contain '/' separators and accent marks, and Gen 1:1 ends with a sof pasuq segment
        // outside any word.
        dir.Write("wlc/Gen.xml", Osis("Gen", R"(
<verse osisID="Gen.1.1"><w>בְּ/רֵאשִׁ֖ית</w> <w>בָּרָ֣א</w><seg type="x-sof-pasuq">׃</seg></verse>
<verse osisID="Gen.1.2"><w>וְ/הָ/אָ֗רֶץ</w></verse>)"));
        dir.Write("wlc/Ps.xml", Osis("Ps", R"(
<verse osisID="Ps.3.1"><w>מִזְמ֥וֹר</w> <w>לְ/דָוִ֑ד</w></verse>
<verse osisID="Ps.3.2"><w>יְ֭הוָה</w> <w>מָה</w></verse>
<verse osisID="Ps.3.3"><w>רַבִּים֮</w></verse>)"));
        // Psalm 3 is mapped one verse off: WLC 3:2 and 3:3 become KJV 3:1 and 3:2, so WLC 3:1 has
        // no entry.
        dir.Write("wlc/VerseMap.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<verseMap xmlns="http://www.APTBibleTools.com/namespace">
  <book osisID="Gen"/>
  <book osisID="Ps">
    <verse wlc="Ps.3.2" kjv="Ps.3.1" type="full"/>
    <verse wlc="Ps.3.3" kjv="Ps.3.2" type="full"/>
  </book>
</verseMap>
)");
        // The export mixes heading entries, chapter-0 entries, word markup and a footnote. It also
        // has KJV Gen 1:3, which has no Hebrew counterpart, and a New Testament book that is not
        // in kBooks.
        dir.Write("kjv.imp", R"($$$[ Module Heading ]
$$$[ Testament 1 Heading ]
$$$Genesis 0:0
<div canonical="true" osisID="Gen" type="book"/> <title type="main">The First Book of Moses</title>
$$$Genesis 1:0
<chapter n="1" osisID="Gen.1" sID="Gen.1"/>
$$$Genesis 1:1
In the <w lemma="strong:H7225">beginning</w> God.<note placement="foot">Heb. a note</note>
$$$Genesis 1:2
And the earth.
$$$Genesis 1:3
And there was light.
$$$Psalms 3:1
<title canonical="true" type="psalm">A Psalm of David.</title> <divineName><w>LORD</w></divineName>, how!
$$$Psalms 3:2
Many there be.
$$$[ Testament 2 Heading ]
$$$Matthew 1:1
The book of the generation.
)");
    }

    BuildOptions Options() const {
        BuildOptions o;
        o.wlcDir = wlc;
        o.outDir = out;
        o.kjvImp = imp;
        o.books = kBooks;
        return o;
    }
};

// One decoded index record: end is the offset just past its verse in the matching .dat stream.
struct Record {
    std::uint32_t end;
    int book, chapter, verse;
};

std::vector<Record> Records(const std::string& idx) {
    std::vector<Record> records;
    // Records are 7 bytes: a little-endian 32-bit end offset, then one byte each for book, chapter
    // and verse. A short tail is ignored. p[3] is widened before the shift, because p[3] << 24 on
    // an int would overflow once its top bit is set.
    for (std::size_t i = 0; i + 7 <= idx.size(); i += 7) {
        const auto* p = reinterpret_cast<const unsigned char*>(idx.data() + i);
        records.push_back(
            {p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24), p[4], p[5], p[6]});
    }
    return records;
}

// The English as the program draws it: a space before every word start but the first.
std::string Draw(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A set high bit marks a word start: it becomes a space, except at offset 0, and is then
        // cleared from the character.
        if ((b & 0x80) && i > 0)
            text += ' ';
        text += static_cast<char>(b & 0x7F);
    }
    return text;
}

TEST(RunCorpusBuild, WritesBothTextsOnTheHebrewVerseDivision) {
    Fixture f;
    std::ostringstream out, err;
    // The error stream is printed on failure to show why the build stopped.
    ASSERT_EQ(RunCorpusBuild(f.Options(), out, err), 0) << err.str();

    const std::string tanachDat = test::ReadFileBytes(f.out / "Tanach.dat");
    const std::string bibleDat = test::ReadFileBytes(f.out / "Bible.dat");
    const auto tanach = Records(test::ReadFileBytes(f.out / "Tanach.idx"));
    const auto bible = Records(test::ReadFileBytes(f.out / "Bible.idx"));
    // The letters of all five verses are compared as one stream, and the index checked below must
    // cut it at five points.
    EXPECT_EQ(tanachDat, "\xE1\x38\x20\x39\x29\x3A\xA1\x38\x20" // Gen 1:1
                         "\xE5\x24\x20\x38\x36"                 // Gen 1:2
                         "\xEE\x26\x2E\x25\x38\xAC\x23\x25\x23" // Ps 3:1
                         "\xE9\x24\x25\x24\xAE\x24"             // Ps 3:2
                         "\xF8\x21\x29\x2E");                   // Ps 3:3
    // Five records of 7 bytes: exactly one per Hebrew verse, with no trailing bytes.
    ASSERT_EQ(test::ReadFileBytes(f.out / "Tanach.idx").size(), 5u * 7u);
    // The English index follows the Hebrew verse division, so both indexes have the same count.
    ASSERT_EQ(bible.size(), tanach.size());

    const struct {
        int book, chapter, verse;
        const char* english;
    } expected[] = {
        {1, 1, 1, "In the beginning God."},
        {1, 1, 2, "And the earth. And there was light."}, // KJV 1:3 kept with its neighbour
        {2, 3, 1, "A Psalm of David."},
        {2, 3, 2, "LORD, how!"},
        {2, 3, 3, "Many there be."},
    };
    // Each verse starts at the previous record's end, so walking the records in order rebuilds
    // every verse's slice.
    std::uint32_t hebrewStart = 0, englishStart = 0;
    for (std::size_t i = 0; i < tanach.size(); ++i) {
        SCOPED_TRACE(expected[i].english);
        for (const auto* records : {&tanach, &bible}) {
            EXPECT_EQ((*records)[i].book, expected[i].book);
            EXPECT_EQ((*records)[i].chapter, expected[i].chapter);
            EXPECT_EQ((*records)[i].verse, expected[i].verse);
        }
        EXPECT_GT(tanach[i].end, hebrewStart);
        // This is ASSERT rather than EXPECT because, with an end that does not advance, the
        // unsigned subtraction below would wrap around.
        ASSERT_GT(bible[i].end, englishStart);
        EXPECT_EQ(
            Draw(std::string_view(bibleDat).substr(englishStart, bible[i].end - englishStart)),
            expected[i].english);
        hebrewStart = tanach[i].end;
        englishStart = bible[i].end;
    }
    // The last ends must reach the ends of the streams, so no bytes follow the final verse.
    EXPECT_EQ(hebrewStart, tanachDat.size());
    EXPECT_EQ(englishStart, bibleDat.size());
    // The builder reports on its standard output that KJV Gen 1:3 was attached to a neighbouring
    // verse.
    EXPECT_NE(out.str().find("Gen 1:3"), std::string::npos) << out.str(); // the attachment

    // Same inputs, same bytes.
    Fixture again;
    // A second fixture in a different temporary folder must yield identical bytes, so the output
    // cannot depend on where the inputs live.
    ASSERT_EQ(RunCorpusBuild(again.Options(), out, err), 0) << err.str();
    for (const char* name : kCorpusFiles)
        EXPECT_EQ(test::ReadFileBytes(f.out / name), test::ReadFileBytes(again.out / name)) << name;
}

TEST(RunCorpusBuild, MissingOrBadInputFailsAndWritesNothing) {
    const struct {
        const char* what;
        void (*spoil)(Fixture&, BuildOptions&);
    } cases[] = {
        {"no WLC folder", [](Fixture& f, BuildOptions&) { std::filesystem::remove_all(f.wlc); }},
        {"a book file missing",
         [](Fixture& f, BuildOptions&) { std::filesystem::remove(f.wlc / "Ps.xml"); }},
        {"VerseMap.xml missing",
         [](Fixture& f, BuildOptions&) { std::filesystem::remove(f.wlc / "VerseMap.xml"); }},
        {"KJV export file missing",
         [](Fixture& f, BuildOptions&) { std::filesystem::remove(f.imp); }},
        {"KJV export empty", [](Fixture& f, BuildOptions&) { f.dir.Write("kjv.imp", ""); }},
        {"a book missing from the KJV",
         [](Fixture& f, BuildOptions&) {
             f.dir.Write("kjv.imp", "$$$Genesis 1:1\nIn the beginning.\n$$$Genesis 1:2\nAnd.\n");
         }},
        {"the exporter fails",
         [](Fixture&, BuildOptions& o) {
             // Clearing kjvImp makes the build get the KJV text from the program named in mod2imp.
             // "false" exits with status 1, and "true" succeeds but prints nothing.
             o.kjvImp.reset();
             o.mod2imp = "false";
         }},
        {"the exporter prints nothing",
         [](Fixture&, BuildOptions& o) {
             o.kjvImp.reset();
             o.mod2imp = "true";
         }},
        {"the exporter cannot be found",
         [](Fixture&, BuildOptions& o) {
             o.kjvImp.reset();
             o.mod2imp = "tavlon-no-such-program";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        BuildOptions options = f.Options();
        // Each case spoils exactly one input, either on disk or in the options, before the build
        // runs.
        c.spoil(f, options);
        std::ostringstream out, err;
        EXPECT_NE(RunCorpusBuild(options, out, err), 0);
        // Every failure message starts with the tool's name.
        EXPECT_NE(err.str().find("tavlon-corpus: "), std::string::npos);
        // After any failure the output folder must not exist, so no partial corpus is left behind.
        EXPECT_FALSE(std::filesystem::exists(f.out)) << err.str();
    }
}

TEST(RunCorpusTool, RejectsABadCommandLine) {
    // Each list is empty, lacks a required option or its value, or adds an unknown option, and
    // each must give exit status 2 and print the usage.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--wlc", "x"},
        {"--out", "y"},
        {"--wlc", "x", "--out"},
        {"--wlc", "x", "--out", "y", "--verbose"},
    };
    for (const auto& args : bad) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCorpusTool(args, out, err), 2);
        EXPECT_NE(err.str().find("usage: tavlon-corpus"), std::string::npos);
    }
}

TEST(RunAndCapture, CollectsStdoutAndReportsFailure) {
    std::string output, error;
    // The arguments hold a space, $, ; and *, which a shell would split or expand.
    ASSERT_TRUE(RunAndCapture({"printf", "%s|%s", "a b", "$HOME;*"}, output, error)) << error;
    EXPECT_EQ(output, "a b|$HOME;*"); // arguments reach the program untouched: no shell

    EXPECT_FALSE(RunAndCapture({"false"}, output, error));
    // A non-zero exit is reported with its status in the error text.
    EXPECT_NE(error.find("exit status 1"), std::string::npos) << error;

    // A program that cannot be started is named in the error.
    EXPECT_FALSE(RunAndCapture({"tavlon-no-such-program"}, output, error));
    EXPECT_NE(error.find("tavlon-no-such-program"), std::string::npos) << error;
}

} // namespace
} // namespace tavlon::corpus_tool
