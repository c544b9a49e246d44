#pragma once
// Runs the built tavlon-cli (TAVLON_CLI_PATH) as a user would, with --home DIR when a folder
// is given and without any TAVLON_HOME of the caller's environment.

#include "support/run_program.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavlon::test {

inline ProgramResult RunCli(std::vector<std::string> args, const std::filesystem::path& home = {}) {
    if (!home.empty()) {
        args.push_back("--home");
        args.push_back(home.string());
    }
    return RunProgram(TAVLON_CLI_PATH, args, {{"TAVLON_HOME", ""}});
}

} // namespace tavlon::test
