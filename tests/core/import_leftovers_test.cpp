// What killed imports and saves leave behind: which files are leftovers and go, which are texts
// or work still running and stay, and what the user is told.

#include "import/import_index.h"
#include "import/import_leftovers.h"
#include "import/import_pipeline.h"
#include "import/import_pipeline_worker.h"
#include "import/imported_files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

// The names of the regular files and links under folder, folders included with a "/".
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(e.path().lexically_relative(folder).string() +
                     (e.is_directory() && !e.is_symlink() ? "/" : ""));
    return names;
}

class ImportLeftovers : public ::testing::Test {
protected:
    ImportLeftovers() { fs::create_directories(imports); }
    // Writes a file of n bytes in the imports folder (or the user folder for "../NAME").
    void Plant(const std::string& name, std::size_t n) {
        dir.Write((fs::path("imports") / name).lexically_normal().string(), std::string(n, 'x'));
    }
    // A library listing the given base names.
    void List(std::initializer_list<const char*> baseNames) {
        std::vector<ImportedText> texts;
        for (const char* baseName : baseNames) {
            ImportedText text;
            text.title = baseName;
            text.baseName = baseName;
            texts.push_back(text);
        }
        dir.Write("imports/index.imp", EncodeImportIndex(texts));
    }
    test::TempDir dir;
    const fs::path imports = dir / "imports";
    const fs::path cache = dir / "ELS.dat";
};

TEST_F(ImportLeftovers, OnlyWhatDeadImportsAndSavesLeftGoes) {
    List({"imp0001", "imp0009"});
    struct File {
        const char* name;
        std::size_t bytes;
        bool leftover;
    };
    const File files[] = {
        // A listed text, whole, and one whose files are partly gone: never touched.
        {"imp0001.org", 40, false},
        {"imp0001.dat", 30, false},
        {"imp0001.idx", 16, false},
        {"imp0009.org", 0, false},
        // Killed while writing: the reserving .org and the three ".part" files.
        {"imp0002.org", 0, true},
        {"imp0002.org.part", 1000, true},
        {"imp0002.dat.part", 300, true},
        {"imp0002.idx.part", 24, true},
        // Killed right after reserving its name.
        {"imp0003.org", 0, true},
        // Killed while moving its files into place.
        {"imp0004.org", 50, true},
        {"imp0004.dat", 20, true},
        {"imp0004.idx.part", 8, true},
        // A listed text's name reused by an import that was killed: its ".part" files go.
        {"imp0009.dat.part", 7, true},
        // Unlisted, but not known to be unfinished: a whole text, an empty copy with its letters.
        {"imp0005.org", 60, false},
        {"imp0005.dat", 10, false},
        {"imp0005.idx", 8, false},
        {"imp0006.org", 0, false},
        {"imp0006.dat", 10, false},
        // Unfinished saves of the library and of the cache, and names that only look alike.
        {"index.imp.tmp123456-0-1", 900, true},
        {"../ELS.dat.tmp99-1-0", 2000, true},
        {"../ELS.dat", 500, false},
        {"../ELS.dat.tmp99-1", 5, false},
        {"../ELS.dat.tmpx-1-0", 5, false},
        {"index.imp.tmp1-2-3.old", 5, false},
        {"notes.org.part", 5, false},
        {"impXYZ.org.part", 5, false},
        {"imp0007.txt.part", 5, false},
    };
    std::set<std::string> kept = {"imports/", "imports/index.imp"};
    std::uintmax_t leftoverBytes = 0;
    for (const File& f : files) {
        Plant(f.name, f.bytes);
        const std::string name = (fs::path("imports") / f.name).lexically_normal().string();
        if (f.leftover)
            leftoverBytes += f.bytes;
        else
            kept.insert(name);
    }
    // Not regular files: a folder and a link at leftover names stay, and so does what the link
    // points to.
    fs::create_directory(imports / "imp000A.org.part");
    fs::create_symlink(dir / "ELS.dat", imports / "imp000B.dat.part");
    fs::create_symlink(dir / "ELS.dat", dir / "ELS.dat.tmp5-5-5");
    kept.insert({"imports/imp000A.org.part/", "imports/imp000B.dat.part", "ELS.dat.tmp5-5-5"});

    const RemovedLeftovers removed = RemoveLeftovers(imports, cache);
    EXPECT_EQ(removed.imports, 4u);
    EXPECT_EQ(removed.saves, 2u);
    EXPECT_EQ(removed.bytes, leftoverBytes);
    EXPECT_EQ(DescribeRemovedLeftovers(removed),
              "Removed 4 unfinished imports and 2 unfinished saves (4.2 KB).");
    kept.insert({"imports/index.imp.lock", "ELS.dat.lock"}); // the locks they were removed under
    EXPECT_EQ(Names(dir.Path()), kept);

    // Nothing more to remove, nothing said.
    EXPECT_FALSE(RemoveLeftovers(imports, cache).Any());
}

TEST_F(ImportLeftovers, CopiesAreKeptWhileTheLibraryCannotBeReadWhole) {
    // A damaged library may list the texts after the damage: an unlisted .org may be one's copy.
    List({"imp0001"});
    const std::string bytes = test::ReadFileBytes(imports / "index.imp");
    dir.Write("imports/index.imp", bytes + std::string("\x05\0\0", 3));
    for (const char* name : {"imp0002.org", "imp0003.org", "imp0003.dat", "imp0003.idx.part"})
        Plant(name, 0);
    const RemovedLeftovers removed = RemoveLeftovers(imports);
    EXPECT_EQ(removed.imports, 1u);
    EXPECT_EQ(Names(imports), (std::set<std::string>{"imp0002.org", "imp0003.org", "imp0003.dat",
                                                     "index.imp", "index.imp.lock"}));
}

TEST_F(ImportLeftovers, AFolderWithNothingToRemoveIsNotTouched) {
    // No lock file is made where there is nothing to do, nor a folder where there is none.
    List({});
    EXPECT_FALSE(RemoveLeftovers(imports, cache).Any());
    EXPECT_FALSE(RemoveLeftovers(dir / "none" / "imports", dir / "none" / "ELS.dat").Any());
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"imports/", "imports/index.imp"}));
}

TEST_F(ImportLeftovers, AClaimedNameIsNeverALeftover) {
    List({});
    auto claim = std::make_unique<ImportClaim>();
    ASSERT_TRUE(claim->Reserve(imports, nullptr));
    const std::string base = claim->BaseName();
    const fs::path org = ImportedFilePath(imports, base, ".org");
    fs::path part = org;
    part += ".part";
    Plant(base + ".org.part", 100);
    Plant(base + ".dat.part", 10);
    EXPECT_FALSE(RemoveLeftovers(imports).Any()); // the reserving .org is held
    ASSERT_TRUE(claim->HoldCopy(part));
    fs::rename(part, org); // the copy moves over the placeholder, as the import ends
    EXPECT_FALSE(RemoveLeftovers(imports).Any()); // the copy is held now
    EXPECT_TRUE(fs::exists(org));

    // The import that held them is gone: its files are leftovers.
    claim.reset();
    const RemovedLeftovers removed = RemoveLeftovers(imports);
    EXPECT_EQ(removed.imports, 1u);
    EXPECT_EQ(removed.bytes, 110u);
    EXPECT_EQ(Names(imports), (std::set<std::string>{"index.imp", "index.imp.lock"}));
}

TEST_F(ImportLeftovers, AnImportRemovesThemAndOneRunningBesideKeepsItsFiles) {
    class Ended : public ImportClient {
    public:
        void OnScanCancelled() override {}
        void OnScanEnded(const PresentChars&) override {}
        void OnImportCancelled() override {}
        void OnImportEnded(const ImportResult& r) override { result = r; }
        ImportResult result;
    } client;
    ImportJob job;
    job.source = dir.Write("source.txt", "a b c\n");
    job.importsFolder = imports;
    job.cacheFile = cache;
    job.title = "Short";
    for (int c = 'a'; c <= 'z'; ++c)
        job.language.charMap[c] = static_cast<std::uint8_t>(c);

    // The import begins by removing them, and says what went.
    Plant("imp0002.org", 0);
    Plant("imp0002.org.part", 5000);
    Plant("../ELS.dat.tmp1-2-3", 10);
    ImportProgress progress;
    RunImport(job, progress, client);
    ASSERT_TRUE(client.result.ok) << client.result.error;
    EXPECT_EQ(progress.removed.imports, 1u);
    EXPECT_EQ(progress.removed.saves, 1u);
    EXPECT_EQ(progress.removed.bytes, 5010u);
    const std::string first = client.result.text.baseName;
    EXPECT_FALSE(fs::exists(dir / "ELS.dat.tmp1-2-3"));

    // Removals look on while the next import writes: they find nothing of it to take.
    job.source = dir.Write("source.txt", std::string(4 << 20, 'a') + "\nb c\n");
    ImportWorker worker;
    ASSERT_TRUE(worker.StartImport(job, client));
    int looks = 0;
    while (worker.Running()) {
        EXPECT_FALSE(RemoveLeftovers(imports, cache).Any());
        ++looks;
    }
    worker.Wait();
    ASSERT_TRUE(client.result.ok) << client.result.error;
    EXPECT_GT(looks, 0);
    const std::string second = client.result.text.baseName;
    EXPECT_EQ(
        Names(imports),
        (std::set<std::string>{first + ".org", first + ".dat", first + ".idx", second + ".org",
                               second + ".dat", second + ".idx", "index.imp", "index.imp.lock"}));
}

TEST(RemovedLeftoversMessage, CountsAndSizes) {
    constexpr std::uintmax_t kMB = 1024 * 1024;
    const struct {
        RemovedLeftovers removed;
        const char* message;
    } cases[] = {
        {{0, 0, 0}, ""},
        {{1, 0, 0}, "Removed 1 unfinished import (0 bytes)."},
        {{2, 0, 305 * kMB + 1000}, "Removed 2 unfinished imports (305 MB)."},
        {{0, 1, 1}, "Removed 1 unfinished save (1 byte)."},
        {{0, 3, 1023}, "Removed 3 unfinished saves (1023 bytes)."},
        {{1, 1, 1536}, "Removed 1 unfinished import and 1 unfinished save (1.5 KB)."},
        {{1, 0, 10 * kMB - 1}, "Removed 1 unfinished import (10 MB)."},
        {{4, 0, 3 * 1024 * kMB}, "Removed 4 unfinished imports (3.0 GB)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeRemovedLeftovers(c.removed), c.message) << c.message;
}

} // namespace
} // namespace tavlon
