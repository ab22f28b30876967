/*
 * Starts the floor program as a child process with its standard output on a pipe, collects the
 * output, waits for the exit and parses the tagged lines into a map. A failed pipe, spawn or exit
 * gives an empty map.
 */
#include "Floor.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dfbench {

std::string floorProgram() { return DF_BENCH_FLOOR; }

std::map<std::string, double> runFloor(const std::vector<std::string>& args) {
    std::map<std::string, double> figures;
    std::array<int, 2> pipe_fds{};
    if (pipe(pipe_fds.data()) != 0) {
        std::perror("bench: pipe");
        return figures;
    }
    std::vector<std::string> command{floorProgram()};
    command.insert(command.end(), args.begin(), args.end());
    // These pointers lead into the strings of command, so command must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : command) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds its own write end open, read below would never report end of file.
    close(pipe_fds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "bench: cannot run %s\n", argv[0]);
        close(pipe_fds[0]);
        return figures;
    }
    std::string out;
    std::array<char, 4096> buf{};
    // Drain the pipe before waitpid: a child with more output than the pipe holds would block
    // writing while the parent waited for it.
    for (;;) {
        const ssize_t n = read(pipe_fds[0], buf.data(), buf.size());
        if (n > 0) {
            out.append(buf.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipe_fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench: %s failed\n", argv[0]);
        return {};
    }
    std::istringstream lines(out);
    std::string tag;
    std::string name;
    double value = 0.0;
    // Parsing stops at the first triple whose third word is not a number; a repeated name keeps
    // its last value.
    while (lines >> tag >> name >> value) {
        if (tag == "FLOOR") {
            figures[name] = value;
        }
    }
    return figures;
}

}  // namespace dfbench
