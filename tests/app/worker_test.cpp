#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/BackgroundWorker.h"

namespace {

using namespace std::chrono_literals;

TEST(BackgroundWorker, WaitHandlesEventsUntilTheWorkEndsAndSeesItsResult) {
    int result = 0;  // written by the worker, read after the wait: ordered by start and end
    std::atomic<bool> release{false};
    app::BackgroundWorker worker("w", [&](int argument) {
        while (!release.load()) {
            std::this_thread::sleep_for(1ms);
        }
        result = argument * 2;
    });
    int completed = 0;
    QObject::connect(&worker, &app::BackgroundWorker::runWorkerCompleted, [&] { ++completed; });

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
    app::BackgroundWorker worker("w", [](int) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(worker.runWorkerAsync());
    worker.waitWhileBusy();
    EXPECT_FALSE(worker.isBusy());
}

TEST(BackgroundWorker, RunAndWaitKeepsHandlingEvents) {
    bool timerFired = false;
    QTimer::singleShot(5, [&] { timerFired = true; });
    app::BackgroundWorker::runAndWait([] { std::this_thread::sleep_for(100ms); });
    EXPECT_TRUE(timerFired);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
