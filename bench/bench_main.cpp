#include "bench_setup.h"

#include "base/program_dir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tavlon::bench {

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

} // namespace tavlon::bench
