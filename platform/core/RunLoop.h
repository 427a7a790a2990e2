#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace core {

// One event loop per thread that needs one: posted work (from any thread), timers and
// file-descriptor sources. The main loop drives every screen and every completion.
//
// Time: each loop has a clock, real (steady) by default. A test switches a loop to a manual
// clock; then timers fire only inside advance(), in order of their fire time, and the clock
// reads exactly the time of the timer being fired.
class RunLoop {
public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;
    using SourceId = std::uint64_t;

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main loop. Its thread is the one bound with bindMainToCurrentThread() (the program's
    // and the tests' main()), else the first thread that runs it.
    static RunLoop& main();
    static void bindMainToCurrentThread();
    // The loop running on the calling thread, or nullptr.
    static RunLoop* current();
    static bool isMainThread();

    // Thread-safe. Work runs on the loop's thread in the order posted.
    void post(Task task);

    // Thread-safe. interval 0 makes a one-shot timer. Returns an id for cancelTimer.
    TimerId addTimer(double delaySeconds, double intervalSeconds, Task task);
    void cancelTimer(TimerId id);
    bool hasTimer(TimerId id) const;

    // File-descriptor sources (poll(2) events). The callback runs on the loop's thread with
    // the returned events; a source stays until removed.
    SourceId addFdSource(int fd, short events, std::function<void(short revents)> callback);
    void setFdEvents(SourceId id, short events);
    void removeFdSource(SourceId id);

    // Runs until stop(). Binds the loop to the calling thread while it runs.
    void run();
    // Runs until pred() is true (checked after each piece of work) or the real-time timeout
    // passes. Returns pred()'s final value.
    bool runUntil(const std::function<bool()>& pred, double timeoutSeconds);
    // Runs what is due now, waiting at most maxWaitSeconds of real time for something.
    void runOnce(double maxWaitSeconds);
    // Thread-safe; ends run() and runUntil().
    void stop();

    // Seconds on this loop's clock (monotonic; arbitrary origin).
    double now() const;
    void setManualClock(bool manual);
    bool isManualClock() const { return manual_.load(); }
    // Manual clock only: moves time forward by seconds, firing due timers in order and running
    // posted work between them.
    void advance(double seconds);

    // True on the thread that runs (or is bound to) this loop.
    bool isCurrent() const;

private:
    struct Timer {
        double fireAt;
        double interval;
        std::shared_ptr<Task> task;
    };
    struct Source {
        int fd;
        short events;
        std::shared_ptr<std::function<void(short)>> callback;
    };

    void wake();
    bool runPosted();
    bool fireDueTimers(double upTo);
    double nextTimerDelay() const;  // seconds, or -1 when none
    void pollOnce(double maxWait);
    double realNow() const;

    mutable std::mutex mutex_;
    std::deque<Task> posted_;
    std::map<std::pair<double, std::uint64_t>, TimerId> timerOrder_;
    std::unordered_map<TimerId, Timer> timers_;
    std::unordered_map<TimerId, std::uint64_t> timerSeq_;
    std::map<SourceId, Source> sources_;
    std::uint64_t nextId_ = 1;
    std::uint64_t seq_ = 0;
    int wakeFd_ = -1;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> manual_{false};
    double manualNow_ = 0;  // guarded by mutex_
    std::chrono::steady_clock::time_point origin_;
    std::atomic<std::thread::id> owner_{};
};

}  // namespace core
