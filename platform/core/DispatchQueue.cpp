#include "platform/core/DispatchQueue.h"

#include <future>
#include <pthread.h>

#include <algorithm>
#include <vector>

#include "platform/core/RunLoop.h"

namespace core {

namespace {

// Every live queue but the main one, in the order they were made.
std::mutex& registryMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<DispatchQueue*>& registry() {
    static auto* r = new std::vector<DispatchQueue*>;
    return *r;
}

}  // namespace

DispatchQueue::DispatchQueue(std::string label) : label_(std::move(label)) {
    thread_ = std::thread([this] { loop(); });
    std::lock_guard lock(registryMutex());
    registry().push_back(this);
}

DispatchQueue::DispatchQueue(MainTag) : label_("com.tamor.main"), isMain_(true) {}

DispatchQueue::~DispatchQueue() {
    if (isMain_) return;
    {
        std::lock_guard lock(registryMutex());
        std::erase(registry(), this);
    }
    stop();
}

void DispatchQueue::stop() {
    if (isMain_) return;
    std::lock_guard stopping(stopMutex_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // Work that came between the thread's last look and the join.
    while (!tasks_.empty()) {
        Task t = std::move(tasks_.front());
        tasks_.pop_front();
        mutex_.unlock();
        {
            std::lock_guard serial(inlineMutex_);
            if (t) t();
        }
        mutex_.lock();
    }
}

void DispatchQueue::discardPending() {
    if (isMain_) return;
    std::deque<Task> dropped;
    std::multimap<std::chrono::steady_clock::time_point, Task> droppedLater;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
        droppedLater.swap(delayed_);
    }
    // Destroyed here, outside the lock: what a task holds may queue more work as it goes.
}

void DispatchQueue::stopAll() {
    std::vector<DispatchQueue*> queues;
    {
        std::lock_guard lock(registryMutex());
        queues = registry();
    }
    for (DispatchQueue* q : queues) q->stop();
}

DispatchQueue& DispatchQueue::main() {
    static DispatchQueue* q = new DispatchQueue(MainTag{});  // lives for the process
    return *q;
}

void DispatchQueue::loop() {
    std::string name = label_.substr(label_.size() > 15 ? label_.size() - 15 : 0);
    pthread_setname_np(pthread_self(), name.c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
        auto nowTp = std::chrono::steady_clock::now();
        while (!delayed_.empty() && delayed_.begin()->first <= nowTp) {
            tasks_.push_back(std::move(delayed_.begin()->second));
            delayed_.erase(delayed_.begin());
        }
        if (!tasks_.empty()) {
            Task t = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            if (t) t();
            lock.lock();
            continue;
        }
        if (stopping_) break;  // delayed work that is not due yet is dropped at teardown
        if (delayed_.empty()) cv_.wait(lock);
        else cv_.wait_until(lock, delayed_.begin()->first);
    }
}

void DispatchQueue::async(Task task) {
    if (isMain_) {
        RunLoop::main().post(std::move(task));
        return;
    }
    {
        std::unique_lock lock(mutex_);
        if (stopped_) {
            lock.unlock();
            std::lock_guard serial(inlineMutex_);
            if (task) task();
            return;
        }
        tasks_.push_back(std::move(task));
    }
    cv_.notify_one();
}

void DispatchQueue::sync(const Task& task) {
    if (isCurrent()) {
        task();
        return;
    }
    {
        std::unique_lock lock(mutex_);
        if (stopped_) {
            lock.unlock();
            std::lock_guard serial(inlineMutex_);
            task();
            return;
        }
    }
    std::promise<void> done;
    auto fut = done.get_future();
    async([&] {
        try {
            task();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    fut.get();
}

void DispatchQueue::after(double seconds, Task task) {
    if (isMain_) {
        RunLoop::main().addTimer(seconds, 0, std::move(task));
        return;
    }
    auto when = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    {
        std::lock_guard lock(mutex_);
        delayed_.emplace(when, std::move(task));
    }
    cv_.notify_one();
}

void DispatchQueue::drain() { sync([] {}); }

bool DispatchQueue::isCurrent() const {
    if (isMain_) return RunLoop::isMainThread();
    return std::this_thread::get_id() == thread_.get_id();
}

}  // namespace core
