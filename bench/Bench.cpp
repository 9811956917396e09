/*
 * Implements the benchmark helpers on POSIX: clock readings in milliseconds, the SAMPLE and NOTE
 * lines, and child processes. start builds the child's file actions, argument and environment
 * arrays and spawns it; finish drains the captured output, reaps the child and fills in times and
 * status; run calls the two in turn. A Running whose pid is -1 stands for a child that never
 * started, and finish then returns a Finished with status -1.
 */
#include "bench/Bench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {

namespace {

double toMs(const timespec& ts) {
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Keeps each inherited entry whose name is neither in unsetEnv nor the name part of a setEnv item,
// then appends setEnv, so a set name appears once with its new value. Example: PATH=/a and LANG=C
// with unsetEnv {LANG} and setEnv {PATH=/b} give {PATH=/b}.
std::vector<std::string> childEnvironment(const Spawn& spawn) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const std::string& n : spawn.unsetEnv) {
            drop = drop || name == n;
        }
        for (const std::string& s : spawn.setEnv) {
            drop = drop || name == std::string_view(s).substr(0, s.find('='));
        }
        if (!drop) {
            env.emplace_back(entry);
        }
    }
    env.insert(env.end(), spawn.setEnv.begin(), spawn.setEnv.end());
    return env;
}

// The pointers point into `strings`, which must outlive the result and keep its size; the trailing
// null ends the array as the spawn call requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

}  // namespace

double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return toMs(ts);
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return toMs(ts);
}

void sample(std::string_view series, double value) {
    std::printf("SAMPLE %.*s %.6f\n", static_cast<int>(series.size()), series.data(), value);
    std::fflush(stdout);
}

void note(std::string_view series, std::string_view text) {
    std::printf("NOTE %.*s %.*s\n", static_cast<int>(series.size()), series.data(),
                static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

std::string selfPath() {
    std::array<char, 4096> buffer{};
    // readlink writes no terminator, so the length it returns bounds the string; a failure gives
    // an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

std::string besideSelf(std::string_view program) {
    const std::string self = selfPath();
    // Keeps everything up to the last slash: /opt/b/self with zz-x gives /opt/b/zz-x. With an
    // empty self path, npos plus one wraps to 0 and the bare program name comes back.
    return self.substr(0, self.find_last_of('/') + 1) + std::string(program);
}

bool Finished::ok() const {
    // The status < 0 test comes first: -1 means never started and is no wait status the macros can
    // read.
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Finished::describe() const {
    if (status < 0) {
        return "not started";
    }
    if (WIFEXITED(status)) {
        return "exit code " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}

Running start(const Spawn& spawn) {
    Running running;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::array<int, 2> pipeFds{-1, -1};
    // If pipe2 fails, the stdoutPath branch is tried instead. O_CLOEXEC keeps both pipe ends out
    // of the started program; the copy made at descriptor 1 does not carry that flag.
    if (spawn.stdoutToPipe && ::pipe2(pipeFds.data(), O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    } else if (spawn.stdoutPath) {
        // As a shell's "> sink": the child opens the sink itself, before exec.
        posix_spawn_file_actions_addopen(&actions, 1, spawn.stdoutPath->c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (spawn.closeStdio) {
        posix_spawn_file_actions_addclose(&actions, 0);
        posix_spawn_file_actions_addclose(&actions, 1);
    }
    if (spawn.stderrToNull) {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    std::vector<std::string> args = spawn.argv;
    std::vector<std::string> env = childEnvironment(spawn);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    running.startedAtMs = monotonicMs();
    pid_t pid = -1;
    // posix_spawnp returns an error number rather than setting errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end in every case, so reading in finish sees end of file once
    // the child has closed its own.
    if (pipeFds[1] >= 0) {
        ::close(pipeFds[1]);
    }
    if (rc != 0) {
        std::fprintf(stderr, "bench: cannot start %s: %s\n", argp[0], std::strerror(rc));
        if (pipeFds[0] >= 0) {
            ::close(pipeFds[0]);
        }
        return running;
    }
    running.pid = pid;
    running.outFd = pipeFds[0];
    return running;
}

Finished finish(Running& running) {
    Finished done;
    if (running.pid < 0) {
        return done;
    }
    // Output is drained before waiting, so a child that fills the pipe is not left blocked while
    // the parent waits for it.
    if (running.outFd >= 0) {
        std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t n = ::read(running.outFd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done.output.append(buffer.data(), static_cast<std::size_t>(n));
        }
        ::close(running.outFd);
        running.outFd = -1;
    }
    int status = 0;
    rusage usage{};
    while (::wait4(running.pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    done.wallMs = monotonicMs() - running.startedAtMs;
    // User plus system time; microseconds divide by 1e3. Example: 1 s 200000 µs user and 300000 µs
    // system give 1500 ms.
    done.cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    done.status = status;
    // A second finish on the same Running then returns the not-started result.
    running.pid = -1;
    return done;
}

Finished run(const Spawn& spawn, double* startedAtMs) {
    Running running = start(spawn);
    if (startedAtMs != nullptr) {
        *startedAtMs = running.startedAtMs;
    }
    return finish(running);
}

// A key counts only at the start of the text or of a line; up to 32 following characters go to
// strtol, which skips the spaces and stops at " kB". Example: "Rss:  123 kB" with key "Rss:" gives
// 123.
std::optional<long> kibField(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string_view::npos) {
        if (at == 0 || text[at - 1] == '\n') {
            const std::string value(text.substr(at + key.size(), 32));
            return std::strtol(value.c_str(), nullptr, 10);
        }
        at += key.size();
    }
    return std::nullopt;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    in >> a >> b >> c;
    std::ostringstream out;
    out.precision(2);
    out << std::fixed << "load average: " << a << ", " << b << ", " << c;
    return out.str();
}

}  // namespace bench
