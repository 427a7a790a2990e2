#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/DispatchQueue.h"
#include "platform/core/RunLoop.h"

using core::DispatchQueue;

TEST(DispatchQueue, SerialQueueKeepsOrderAcrossProducers) {
    DispatchQueue q("test.serial");
    std::vector<int> seen;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 1000; ++i) {
        q.async([&, i] {
            if (running.fetch_add(1) != 0) overlapped = true;
            seen.push_back(i);
            running.fetch_sub(1);
        });
    }
    q.drain();
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[i], i);
    EXPECT_FALSE(overlapped);
}

TEST(DispatchQueue, SyncFromItsOwnThreadDoesNotDeadlock) {
    DispatchQueue q("test.reentrant");
    bool inner = false;
    q.sync([&] {
        EXPECT_TRUE(q.isCurrent());
        q.sync([&] { inner = true; });
    });
    EXPECT_TRUE(inner);
    EXPECT_FALSE(q.isCurrent());
}

TEST(DispatchQueue, AfterRunsLaterInOrderOfTime) {
    DispatchQueue q("test.after");
    std::mutex m;
    std::vector<int> order;
    q.after(0.06, [&] { std::lock_guard l(m); order.push_back(2); });
    q.after(0.02, [&] { std::lock_guard l(m); order.push_back(1); });
    q.async([&] { std::lock_guard l(m); order.push_back(0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    q.drain();
    std::lock_guard l(m);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(DispatchQueue, MainQueueRunsOnTheMainLoop) {
    DispatchQueue worker("test.worker");
    std::atomic<bool> done{false};
    bool onMain = false;
    worker.async([&] {
        DispatchQueue::main().async([&] {
            onMain = core::RunLoop::isMainThread() && DispatchQueue::main().isCurrent();
            done = true;
        });
    });
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return done.load(); }, 5));
    EXPECT_TRUE(onMain);
}

TEST(DispatchQueue, MainAfterFollowsTheManualClock) {
    auto& loop = core::RunLoop::main();
    loop.setManualClock(true);
    bool fired = false;
    DispatchQueue::main().after(1.0, [&] { fired = true; });
    loop.advance(0.9);
    EXPECT_FALSE(fired);
    loop.advance(0.2);
    EXPECT_TRUE(fired);
    loop.setManualClock(false);
}

TEST(DispatchQueue, StoppingRunsWhatIsQueuedJoinsAndRunsLaterWorkInPlace) {
    // A process-wide queue, never destroyed, as the transport's and the cache's are.
    auto* q = new DispatchQueue("test.leaked");
    std::atomic<bool> release{false};
    std::vector<int> seen;
    q->async([&] {
        while (!release) std::this_thread::yield();
        seen.push_back(1);
        // Handed over while the queue is being stopped: still runs.
        q->async([&] { seen.push_back(3); });
    });
    q->async([&] { seen.push_back(2); });
    std::thread stopper([q] { q->stop(); });
    release = true;
    stopper.join();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    // The thread is gone; later work runs on the caller's thread, at once.
    std::thread::id ranOn;
    q->async([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    q->sync([&] { seen.push_back(4); });
    EXPECT_EQ(seen.back(), 4);
    q->stop();  // again: nothing happens
    delete q;
}

TEST(DispatchQueue, DiscardingDropsWhatWaitsAndLetsWhatRunsFinish) {
    DispatchQueue q("test.discard");
    std::promise<void> started, release;
    std::vector<int> ran;
    q.async([&] {
        started.set_value();
        release.get_future().wait();
        ran.push_back(1);
    });
    for (int i = 2; i <= 4; ++i) q.async([&, i] { ran.push_back(i); });
    q.after(0.01, [&] { ran.push_back(5); });
    started.get_future().wait();
    q.discardPending();
    release.set_value();
    q.stop();
    EXPECT_EQ(ran, std::vector<int>{1});
}
