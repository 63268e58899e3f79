// SPDX-License-Identifier: MIT
#pragma once

// A built program run as a script runs it, for the tests of the command-line programs: its
// standard streams through files, its environment that of the test with some variables given
// and some left out, its exit status. POSIX only: the Windows build runs those programs through
// smoke scripts instead.

#if !defined(_WIN32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace arb::test {

struct ChildStreams {
    std::string input = "/dev/null";
    std::string output; // replaced
    std::string error;  // replaced
};

// Starts `program` with `arguments` and the test's environment, less the variables starting
// with one of `leftOut`, plus `variables` ("NAME=value"). Gives the process id, or -1 with the
// reason in `failure`.
inline pid_t StartChild(const std::string& program, const std::vector<std::string>& arguments,
                        const ChildStreams& streams, const std::vector<std::string>& variables,
                        const std::vector<std::string_view>& leftOut, std::string& failure) {
    std::vector<std::string> environment = variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view variable(*e);
        bool keep = true;
        for (std::string_view prefix : leftOut)
            keep = keep && !variable.starts_with(prefix);
        if (keep)
            environment.emplace_back(variable);
    }
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers, envPointers;
    for (std::string& a : argv)
        argvPointers.push_back(a.data());
    argvPointers.push_back(nullptr);
    for (std::string& v : environment)
        envPointers.push_back(v.data());
    envPointers.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, streams.input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, streams.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, streams.error.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &files, nullptr, argvPointers.data(),
                                   envPointers.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        failure = std::strerror(failed);
        return -1;
    }
    return pid;
}

// Waits for the process to end: its exit status, or 1000 + the signal that ended it; -1 when
// there is no such child.
inline int WaitForChild(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

} // namespace arb::test
#endif
