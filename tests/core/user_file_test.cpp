// A file the user names (a report, a .sav, a .lng) is written without replacing what is not a
// file: links stay links, devices and FIFOs stay what they are, folders and sockets are refused.
// Each case checks what is on disk afterwards, not only the answer.

#include "base/atomic_file.h"
#include "els/saved_words.h"
#include "hebrew/dictionary.h"
#include "import/import_index.h"
#include "import/language_definition.h"
#include "support/device_node.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

// The names in the folder, so that a test sees a temporary file left behind.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void MakeSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd); // the socket's node stays in the folder
}

TEST(UserFile, WhatIsAtTheTargetDecidesHowItIsWritten) {
    struct Case {
        const char* what;
        std::function<void(const test::TempDir&)> make; // what stands at "target" before
        bool written;
        fs::file_type typeAfter;          // of "target" itself, links not followed
        const char* contentAt;            // where the bytes must be afterwards, if anywhere
        std::string content;              // what that file holds afterwards
        std::vector<std::string> entries; // the folder afterwards: nothing left behind
    };
    const Case cases[] = {
        {"nothing",
         [](const test::TempDir&) {},
         true,
         fs::file_type::regular,
         "target",
         "new",
         {"target"}},
        {"a regular file",
         [](const test::TempDir& d) { d.Write("target", "old contents"); },
         true,
         fs::file_type::regular,
         "target",
         "new",
         {"target"}},
        {"a link to a file",
         [](const test::TempDir& d) {
             d.Write("real", "old");
             fs::create_symlink("real", d / "target");
         },
         true,
         fs::file_type::symlink,
         "real",
         "new",
         {"real", "target"}},
        {"a chain of links into another folder",
         [](const test::TempDir& d) {
             fs::create_directory(d / "sub");
             d.Write("sub/real", "old");
             fs::create_symlink("sub/real", d / "hop");
             fs::create_symlink(d / "hop", d / "target"); // by its full path, then relative
         },
         true,
         fs::file_type::symlink,
         "sub/real",
         "new",
         {"hop", "sub", "target"}},
        {"a link to nothing: the file it names is created",
         [](const test::TempDir& d) { fs::create_symlink("made", d / "target"); },
         true,
         fs::file_type::symlink,
         "made",
         "new",
         {"made", "target"}},
        {"a link to nothing in a folder that does not exist",
         [](const test::TempDir& d) { fs::create_symlink("none/made", d / "target"); },
         false,
         fs::file_type::symlink,
         nullptr,
         "",
         {"target"}},
        {"a link to itself",
         [](const test::TempDir& d) { fs::create_symlink("target", d / "target"); },
         false,
         fs::file_type::symlink,
         nullptr,
         "",
         {"target"}},
        {"a folder",
         [](const test::TempDir& d) {
             fs::create_directory(d / "target");
             d.Write("target/inside", "kept");
         },
         false,
         fs::file_type::directory,
         "target/inside",
         "kept",
         {"target"}},
        {"a link to a folder",
         [](const test::TempDir& d) {
             fs::create_directory(d / "folder");
             fs::create_symlink("folder", d / "target");
         },
         false,
         fs::file_type::symlink,
         nullptr,
         "",
         {"folder", "target"}},
        {"a socket",
         [](const test::TempDir& d) { MakeSocket(d / "target"); },
         false,
         fs::file_type::socket,
         nullptr,
         "",
         {"target"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        c.make(dir);
        std::string error;
        EXPECT_EQ(WriteUserFile(dir / "target", "new", &error), c.written) << error;
        if (!c.written) {
            EXPECT_NE(error.find("target"), std::string::npos) << error;
        }
        EXPECT_EQ(fs::symlink_status(dir / "target").type(), c.typeAfter);
        if (c.contentAt) {
            EXPECT_EQ(test::ReadFileBytes(dir / c.contentAt), c.content);
        }
        EXPECT_EQ(Entries(dir.Path()), c.entries);
    }
}

TEST(UserFile, ReplacingAFileKeepsItsPermissions) {
    test::TempDir dir;
    const auto path = dir.Write("report.rtf", "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteUserFile(path, "new"));
    EXPECT_EQ(test::ReadFileBytes(path), "new");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(UserFile, DevicesAndFifosAreWrittenIntoNotReplaced) {
    // A FIFO: the reader gets the bytes and the node is still a FIFO. The reader is open before
    // the write, so the writer never waits, and it reads what the pipe holds without waiting:
    // a write that missed the FIFO fails the test instead of hanging it.
    test::TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    EXPECT_TRUE(WriteUserFile(fifo, "through the pipe", &error)) << error;
    char buffer[64] = {};
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    close(reader);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));

    // Character devices, also through a link: written into, never replaced (as root a rename
    // over /dev/null would replace the system's node).
    const fs::path null = test::MakeCharacterDevice(dir.Path(), "null");
    const fs::file_type nullType = fs::symlink_status(null).type();
    fs::create_symlink("null", dir / "null-link");
    for (const fs::path& device : {null, dir / "null-link"}) {
        EXPECT_TRUE(WriteUserFile(device, "gone", &error)) << error;
        EXPECT_TRUE(fs::is_character_file(fs::status(device))) << device;
    }
    EXPECT_EQ(fs::symlink_status(null).type(), nullType);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "null-link")));

    // A device that refuses the bytes is a failure that says why.
    const fs::path full = test::MakeCharacterDevice(dir.Path(), "full");
    EXPECT_FALSE(WriteUserFile(full, "lost", &error));
    EXPECT_NE(error.find("write error: No space left on device"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file(fs::status(full)));
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"full", "null", "null-link", "pipe"}));
}

TEST(UserFile, SavedWordsAndLanguagesFollowLinksAndRefuseFolders) {
    test::TempDir dir;
    fs::create_directory(dir / "real");
    dir.Write("real/words.sav", "old");
    dir.Write("real/greek.lng", "old");
    fs::create_symlink("real/words.sav", dir / "words.sav");
    fs::create_symlink("real/greek.lng", dir / "greek.lng");
    fs::create_directory(dir / "folder.sav");
    fs::create_directory(dir / "folder.lng");

    EXPECT_EQ(SaveSearchWords(dir / "words.sav", {}, "Netextmo", SearchOptions{}),
              SavedWordsStatus::Ok);
    EXPECT_EQ(SaveLanguage(dir / "greek.lng", LanguageDefinition{}), LanguageSaveStatus::Ok);
    for (const char* link : {"words.sav", "greek.lng"}) {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / link))) << link;
        EXPECT_NE(test::ReadFileBytes(dir / "real" / link), "old") << link;
    }
    EXPECT_EQ(SaveSearchWords(dir / "folder.sav", {}, "Netextmo", SearchOptions{}),
              SavedWordsStatus::ProblemCreatingFile);
    EXPECT_EQ(SaveLanguage(dir / "folder.lng", LanguageDefinition{}),
              LanguageSaveStatus::WriteFailed);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "folder.sav")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "folder.lng")));
}

// The library and the dictionary the program keeps are written as ELS.dat is: through a link
// to its target, which is replaced in its own folder with the permissions it had, so the link
// stays and a private library stays private.
TEST(UserFile, TheLibraryAndTheDictionaryFollowLinksAndKeepTheirPermissions) {
    test::TempDir dir;
    fs::create_directories(dir / "elsewhere");
    fs::create_directories(dir / "imports");
    const fs::perms privateMode = fs::perms::owner_read | fs::perms::owner_write;

    {
        ImportIndex first;
        ASSERT_TRUE(first.Load(dir / "elsewhere/index.imp"));
        ASSERT_TRUE(first.Rewrite());
    }
    fs::permissions(dir / "elsewhere/index.imp", privateMode);
    fs::create_symlink("../elsewhere/index.imp", dir / "imports/index.imp");
    ImportIndex library;
    ASSERT_TRUE(library.Load(dir / "imports/index.imp"));
    ImportedText text;
    text.baseName = "imp0001";
    text.title = "Kept";
    ASSERT_TRUE(library.Append(text));
    std::string error;
    ASSERT_TRUE(library.Rewrite(&error)) << error;

    dir.Write("elsewhere/diction.ehd", "");
    fs::permissions(dir / "elsewhere/diction.ehd", privateMode);
    fs::create_symlink("elsewhere/diction.ehd", dir / "diction.ehd");
    ASSERT_TRUE(SaveDictionary(dir / "diction.ehd", {{"light", "\xE0\xE5\xF8"}}, &error)) << error;

    for (const char* link : {"imports/index.imp", "diction.ehd"}) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / link)));
        EXPECT_EQ(fs::status(dir / link).permissions(), privateMode);
        EXPECT_FALSE(test::ReadFileBytes(dir / link).empty());
    }
    ImportIndex reread;
    ASSERT_TRUE(reread.Load(dir / "elsewhere/index.imp"));
    ASSERT_EQ(reread.Count(), 1u);
    EXPECT_EQ(reread.At(0).title, "Kept");
}

} // namespace
} // namespace tavlon
