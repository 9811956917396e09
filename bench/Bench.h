// Shared pieces of the benchmark programs: clocks, child processes, and the line protocol by
// which a metric's process hands its samples to the driver.
//
// A metric runs in a process of its own and prints one line per measured run on standard output:
//     SAMPLE <series> <value>
// and may add facts about the run:
//     NOTE <series> <text>
// Everything else it says goes to standard error.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// CLOCK_MONOTONIC in milliseconds (fractional), comparable across processes.
double monotonicMs();
// CPU time of the calling thread in milliseconds.
double threadCpuMs();

void sample(std::string_view series, double value);
void note(std::string_view series, std::string_view text);

// Path of a program that lives in the same directory as this executable.
std::string besideSelf(std::string_view program);
// The file this executable runs from.
std::string selfPath();

// A child process started with posix_spawn.
struct Spawn {
    std::vector<std::string> argv;          // argv[0] is searched in PATH unless it has a slash
    std::optional<std::string> stdoutPath;  // opened O_WRONLY by the child before exec
    bool stdoutToPipe = false;              // capture standard output (see Finished::output)
    bool stderrToNull = false;
    // Starts the child with standard input and output closed, so that the first files it opens
    // become descriptors 0 and 1 as they are (see TransferBench.cpp).
    bool closeStdio = false;
    std::vector<std::string> unsetEnv;  // removed from the child's environment
    std::vector<std::string> setEnv;    // "NAME=value", added or replaced
};

struct Finished {
    int status = -1;     // wait status, -1 when the child could not be started
    double wallMs = 0;   // from just before the spawn to the reaping
    double cpuMs = 0;    // user and system time of the child
    std::string output;  // captured standard output
    bool ok() const;     // exited with 0
    std::string describe() const;
};

// Starts the child and waits for it. `startedAtMs` receives the monotonic time just before the
// spawn (the reference for "time since process start").
Finished run(const Spawn& spawn, double* startedAtMs = nullptr);

struct Running {
    pid_t pid = -1;
    int outFd = -1;
    double startedAtMs = 0;
};
Running start(const Spawn& spawn);
Finished finish(Running& running);

// The value of a "Key:  123 kB" line of /proc/<pid>/smaps_rollup style text, in KiB.
std::optional<long> kibField(std::string_view text, std::string_view key);

// System load as uptime prints it ("load average: 1.00, 0.50, 0.25").
std::string loadAverage();

}  // namespace bench
