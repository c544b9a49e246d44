#pragma once
// What each benchmark program defines. The one main (bench_main.cpp) reads --home DIR (or
// --home=DIR, else TAVLON_HOME, else the program's own folder), hands the other arguments to
// the benchmark library, then calls these in order.

#include <filesystem>

namespace tavlon::bench {

// Reads what the program measures from the program folder. False stops the program with
// exit code 1 (it may say why on standard error first).
bool Prepare(const std::filesystem::path& home);

// Registers the benchmarks, which may depend on what Prepare read.
void RegisterAll();

// Prints, after the library's table, what the table cannot show: ratios, counts, warnings.
void PrintSummary();

} // namespace tavlon::bench
