#pragma once
// Runs a program with an argument list (no shell) and collects what it prints on stdout.

#include <string>
#include <vector>

namespace tavlon::corpus_tool {

// argv[0] is looked up on PATH. The child's stdin is /dev/null and its stderr is ours, so its
// own complaints reach the user. Fails with a message when the program cannot be started,
// is killed, or exits with a non-zero status; output then holds whatever it printed.
bool RunAndCapture(const std::vector<std::string>& argv, std::string& output, std::string& error);

} // namespace tavlon::corpus_tool
