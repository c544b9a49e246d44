#pragma once
// Runs a program with an argument list (no shell) and collects what it printed.

#include <map>
#include <string>
#include <vector>

namespace tavlon::test {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs program with args; env entries are added to (or replace) the environment. Standard
// output goes to stdoutPath when one is given (e.g. /dev/full; out stays empty).
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& stdoutPath = {});

} // namespace tavlon::test
