// What the update run hands between threads: plain data a worker writes and the UI thread reads
// once the worker has ended, and the UI-side state a handed-over call touches.
#pragma once

#include <string>
#include <vector>

struct Verdict {
    std::vector<int> codes;
    std::string message;
    int updated = 0;
};

inline void fill(Verdict& verdict, int seed) {
    for (int i = 0; i < 200; ++i) {
        verdict.codes.push_back(seed + i);
    }
    verdict.message = "printer " + std::to_string(seed) + " updated";
    verdict.updated = seed;
}

inline bool filled(const Verdict& verdict, int seed) {
    return verdict.codes.size() == 200 && verdict.codes[5] == seed + 5 && verdict.updated == seed &&
           verdict.message == "printer " + std::to_string(seed) + " updated";
}

// Touched on the UI thread only, by the handed-over calls.
struct Shown {
    std::vector<std::string> lines;
};

constexpr int kRounds = 10;
constexpr int kCallers = 3;
constexpr int kCallsEach = 20;
