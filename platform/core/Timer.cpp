#include "platform/core/Timer.h"

namespace core {

std::unique_ptr<Timer> Timer::scheduled(double interval, bool repeats, Block block, RunLoop& loop) {
    return std::unique_ptr<Timer>(new Timer(loop, interval, repeats, std::move(block)));
}

Timer::Timer(RunLoop& loop, double interval, bool repeats, Block block)
    : loop_(loop), interval_(interval), firstFire_(loop.now() + interval), repeats_(repeats), block_(std::make_shared<Block>(std::move(block))) {
    std::weak_ptr<Block> weak = block_;
    id_ = loop_.addTimer(interval, repeats ? interval : 0, [weak] {
        if (auto b = weak.lock()) {
            if (*b) (*b)();
        }
    });
}

Timer::~Timer() { invalidate(); }

void Timer::invalidate() {
    if (id_) loop_.cancelTimer(id_);
    id_ = 0;
    block_.reset();
}

bool Timer::isValid() const { return block_ && (!repeats_ ? loop_.hasTimer(id_) : true); }

void Timer::fire() {
    auto b = block_;
    if (!b) return;
    if (!repeats_) invalidate();
    if (*b) (*b)();
}

}  // namespace core
