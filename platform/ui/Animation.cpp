// View animations and keyed layer animations. Nothing moves over time here: values take their
// end state at once and only the timing of the completions is kept, on the main run loop.
#include <cmath>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

struct AnimationTransaction {
    View::Completion completion;
    core::RunLoop::TimerId timer = 0;
    bool done = false;
};

namespace {

struct Open {
    std::shared_ptr<AnimationTransaction> transaction;
    double duration = 0.2;
    double delay = 0;
};

bool gEnabled = true;
// Animation blocks and begin/commit pairs being run, innermost last.
std::vector<Open> gOpen;

void schedule(const std::shared_ptr<AnimationTransaction>& t, double duration, double delay) {
    double when = gEnabled && duration > 0 ? std::max(0.0, delay) + duration : 0;
    t->timer = core::RunLoop::main().addTimer(when, 0, [t] {
        if (t->done) return;
        t->done = true;
        if (t->completion) t->completion(true);
    });
}

}  // namespace

void View::noteAnimatedChange() {
    if (gOpen.empty() || !gEnabled) return;
    auto& t = gOpen.back().transaction;
    if (!transactions_.empty() && transactions_.back().lock() == t) return;
    std::erase_if(transactions_, [](const auto& w) { return w.expired(); });
    transactions_.push_back(t);
}

void View::animateWithDurationAnimations(double duration, const std::function<void()>& animations) {
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, animations, nullptr);
}

void View::animateWithDurationAnimationsCompletion(double duration, const std::function<void()>& animations,
                                                   Completion completion) {
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, animations, std::move(completion));
}

void View::animateWithDurationDelayOptionsAnimationsCompletion(double duration, double delay, unsigned,
                                                               const std::function<void()>& animations,
                                                               Completion completion) {
    auto t = std::make_shared<AnimationTransaction>();
    t->completion = std::move(completion);
    gOpen.push_back({t, duration, delay});
    if (animations) animations();
    gOpen.pop_back();
    schedule(t, duration, delay);
}

void View::setAnimationsEnabled(bool enabled) { gEnabled = enabled; }
bool View::areAnimationsEnabled() { return gEnabled; }

void View::beginAnimationsContext(const std::string&) {
    gOpen.push_back({std::make_shared<AnimationTransaction>(), 0.2, 0});
}

void View::setAnimationDuration(double seconds) {
    if (!gOpen.empty()) gOpen.back().duration = seconds;
}

void View::setAnimationDelay(double seconds) {
    if (!gOpen.empty()) gOpen.back().delay = seconds;
}

void View::setAnimationDidStopBlock(Completion block) {
    if (!gOpen.empty()) gOpen.back().transaction->completion = std::move(block);
}

void View::commitAnimations() {
    if (gOpen.empty()) return;
    Open open = gOpen.back();
    gOpen.pop_back();
    schedule(open.transaction, open.duration, open.delay);
}

void View::addAnimationForKey(const BasicAnimation& animation, const std::string& key) {
    if (keyed_.count(key)) finishKeyed(key, false);
    auto& loop = core::RunLoop::main();
    KeyedAnimation entry{animation, 0, loop.now()};
    double total = animation.totalTime();
    if (std::isfinite(total)) {
        std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
        entry.timer = loop.addTimer(total, 0, [weak, key] {
            if (auto self = weak.lock()) self->finishKeyed(key, true);
        });
    }
    keyed_[key] = std::move(entry);
}

const BasicAnimation* View::animationForKey(const std::string& key) const {
    auto it = keyed_.find(key);
    return it == keyed_.end() ? nullptr : &it->second.animation;
}

std::vector<std::string> View::animationKeys() const {
    std::vector<std::string> keys;
    for (auto& [k, v] : keyed_) keys.push_back(k);
    return keys;
}

void View::removeAnimationForKey(const std::string& key) { finishKeyed(key, false); }

void View::finishKeyed(const std::string& key, bool finished) {
    auto it = keyed_.find(key);
    if (it == keyed_.end()) return;
    if (!finished && it->second.timer) core::RunLoop::main().cancelTimer(it->second.timer);
    auto didStop = std::move(it->second.animation.didStop);
    keyed_.erase(it);
    if (!didStop) return;
    if (finished)
        didStop(true);
    else  // reported on the next turn, so the remover's own code finishes first
        core::RunLoop::main().post([didStop] { didStop(false); });
}

void View::removeAllAnimations() {
    for (auto& key : animationKeys()) finishKeyed(key, false);
    for (auto& weak : transactions_) {
        auto t = weak.lock();
        if (!t || t->done) continue;
        t->done = true;
        core::RunLoop::main().cancelTimer(t->timer);
        if (t->completion) core::RunLoop::main().post([c = t->completion] { c(false); });
    }
    transactions_.clear();
}

}  // namespace ui
