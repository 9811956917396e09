// The project's two ways across threads (threads/Threads.h): a BackgroundWorker whose data the UI
// thread reads once its wait has returned, and callOnThreadAndWait from workers to the UI thread.
// Also run under ThreadSanitizer (the tsan preset), which checks that every access to the data
// these tests share between threads is ordered by the mechanism, with no lock of the test's own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "threads/Threads.h"

namespace {

using namespace std::chrono_literals;

TEST(BackgroundWorker, WaitHandlesEventsUntilTheWorkEndsAndSeesItsResult) {
    int result = 0;  // written by the worker, read after the wait: ordered by start and end
    std::atomic<bool> release{false};
    threads::BackgroundWorker worker("w", [&](int argument) {
        while (!release.load()) {
            std::this_thread::sleep_for(1ms);
        }
        result = argument * 2;
    });
    int completed = 0;
    QObject::connect(&worker, &threads::BackgroundWorker::runWorkerCompleted, [&] { ++completed; });

    // An event handled during the wait is what lets the work end: the wait must not block events.
    QTimer::singleShot(20, [&] { release = true; });
    ASSERT_TRUE(worker.runWorkerAsync(21));
    EXPECT_TRUE(worker.isBusy());
    EXPECT_FALSE(worker.runWorkerAsync(1)) << "one piece of work at a time";
    worker.waitWhileBusy();
    EXPECT_FALSE(worker.isBusy());
    EXPECT_EQ(result, 42);
    QCoreApplication::processEvents();
    EXPECT_EQ(completed, 1);

    // The worker can be started again once it has ended.
    release = true;
    ASSERT_TRUE(worker.runWorkerAsync(5));
    worker.waitWhileBusy();
    EXPECT_EQ(result, 10);
}

TEST(BackgroundWorker, WorkThatThrowsStillEndsTheBusyState) {
    threads::BackgroundWorker worker("w", [](int) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(worker.runWorkerAsync());
    worker.waitWhileBusy();
    EXPECT_FALSE(worker.isBusy());
}

// The work goes on until the UI thread's timer has fired, which it can only do if the wait
// handles events (a wait that did not would end at the work's own limit, with the timer unfired).
TEST(BackgroundWorker, RunAndWaitKeepsHandlingEvents) {
    std::atomic<bool> timerFired{false};
    QTimer::singleShot(5, [&] { timerFired = true; });
    threads::BackgroundWorker::runAndWait([&] {
        for (int i = 0; i < 10000 && !timerFired; ++i) {
            std::this_thread::sleep_for(1ms);
        }
    });
    EXPECT_TRUE(timerFired);
}

// What the work leaves is complete when runAndWait returns: written last, after a pause, into
// plain data that nothing else orders.
TEST(BackgroundWorker, RunAndWaitReturnsAfterTheWorkWithItsEffects) {
    std::vector<int> codes;
    std::string verdict;
    threads::BackgroundWorker::runAndWait([&] {
        std::this_thread::sleep_for(30ms);
        for (int i = 0; i < 100; ++i) {
            codes.push_back(i);
        }
        verdict = "updated";
    });
    ASSERT_EQ(codes.size(), 100u);
    EXPECT_EQ(codes.back(), 99);
    EXPECT_EQ(verdict, "updated");
}

// Three workers hand calls to the UI thread at once, each call reading the caller's argument and
// writing its reply in place, as the message channel's dialogs do. Every call runs on the UI
// thread, each caller goes on only once its call has returned (the reply is there), and the calls
// of one caller arrive in the order it made them.
TEST(CallOnThreadAndWait, RunsEachWorkersCallsOnTheUiThreadInOrderAndWaitsForEach) {
    constexpr int kWorkers = 3;
    constexpr int kCalls = 25;
    QObject context;  // lives on the UI thread, this one
    QThread* const uiThread = QThread::currentThread();
    struct Arrival {
        int worker;
        int call;
        bool onUiThread;
    };
    std::vector<Arrival> arrivals;  // touched on the UI thread only
    std::atomic<int> lateReplies{0};

    std::vector<std::unique_ptr<threads::BackgroundWorker>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.push_back(
            std::make_unique<threads::BackgroundWorker>(QStringLiteral("caller"), [&, w](int) {
                for (int c = 0; c < kCalls; ++c) {
                    const std::string argument = std::to_string(w) + "/" + std::to_string(c);
                    std::string reply;
                    const std::exception_ptr failure = threads::callOnThreadAndWait(&context, [&] {
                        arrivals.push_back({w, c, QThread::currentThread() == uiThread});
                        // The reply comes last, after a pause: a caller that went on early
                        // would find it missing.
                        std::this_thread::sleep_for(200us);
                        reply = "seen " + argument;
                    });
                    if (failure || reply != "seen " + argument) {
                        ++lateReplies;
                    }
                }
            }));
    }
    for (auto& worker : workers) {
        ASSERT_TRUE(worker->runWorkerAsync());
    }
    for (auto& worker : workers) {
        worker->waitWhileBusy();
    }

    EXPECT_EQ(lateReplies.load(), 0);
    ASSERT_EQ(arrivals.size(), std::size_t{kWorkers * kCalls});
    std::vector<int> next(kWorkers, 0);
    for (const Arrival& arrival : arrivals) {
        EXPECT_TRUE(arrival.onUiThread);
        EXPECT_EQ(arrival.call, next[arrival.worker]) << "worker " << arrival.worker;
        next[arrival.worker] = arrival.call + 1;
    }
}

// A call that throws must not take the UI thread's event loop down, nor the caller: the caller
// gets the exception back and goes on, and the next call is handed over as usual. The same from
// the UI thread itself, where the call runs straight through.
TEST(CallOnThreadAndWait, AnExceptionComesBackToTheCallerAndBothThreadsGoOn) {
    QObject context;
    struct Case {
        const char* name;
        bool fromWorker;
        std::function<void()> thrower;
        std::string expected;  // what() of the exception the caller gets, or "" for not a std one
    };
    const Case cases[] = {
        {"std exception from a worker", true, [] { throw std::runtime_error("no window"); },
         "no window"},
        {"other exception from a worker", true, [] { throw 42; }, ""},
        {"std exception on the UI thread", false, [] { throw std::runtime_error("no window"); },
         "no window"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::exception_ptr failure;
        bool laterCallRan = false;
        const auto calls = [&] {
            failure = threads::callOnThreadAndWait(&context, test.thrower);
            const std::exception_ptr none =
                threads::callOnThreadAndWait(&context, [&] { laterCallRan = true; });
            EXPECT_FALSE(none);
        };
        if (test.fromWorker) {
            threads::BackgroundWorker worker(QStringLiteral("caller"), [&](int) { calls(); });
            ASSERT_TRUE(worker.runWorkerAsync());
            worker.waitWhileBusy();
        } else {
            calls();
        }
        ASSERT_TRUE(failure);
        EXPECT_TRUE(laterCallRan);
        std::string what;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        EXPECT_EQ(what, test.expected);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
