#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace core {

// A serial queue: work runs one piece at a time, in order, on the queue's own thread.
// DispatchQueue::main() is special: it hands work to the main run loop.
class DispatchQueue {
public:
    using Task = std::function<void()>;

    explicit DispatchQueue(std::string label);
    ~DispatchQueue();  // stop()
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    static DispatchQueue& main();

    const std::string& label() const { return label_; }

    void async(Task task);
    // Runs task on the queue and waits for it. Called from the queue's own thread it runs the
    // task at once instead of deadlocking.
    void sync(const Task& task);
    // Runs task on the queue after the delay (main: on the main loop's clock).
    void after(double seconds, Task task);
    // Blocks until everything queued before the call has run.
    void drain();

    bool isCurrent() const;

    // Runs what is queued (delayed work not yet due is dropped) and joins the thread. Work
    // handed over afterwards runs at once on the caller's thread, one piece at a time, so that
    // nothing queued during shutdown is lost. Idempotent.
    void stop();
    // Drops the work queued and not yet begun (delayed work too); what runs now runs to its
    // end. For work whose result nobody will wait for once the program is ending.
    void discardPending();
    // Stops every queue still alive (the process-wide ones are never destroyed), in the order
    // they were made. For the end of main, once the main loop has stopped and the network
    // thread is joined, so that no queue's thread outlives main.
    static void stopAll();

private:
    struct MainTag {};
    explicit DispatchQueue(MainTag);
    void loop();

    std::string label_;
    bool isMain_ = false;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Task> tasks_;
    std::multimap<std::chrono::steady_clock::time_point, Task> delayed_;
    bool stopping_ = false;
    bool stopped_ = false;      // the thread is joined; work runs on the caller's thread
    std::recursive_mutex inlineMutex_;  // keeps that work serial (it may queue more)
    std::mutex stopMutex_;              // one stop() at a time
    std::thread thread_;
};

// Runs fn once per flag for the process (dispatch_once).
using OnceFlag = std::once_flag;
template <class F>
void once(OnceFlag& flag, F&& fn) {
    std::call_once(flag, std::forward<F>(fn));
}

}  // namespace core
