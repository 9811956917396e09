// The update run's two jobs with Qt's own primitives.
//   concurrent: QtConcurrent::run writes a Verdict; the UI thread runs its event loop (a timer
//               fires meanwhile) until a QFutureWatcher says finished, then reads it.
//   qthread:    the same with QThread::create, its finished signal and QThread::wait().
//   blocking:   three QThreads at once hand calls to the UI thread with
//               QMetaObject::invokeMethod(Qt::BlockingQueuedConnection); each call reads the
//               caller's argument and writes its reply in place.
//   realrace:   a genuine race (the UI thread reads what a QThread still writes): whatever
//               suppression quiets the jobs above must still let this one be reported.
#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <memory>

#include "job_main.h"
#include "shared_data.h"

namespace {

int failures = 0;

void concurrent(int round) {
    Verdict verdict;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(1, &loop, [] {});
    watcher.setFuture(QtConcurrent::run([&verdict, round] {
        QThread::msleep(3);
        fill(verdict, round);
    }));
    loop.exec();
    failures += filled(verdict, round) ? 0 : 1;
}

void qthread(int round) {
    Verdict verdict;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&verdict, round] {
        QThread::msleep(3);
        fill(verdict, round);
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(1, &loop, [] {});
    thread->start();
    loop.exec();
    thread->wait();
    failures += filled(verdict, round) ? 0 : 1;
}

void blocking(QObject* context, Shown& shown) {
    QEventLoop loop;
    int ended = 0;
    std::vector<std::unique_ptr<QThread>> callers;
    for (int w = 0; w < kCallers; ++w) {
        callers.emplace_back(QThread::create([context, &shown, w] {
            for (int c = 0; c < kCallsEach; ++c) {
                const std::string line = std::to_string(w) + "/" + std::to_string(c);
                std::size_t reply = 0;
                QMetaObject::invokeMethod(
                    context,
                    [&] {
                        shown.lines.push_back(line);
                        reply = line.size();
                    },
                    Qt::BlockingQueuedConnection);
                failures += reply == line.size() ? 0 : 1;
            }
        }));
        QObject::connect(callers.back().get(), &QThread::finished, &loop, [&] {
            if (++ended == kCallers) {
                loop.quit();
            }
        });
    }
    for (auto& caller : callers) {
        caller->start();
    }
    loop.exec();
    for (auto& caller : callers) {
        caller->wait();
    }
}

void realRace() {
    static int progress = 0;
    std::unique_ptr<QThread> thread(QThread::create([] {
        for (int i = 0; i < 1000; ++i) {
            progress = i;
            QThread::usleep(10);
        }
    }));
    thread->start();
    long seen = 0;
    for (int i = 0; i < 1000; ++i) {
        seen += progress;
        QThread::usleep(10);
    }
    thread->wait();
    failures += seen < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    return RunJob(
        argc, argv, "qt_way",
        {{"concurrent", [](int round, QObject*, Shown&) { concurrent(round); }},
         {"qthread", [](int round, QObject*, Shown&) { qthread(round); }},
         {"blocking", [](int, QObject* context, Shown& shown) { blocking(context, shown); }},
         {"realrace", [](int, QObject*, Shown&) { realRace(); }}},
        failures);
}
