// The main of every benchmark program: the program folder from the command line, then the
// program's own Prepare, RegisterAll and PrintSummary around the benchmark library's run.

#include "bench_program.h"

#include "base/program_dir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tavlon::bench {
namespace {

// Initialises the benchmark library with the arguments other than --home and returns the
// program folder; nothing when the library refused an argument (it has said why).
std::optional<std::filesystem::path> InitializeBenchmarks(int argc, char** argv) {
    std::optional<std::string> home;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--home") == 0 && i + 1 < argc)
            home = argv[++i];
        else if (i > 0 && std::strncmp(argv[i], "--home=", 7) == 0)
            home = argv[i] + 7;
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return std::nullopt;
    return ResolveProgramDir(home, std::getenv(kHomeEnvironmentVariable), ExecutableDir(argv[0]));
}

} // namespace
} // namespace tavlon::bench

int main(int argc, char** argv) {
    using namespace tavlon;
    const std::optional<std::filesystem::path> home = bench::InitializeBenchmarks(argc, argv);
    if (!home)
        return 2;
    if (!bench::Prepare(*home)) {
        std::fprintf(stderr, "%s: no usable corpus in %s (give --home DIR)\n",
                     std::filesystem::path(argv[0]).filename().c_str(), home->c_str());
        return 1;
    }
    bench::RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    bench::PrintSummary();
    benchmark::Shutdown();
    return 0;
}
