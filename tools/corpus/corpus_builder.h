#pragma once
// The whole build: read both texts, lay the English onto the Hebrew verses, write the four
// files only when everything succeeded, and print what was done.

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "books.h"

namespace tavlon::corpus_tool {

struct BuildOptions {
    std::filesystem::path wlcDir;
    std::filesystem::path outDir;
    std::string kjvModule = "engKJV2006eb";
    std::optional<std::filesystem::path> kjvImp; // read this export instead of running mod2imp
    std::string mod2imp = "mod2imp";
    std::span<const BookInfo> books = StandardBooks();
};

// Returns the process exit status: 0 on success; otherwise a message went to err and no file
// was written.
int RunCorpusBuild(const BuildOptions& options, std::ostream& out, std::ostream& err);

// Parses the command line (without the program name) and runs the build. Status 2 for a bad
// command line.
int RunCorpusTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tavlon::corpus_tool
