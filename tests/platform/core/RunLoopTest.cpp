#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"

using core::RunLoop;
using core::Timer;

namespace {
struct ManualClock {
    ManualClock() { RunLoop::main().setManualClock(true); }
    ~ManualClock() { RunLoop::main().setManualClock(false); }
};
}  // namespace

TEST(RunLoop, TimersFireInOrderOfTimeThenOfScheduling) {
    ManualClock clock;
    auto& loop = RunLoop::main();
    std::vector<std::string> fired;
    auto t1 = Timer::scheduled(2.0, false, [&] { fired.push_back("2s"); });
    auto t2 = Timer::scheduled(1.0, false, [&] { fired.push_back("1s-a"); });
    auto t3 = Timer::scheduled(1.0, false, [&] { fired.push_back("1s-b"); });
    auto t4 = Timer::scheduled(3.0, false, [&] { fired.push_back("3s"); });
    loop.advance(0.999);
    EXPECT_TRUE(fired.empty());
    loop.advance(1.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"1s-a", "1s-b", "2s"}));
    t4->invalidate();
    loop.advance(5);
    EXPECT_EQ(fired.size(), 3u);
}

TEST(RunLoop, RepeatingTimerKeepsItsPeriodAndSeesItsOwnTime) {
    ManualClock clock;
    auto& loop = RunLoop::main();
    double start = loop.now();
    std::vector<double> at;
    auto t = Timer::scheduled(1.0, true, [&] { at.push_back(loop.now() - start); });
    loop.advance(3.5);
    ASSERT_EQ(at.size(), 3u);
    // The loop's time is its clock's origin plus the clock's reading: a difference of two such
    // times may be off by rounding in the last bits, never by a step.
    EXPECT_NEAR(at[0], 1.0, 1e-9);
    EXPECT_NEAR(at[1], 2.0, 1e-9);
    EXPECT_NEAR(at[2], 3.0, 1e-9);
    loop.advance(0.5);
    EXPECT_EQ(at.size(), 4u);
    t->invalidate();
    loop.advance(10);
    EXPECT_EQ(at.size(), 4u);
}

TEST(RunLoop, TimerInvalidatedFromItsOwnBlockStops) {
    ManualClock clock;
    int count = 0;
    std::unique_ptr<Timer> t;
    t = Timer::scheduled(1.0, true, [&] {
        if (++count == 2) t->invalidate();
    });
    RunLoop::main().advance(10);
    EXPECT_EQ(count, 2);
}

TEST(RunLoop, WorkPostedFromAnotherThreadRunsOnTheLoopThread) {
    auto& loop = RunLoop::main();
    std::atomic<int> done{0};
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            loop.post([&, i] {
                if (i == 99) ranOn = std::this_thread::get_id();
                done++;
            });
        }
    });
    EXPECT_TRUE(loop.runUntil([&] { return done == 100; }, 5));
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(RunLoop::isMainThread());
}

TEST(RunLoop, RealClockTimerFiresWhileRunning) {
    auto& loop = RunLoop::main();
    bool fired = false;
    loop.addTimer(0.02, 0, [&] { fired = true; });
    EXPECT_TRUE(loop.runUntil([&] { return fired; }, 2));
}

TEST(RunLoop, FdSourceReportsReadable) {
    auto& loop = RunLoop::main();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string got;
    auto id = loop.addFdSource(fds[0], POLLIN, [&](short) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
    });
    std::thread writer([&] { ASSERT_EQ(write(fds[1], "ping", 4), 4); });
    EXPECT_TRUE(loop.runUntil([&] { return got == "ping"; }, 2));
    writer.join();
    loop.removeFdSource(id);
    close(fds[0]);
    close(fds[1]);
}

TEST(RunLoop, LoopOnItsOwnThreadStopsFromOutside) {
    RunLoop loop;
    std::atomic<bool> ran{false};
    std::thread t([&] { loop.run(); });
    loop.post([&] { ran = true; });
    while (!ran) std::this_thread::yield();
    loop.stop();
    t.join();
    EXPECT_TRUE(ran);
}
