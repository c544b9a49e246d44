/*
 * Starts a program with posix_spawnp, with stdin opened on /dev/null and stdout sent into a pipe.
 * It reads the pipe until end of file, then waits for the child and turns each kind of failure
 * into a message that names the program. The parent has to close its own write end before reading,
 * because read only returns end of file once no write end is left open.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavlon::corpus_tool {

namespace {

std::string Errno(int code) {
    return std::strerror(code);
}

} // namespace

bool RunAndCapture(const std::vector<std::string>& argv, std::string& output, std::string& error) {
    output.clear();
    if (argv.empty()) {
        error = "no program to run";
        return false;
    }
    const std::string& program = argv[0];
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child. Only the dup2 copy on fd 1 is inherited.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = "cannot run " + program + ": pipe: " + Errno(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1); // dup2 clears close-on-exec
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own copy of the write end now. Closing ours is what lets read return 0
    // once the child exits.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        error = "cannot run " + program + ": " + Errno(spawned);
        return false;
    }
    char buffer[1 << 16];
    int readError = 0;
    for (;;) {
        // A read interrupted by a signal (EINTR) is retried. Any other error stops the loop and is
        // reported only after the child has been waited for.
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            readError = errno;
            break;
        }
    }
    close(fds[0]);
    if (readError != 0)
        kill(pid, SIGTERM); // it could be blocked writing to the pipe nobody reads now
    int status = 0;
    // The child is waited for even after a read error, so it is reaped and its status collected.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "cannot run " + program + ": waitpid: " + Errno(errno);
            return false;
        }
    }
    if (readError != 0) {
        error = "reading the output of " + program + ": " + Errno(readError);
        return false;
    }
    // Death by a signal is reported on its own, before the exit-status check.
    if (WIFSIGNALED(status)) {
        error = program + " was killed by signal " + std::to_string(WTERMSIG(status));
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = program + " failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
        return false;
    }
    return true;
}

} // namespace tavlon::corpus_tool
