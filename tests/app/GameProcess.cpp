/*
 * Starts the game as a child process, collects its error stream through a pipe, and turns its end
 * into a GameRun. The constructor spawns the child and a thread that reads the pipe until it
 * closes; Wait polls for the exit and then joins that thread, so the returned text is complete. A
 * child_ above zero means a process not yet reaped, and signalling, waiting and the destructor all
 * depend on it.
 */
#include "tests/app/GameProcess.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace TestSupport {

namespace {

// Compares whole names: DISPLAY matches "DISPLAY=:0" but not "DISPLAY_X=1". The size test comes
// first so that the index of the '=' stays inside the entry.
bool Removed(std::string_view entry, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
            return true;
    return false;
}

} // namespace

RunningGame::RunningGame(const std::vector<std::string>& arguments, const std::vector<std::string>& unsetEnvironment) {
    // argv will point into these strings, so the list must be complete before the pointers are
    // taken and must not change until the spawn.
    std::vector<std::string> argumentText{GAME_EXECUTABLE};
    argumentText.insert(argumentText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argumentText) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // A window run of the instrumented game checks addresses and undefined
    // behaviour but not leaks: at the exit the leak checker stops every thread
    // to look, and with the software renderer's threads its tracer itself
    // crashes at times ("LeakSanitizer has encountered a fatal error").
    // Headless runs still check leaks.
    const bool window = std::find(arguments.begin(), arguments.end(), "--headless") == arguments.end();
    std::vector<std::string> removed = unsetEnvironment;
    std::string noLeakCheck = "ASAN_OPTIONS=detect_leaks=0";
    // The inherited entry is dropped before the replacement is added, so the child never sees two
    // values for one variable.
    if (window) removed.push_back("ASAN_OPTIONS");
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry)
        if (!Removed(*entry, removed)) envp.push_back(*entry);
    if (window) envp.push_back(noLeakCheck.data());
    envp.push_back(nullptr);

    int pipeEnds[2];
    // Leaves child_ at -1 and no reader thread, so Started is false and Wait returns at once with
    // status -1.
    if (::pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The parent also gives up its write end here. While it held one, read would never report the
    // end of the stream, and Wait would hang in the join.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // posix_spawn returns its error number, so the text comes from that value and not from errno.
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        run_.errorOutput = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        return;
    }
    child_ = child;
    // The descriptor is captured by value because pipeEnds is gone once the constructor returns.
    reader_ = std::thread([this, fd = pipeEnds[0]] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
            if (got < 0) {
                if (errno == EINTR) continue;
                break;
            }
            std::lock_guard lock(mutex_);
            run_.errorOutput.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fd);
    });
}

RunningGame::~RunningGame() {
    if (child_ > 0) {
        Signal(SIGKILL);
        Wait();
    }
}

void RunningGame::Signal(int number) {
    // The guard matters: kill with -1 would signal every process that the user may signal.
    if (child_ > 0) ::kill(child_, number);
}

GameRun RunningGame::Wait(double timeoutSeconds) {
    if (child_ > 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        int status = 0;
        for (;;) {
            pid_t ended = ::waitpid(child_, &status, WNOHANG);
            if (ended == child_ || (ended < 0 && errno != EINTR)) break;
            // timedOut also ensures that the kill is sent once. The loop then goes on until
            // waitpid has reaped the child.
            if (std::chrono::steady_clock::now() > deadline && !run_.timedOut) {
                run_.timedOut = true;
                ::kill(child_, SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Once reaped, the number may be given to another process. Clearing it also lets a second
        // Wait return the same result.
        child_ = -1;
        // A child ended by a signal has no exit status and keeps the -1.
        if (WIFEXITED(status)) run_.exitStatus = WEXITSTATUS(status);
    }
    if (reader_.joinable()) reader_.join();
    return run_;
}

GameRun RunGame(const std::vector<std::string>& arguments, const std::vector<std::string>& unsetEnvironment) {
    return RunningGame(arguments, unsetEnvironment).Wait();
}

} // namespace TestSupport
