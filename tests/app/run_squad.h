// Runs the real `squad` binary with a script on its standard input (a pipe) and collects
// what it writes, so the tests see exactly what a person or a tool driving it would.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace squadtest {

struct SquadRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    // Each stdout line as JSON; a line that is not JSON becomes a string value, so the
    // comparison that meets it fails with the text in view.
    std::vector<nlohmann::json> Answers() const {
        std::vector<nlohmann::json> answers;
        std::size_t start = 0;
        while (start < out.size()) {
            std::size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            std::string line = out.substr(start, end - start);
            auto j = nlohmann::json::parse(line, nullptr, false);
            answers.push_back(j.is_discarded() ? nlohmann::json(line) : j);
            start = end + 1;
        }
        return answers;
    }
};

inline SquadRun RunSquad(const std::vector<std::string>& args, const std::string& input = "") {
    SquadRun run;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char*> argv;
        std::string binary = SQUAD_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    std::signal(SIGPIPE, SIG_IGN);  // the binary may stop reading (quit) before the script ends
    std::size_t written = 0;
    int inFd = in[1];
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    while (outOpen || errOpen) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        int n = poll(fds, inFd >= 0 ? 3 : 2, 60000);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;  // a hung binary fails the test instead of hanging it
        }
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t r = read(fds[i].fd, buf, sizeof buf);
            if (r > 0)
                (i == 0 ? run.out : run.err).append(buf, static_cast<std::size_t>(r));
            else
                (i == 0 ? outOpen : errOpen) = false;
        }
        if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t w = write(inFd, input.data() + written, input.size() - written);
            if (w > 0) written += static_cast<std::size_t>(w);
            if (w <= 0 || written == input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// A drive script from its lines, one command each.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

inline SquadRun Drive(const std::string& script, std::vector<std::string> globals = {}) {
    globals.push_back("drive");
    return RunSquad(globals, script);
}

// Drives the binary with one JSON command a line and gives its answers, one per command.
// A run that fails or answers short is a fatal failure with what it wrote in view, so a
// caller wraps it in ASSERT_NO_FATAL_FAILURE before reading the answers.
inline void DriveScript(const std::vector<nlohmann::json>& script, std::vector<nlohmann::json>* answers) {
    std::string text;
    for (const nlohmann::json& line : script) text += line.dump() + "\n";
    SquadRun run = Drive(text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    *answers = run.Answers();
    ASSERT_EQ(answers->size(), script.size()) << run.out;
}

}  // namespace squadtest
