// The same jobs as qt_way.cpp, through threads/ (threads/Threads.h).
//   worker:       a BackgroundWorker writes a Verdict; the UI thread waits in waitWhileBusy (a
//                 timer fires meanwhile), then reads it.
//   runandwait:   the same through BackgroundWorker::runAndWait.
//   callonthread: three BackgroundWorkers at once hand calls to the UI thread with
//                 callOnThreadAndWait; each call reads the caller's argument and writes its reply
//                 in place. The UI thread waits for the workers in waitWhileBusy meanwhile.
//   realrace:     a genuine race (the UI thread reads what a worker still writes), to be reported.
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "job_main.h"
#include "shared_data.h"
#include "threads/Threads.h"

namespace {

int failures = 0;

void worker(int round) {
    Verdict verdict;
    QObject timerContext;
    QTimer::singleShot(1, &timerContext, [] {});
    threads::BackgroundWorker work(QStringLiteral("w"), [&verdict](int seed) {
        QThread::msleep(3);
        fill(verdict, seed);
    });
    work.runWorkerAsync(round);
    work.waitWhileBusy();
    failures += filled(verdict, round) ? 0 : 1;
}

void runAndWait(int round) {
    Verdict verdict;
    threads::BackgroundWorker::runAndWait([&verdict, round] {
        QThread::msleep(3);
        fill(verdict, round);
    });
    failures += filled(verdict, round) ? 0 : 1;
}

void callOnThread(QObject* context, Shown& shown) {
    std::vector<std::unique_ptr<threads::BackgroundWorker>> callers;
    std::vector<int> lateOf(kCallers, 0);  // each written by its caller, read after the waits
    for (int w = 0; w < kCallers; ++w) {
        callers.push_back(std::make_unique<threads::BackgroundWorker>(
            QStringLiteral("caller"), [context, &shown, &lateOf, w](int) {
                for (int c = 0; c < kCallsEach; ++c) {
                    const std::string line = std::to_string(w) + "/" + std::to_string(c);
                    std::size_t reply = 0;
                    (void)threads::callOnThreadAndWait(context, [&] {
                        shown.lines.push_back(line);
                        reply = line.size();
                    });
                    lateOf[w] += reply == line.size() ? 0 : 1;
                }
            }));
    }
    for (auto& caller : callers) {
        caller->runWorkerAsync();
    }
    for (auto& caller : callers) {
        caller->waitWhileBusy();
    }
    for (int late : lateOf) {
        failures += late;
    }
}

void realRace() {
    static int progress = 0;
    threads::BackgroundWorker work(QStringLiteral("w"), [](int) {
        for (int i = 0; i < 1000; ++i) {
            progress = i;
            QThread::usleep(10);
        }
    });
    work.runWorkerAsync();
    long seen = 0;
    for (int i = 0; i < 1000; ++i) {
        seen += progress;
        QThread::usleep(10);
    }
    work.waitWhileBusy();
    failures += seen < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    return RunJob(argc, argv, "our_way",
                  {{"worker", [](int round, QObject*, Shown&) { worker(round); }},
                   {"runandwait", [](int round, QObject*, Shown&) { runAndWait(round); }},
                   {"callonthread",
                    [](int, QObject* context, Shown& shown) { callOnThread(context, shown); }},
                   {"realrace", [](int, QObject*, Shown&) { realRace(); }}},
                  failures);
}
