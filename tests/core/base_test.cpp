#include "base/atomic_file.h"
#include "base/binary_io.h"
#include "base/log_font.h"
#include "base/program_dir.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

TEST(ByteReader, ReadsLittleEndianAndStopsAtTheEnd) {
    ByteWriter w;
    w.WriteU32(0x04030201);
    w.WriteI32(-2);
    w.WriteString("abc");
    w.WriteU8(7);
    ByteReader r(w.Data());
    std::uint32_t u;
    std::int32_t i;
    std::string s;
    std::uint8_t b;
    ASSERT_TRUE(r.ReadU32(u));
    EXPECT_EQ(u, 0x04030201u);
    EXPECT_EQ(static_cast<unsigned char>(w.Data()[0]), 1); // low byte first
    ASSERT_TRUE(r.ReadI32(i));
    EXPECT_EQ(i, -2);
    ASSERT_TRUE(r.ReadString(s));
    EXPECT_EQ(s, "abc");
    ASSERT_TRUE(r.ReadU8(b));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.ReadU8(b));
    EXPECT_FALSE(r.ReadU32(u));
}

TEST(ByteReader, RefusesLengthsBeyondTheData) {
    // A string whose stored length runs past the end, or a 4 GB length: refused, nothing
    // consumed, nothing allocated by it.
    for (std::uint32_t length : {5u, 0xFFFFFFFFu}) {
        ByteWriter w;
        w.WriteU32(length);
        w.WriteBytes("abcd");
        ByteReader r(w.Data());
        std::string s = "old";
        EXPECT_FALSE(r.ReadString(s)) << length;
        EXPECT_EQ(s, "old");
        EXPECT_EQ(r.Position(), 0u);
    }
    ByteWriter w;
    w.WriteString("toolong");
    ByteReader r(w.Data());
    std::string s;
    EXPECT_FALSE(r.ReadString(s, 3));
}

TEST(AtomicWrite, ReplacesWholeOrNotAtAll) {
    test::TempDir dir;
    const auto path = dir.Write("ELS.dat", "old contents");
    std::string error;
    ASSERT_TRUE(WriteUserFile(path, "new", &error)) << error;
    EXPECT_EQ(test::ReadFileBytes(path), "new");

    // A target that cannot be replaced (a non-empty folder) keeps what it had and leaves no
    // temporary file behind.
    std::filesystem::create_directory(dir / "busy");
    dir.Write("busy/inside", "x");
    EXPECT_FALSE(WriteUserFile(dir / "busy", "data", &error));
    EXPECT_NE(error.find("busy"), std::string::npos);
    EXPECT_EQ(test::ReadFileBytes(dir / "busy/inside"), "x");
    EXPECT_FALSE(WriteUserFile(dir / "no-such-folder" / "f", "data", &error));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 2); // ELS.dat and busy/
}

TEST(LogFont, SixtyByteLayoutRoundTrips) {
    LogFont f;
    f.lfHeight = 15;
    f.lfWidth = 11;
    f.lfWeight = -700;
    f.lfCharSet = 177;
    f.lfPitchAndFamily = 31;
    f.SetFaceName(kHebrewFaceName);
    const auto bytes = f.Encode();
    EXPECT_EQ(bytes[0], 15);
    EXPECT_EQ(bytes[4], 11);
    EXPECT_EQ(bytes[23], 177);
    EXPECT_EQ(bytes[27], 31);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[28])), "Netextmo");
    EXPECT_EQ(LogFont::Decode(bytes.data()), f);

    f.SetFaceName(std::string(40, 'x')); // cut so a NUL still ends it
    EXPECT_EQ(f.FaceName().size(), 31u);
}

TEST(ProgramDir, OptionThenEnvironmentThenExecutable) {
    const std::filesystem::path exe = "/opt/tavlon";
    EXPECT_EQ(ResolveProgramDir(std::string("/a"), "/b", exe), "/a");
    EXPECT_EQ(ResolveProgramDir(std::nullopt, "/b", exe), "/b");
    EXPECT_EQ(ResolveProgramDir(std::string(""), "", exe), exe);
    EXPECT_EQ(ResolveProgramDir(std::nullopt, nullptr, exe), exe);
    EXPECT_TRUE(std::filesystem::is_directory(ExecutableDir(nullptr)));
}

// Code is loaded only from where the kernel says the program is: without that, from nowhere
// (never the current folder).
TEST(ProgramDir, ThePictureModuleComesOnlyFromTheProgramsOwnFolder) {
    const std::optional<std::filesystem::path> own = OwnExecutableDir();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->is_absolute());
    EXPECT_TRUE(std::filesystem::exists(*own / "tavlon_core_tests"));
    EXPECT_EQ(PictureModuleCandidates(std::filesystem::path("/opt/tavlon/bin"), "m.so"),
              (std::vector<std::filesystem::path>{"/opt/tavlon/bin/m.so",
                                                  "/opt/tavlon/lib/tavlon/m.so"}));
    EXPECT_TRUE(PictureModuleCandidates(std::nullopt, "m.so").empty());
}

} // namespace
} // namespace tavlon
