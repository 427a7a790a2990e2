#include "platform/core/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace core {
namespace {
thread_local RunLoop* tCurrent = nullptr;

// A timer whose fire time is a sum of other times can land a rounding error past the time it
// is compared with (0.1 + 0.2 against 0.3); within a nanosecond it counts as due, so a loop
// woken for it or advanced to it does not leave it for the next turn.
constexpr double kDueSlack = 1e-9;

struct CurrentGuard {
    RunLoop* previous;
    explicit CurrentGuard(RunLoop* loop) : previous(tCurrent) { tCurrent = loop; }
    ~CurrentGuard() { tCurrent = previous; }
};
}  // namespace

RunLoop::RunLoop() : origin_(std::chrono::steady_clock::now()) {
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) throw std::runtime_error("eventfd failed");
}

RunLoop::~RunLoop() {
    if (wakeFd_ >= 0) close(wakeFd_);
}

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // lives for the process: work may be posted at exit
    return *loop;
}

void RunLoop::bindMainToCurrentThread() { main().owner_ = std::this_thread::get_id(); }

RunLoop* RunLoop::current() { return tCurrent; }

bool RunLoop::isMainThread() { return main().isCurrent(); }

bool RunLoop::isCurrent() const {
    if (tCurrent == this) return true;
    return owner_.load() == std::this_thread::get_id();
}

void RunLoop::wake() {
    std::uint64_t one = 1;
    ssize_t n = ::write(wakeFd_, &one, sizeof one);
    (void)n;  // a full counter already means "wake"
}

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wake();
}

double RunLoop::realNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

double RunLoop::now() const {
    // Under the lock: switching back from the manual clock moves the real clock's origin.
    std::lock_guard lock(mutex_);
    return manual_ ? manualNow_ : realNow();
}

void RunLoop::setManualClock(bool manual) {
    std::lock_guard lock(mutex_);
    if (manual == manual_) return;
    // Keep the clock continuous across the switch so pending timers keep their distance.
    if (manual) manualNow_ = realNow();
    else origin_ = std::chrono::steady_clock::now() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                         std::chrono::duration<double>(manualNow_));
    manual_ = manual;
}

RunLoop::TimerId RunLoop::addTimer(double delaySeconds, double intervalSeconds, Task task) {
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    if (!std::isfinite(intervalSeconds) || intervalSeconds < 0) intervalSeconds = 0;
    TimerId id;
    {
        std::lock_guard lock(mutex_);
        double base = manual_ ? manualNow_ : realNow();
        id = nextId_++;
        std::uint64_t s = seq_++;
        timers_[id] = Timer{base + delaySeconds, intervalSeconds, std::make_shared<Task>(std::move(task))};
        timerSeq_[id] = s;
        timerOrder_[{base + delaySeconds, s}] = id;
    }
    wake();
    return id;
}

void RunLoop::cancelTimer(TimerId id) {
    std::lock_guard lock(mutex_);
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    timerOrder_.erase({it->second.fireAt, timerSeq_[id]});
    timerSeq_.erase(id);
    timers_.erase(it);
}

bool RunLoop::hasTimer(TimerId id) const {
    std::lock_guard lock(mutex_);
    return timers_.count(id) != 0;
}

RunLoop::SourceId RunLoop::addFdSource(int fd, short events, std::function<void(short)> callback) {
    SourceId id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        sources_[id] = Source{fd, events, std::make_shared<std::function<void(short)>>(std::move(callback))};
    }
    wake();
    return id;
}

void RunLoop::setFdEvents(SourceId id, short events) {
    {
        std::lock_guard lock(mutex_);
        auto it = sources_.find(id);
        if (it == sources_.end()) return;
        it->second.events = events;
    }
    wake();
}

void RunLoop::removeFdSource(SourceId id) {
    {
        std::lock_guard lock(mutex_);
        sources_.erase(id);
    }
    wake();
}

bool RunLoop::runPosted() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(posted_);
    }
    for (auto& t : batch) {
        if (t) t();
    }
    return !batch.empty();
}

bool RunLoop::fireDueTimers(double upTo) {
    bool fired = false;
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::lock_guard lock(mutex_);
            if (timerOrder_.empty()) break;
            auto first = timerOrder_.begin();
            if (first->first.first > upTo) break;
            TimerId id = first->second;
            timerOrder_.erase(first);
            auto& timer = timers_[id];
            task = timer.task;
            if (manual_ && timer.fireAt > manualNow_) manualNow_ = timer.fireAt;
            if (timer.interval > 0) {
                // Keep the period: the next fire is one interval after the scheduled one,
                // skipping whole periods that were missed.
                double next = timer.fireAt + timer.interval;
                double ref = manual_ ? manualNow_ : realNow();
                if (next <= ref && !manual_) next += std::floor((ref - next) / timer.interval + 1) * timer.interval;
                timer.fireAt = next;
                std::uint64_t s = seq_++;
                timerSeq_[id] = s;
                timerOrder_[{next, s}] = id;
            } else {
                timers_.erase(id);
                timerSeq_.erase(id);
            }
        }
        fired = true;
        (*task)();
        runPosted();
    }
    return fired;
}

double RunLoop::nextTimerDelay() const {
    std::lock_guard lock(mutex_);
    if (manual_ || timerOrder_.empty()) return -1;
    double d = timerOrder_.begin()->first.first - realNow();
    return d < 0 ? 0 : d;
}

void RunLoop::pollOnce(double maxWait) {
    std::vector<pollfd> fds;
    std::vector<SourceId> ids;
    fds.push_back({wakeFd_, POLLIN, 0});
    {
        std::lock_guard lock(mutex_);
        if (!posted_.empty()) maxWait = 0;
        for (auto& [id, src] : sources_) {
            fds.push_back({src.fd, src.events, 0});
            ids.push_back(id);
        }
    }
    double timerDelay = nextTimerDelay();
    double wait = maxWait;
    if (timerDelay >= 0 && (wait < 0 || timerDelay < wait)) wait = timerDelay;
    int timeoutMs = wait < 0 ? -1 : static_cast<int>(std::ceil(wait * 1000.0));
    int n = ::poll(fds.data(), fds.size(), timeoutMs);
    if (n < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) {
        std::uint64_t v;
        while (::read(wakeFd_, &v, sizeof v) > 0) {
        }
    }
    for (size_t i = 1; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        std::shared_ptr<std::function<void(short)>> cb;
        {
            std::lock_guard lock(mutex_);
            auto it = sources_.find(ids[i - 1]);
            if (it == sources_.end()) continue;  // removed by an earlier callback
            cb = it->second.callback;
        }
        (*cb)(fds[i].revents);
    }
}

void RunLoop::runOnce(double maxWaitSeconds) {
    CurrentGuard guard(this);
    if (owner_.load() == std::thread::id{}) owner_ = std::this_thread::get_id();
    if (runPosted()) maxWaitSeconds = 0;
    pollOnce(maxWaitSeconds);
    runPosted();
    if (!manual_) fireDueTimers(now() + kDueSlack);
}

void RunLoop::run() {
    stopRequested_ = false;
    while (!stopRequested_) runOnce(-1);
    stopRequested_ = false;
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    stopRequested_ = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        if (pred()) return true;
        auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || stopRequested_) break;
        runOnce(std::min(left, 0.05));
    }
    stopRequested_ = false;
    return pred();
}

void RunLoop::stop() {
    stopRequested_ = true;
    wake();
}

void RunLoop::advance(double seconds) {
    CurrentGuard guard(this);
    if (!manual_) throw std::logic_error("RunLoop::advance needs the manual clock");
    double target;
    {
        std::lock_guard lock(mutex_);
        target = manualNow_ + seconds;
    }
    runPosted();
    fireDueTimers(target + kDueSlack);
    {
        std::lock_guard lock(mutex_);
        if (manualNow_ < target) manualNow_ = target;
    }
    runPosted();
}

}  // namespace core
