// The two programs' common main: runs the job named by the first argument kRounds times ("realrace"
// once) and says whether every round saw what it should.
#pragma once

#include <QCoreApplication>
#include <QObject>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "shared_data.h"

struct Job {
    const char* name;
    std::function<void(int round, QObject* context, Shown& shown)> run;
};

inline int RunJob(int argc, char** argv, const char* program, const std::vector<Job>& jobs,
                  const int& failures) {
    QCoreApplication app(argc, argv);
    const std::string wanted = argc > 1 ? argv[1] : "";
    const Job* job = nullptr;
    std::string names;
    for (const Job& candidate : jobs) {
        names += (names.empty() ? "" : "|") + std::string(candidate.name);
        if (wanted == candidate.name) {
            job = &candidate;
        }
    }
    if (job == nullptr) {
        std::fprintf(stderr, "usage: %s %s\n", program, names.c_str());
        return 2;
    }
    Shown shown;
    QObject context;
    const int rounds = wanted == "realrace" ? 1 : kRounds;
    for (int round = 0; round < rounds; ++round) {
        job->run(round, &context, shown);
    }
    std::printf("%s %s: %s\n", program, wanted.c_str(), failures == 0 ? "ok" : "FAILED");
    return failures == 0 ? 0 : 1;
}
