#pragma once
// The start of every benchmark program: --home DIR (or --home=DIR) names the program folder
// with the corpus, the other arguments belong to the benchmark library.

#include <filesystem>
#include <optional>

namespace tavlon::bench {

// Initialises the benchmark library with the arguments other than --home and returns the
// program folder (--home, else TAVLON_HOME, else the program's own folder); nothing when the
// library refused an argument (it has said why).
std::optional<std::filesystem::path> InitializeBenchmarks(int argc, char** argv);

} // namespace tavlon::bench
