#pragma once
#include <functional>
#include <memory>

#include "platform/core/RunLoop.h"

namespace core {

// A timer on a run loop, one-shot or repeating. Invalidated when destroyed or invalidate()d;
// the block is never called after invalidate() returns on the loop's thread.
class Timer {
public:
    using Block = std::function<void()>;

    // Schedules on the given loop (the main loop by default).
    static std::unique_ptr<Timer> scheduled(double interval, bool repeats, Block block,
                                            RunLoop& loop = RunLoop::main());
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void invalidate();
    bool isValid() const;
    double interval() const { return interval_; }
    // The loop's time of the first fire: its time at scheduling plus the interval.
    double firstFireTime() const { return firstFire_; }
    // Fires now (on the calling thread), as the platform's fire does; a one-shot timer is then
    // invalidated.
    void fire();

private:
    Timer(RunLoop& loop, double interval, bool repeats, Block block);

    RunLoop& loop_;
    double interval_;
    double firstFire_;
    bool repeats_;
    std::shared_ptr<Block> block_;
    RunLoop::TimerId id_ = 0;
};

}  // namespace core
