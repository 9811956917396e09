/*
 * Starts a program as a child process with posix_spawn and tracks its wait status until it is
 * reaped. The child gets /dev/null as standard input, default actions for the signals the demo
 * handles, and an empty signal mask. poll() reaps without blocking and caches the status, so later
 * calls and stop() reuse it. stop() sends SIGTERM and polls every 20 ms until the grace period
 * ends, then sends SIGKILL and waits. The destructor stops a child still running with five
 * seconds' grace, and a moved-from object holds pid -1 so its destructor does nothing.
 */
#include "tools/demo/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace demo {

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                std::string* error) {
    if (argv.empty() || argv[0].empty()) {
        *error = "no program to start";
        return std::nullopt;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The pointers refer into argv's own strings, which outlive the spawn call; the null
        // pushed next ends the list as exec requires.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    // posix_spawn rather than fork: this process has threads (the testbed's), and the child
    // must run nothing of ours between fork and exec, where the preload's wrappers could meet
    // a lock some other thread held at the moment of the fork.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so the child cannot read the demo's control lines;
    // output and error are inherited unchanged.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The demo catches or ignores these signals; the child starts with the default actions.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGTTIN}) {
        sigaddset(&defaults, s);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    // An empty mask unblocks every signal in the child, whatever the calling thread had blocked.
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags the default set and the mask above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    // A name like "zz-bus-demo" is looked up in PATH; "./zz-bus-demo" or "/usr/bin/x" is used as
    // given.
    const bool searchPath = argv[0].find('/') == std::string::npos;
    const int rc = searchPath
                       ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ)
                       : posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn functions return the error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        *error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return std::nullopt;
    }
    return ChildProcess(pid);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), status_(other.status_) {
    other.pid_ = -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) {
        stop(std::chrono::seconds(5));
    }
}

std::optional<int> ChildProcess::poll() {
    // Once a status is cached, or for a moved-from object with no pid, waitpid is not called
    // again.
    if (status_ || pid_ <= 0) {
        return status_;
    }
    int status = 0;
    pid_t r = 0;
    do {
        // With WNOHANG, r is 0 while the child runs, which leaves status_ empty.
        r = waitpid(pid_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        status_ = status;
    } else if (r < 0) {
        status_ = 0;  // ECHILD: reaped elsewhere; nothing is left to wait for
    }
    return status_;
}

int ChildProcess::stop(std::chrono::milliseconds grace) {
    // A child already reaped is not signalled, as its pid may belong to another process by now.
    if (poll()) {
        return *status_;
    }
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!poll()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // With a grace of 5 s this comes after about 250 polls; SIGKILL cannot be caught, so
            // the blocking waitpid that follows returns.
            kill(pid_, SIGKILL);
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            status_ = status;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Every way out of the loop has set status_.
    return *status_;
}

std::string describeWaitStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit code " + std::to_string(WEXITSTATUS(status));
    }
    // strsignal may return null for an unknown number, which is then shown as "?".
    if (WIFSIGNALED(status)) {
        const int s = WTERMSIG(status);
        const char* name = strsignal(s);
        return "ended by signal " + std::to_string(s) + " (" + (name != nullptr ? name : "?") + ")";
    }
    // Reached for a status that neither exited nor was signalled, shown as the raw number.
    return "ended (status " + std::to_string(status) + ")";
}

}  // namespace demo
