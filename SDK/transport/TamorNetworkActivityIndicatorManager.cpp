#include "SDK/transport/TamorNetworkActivityIndicatorManager.h"

#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/ActivityIndicator.h"

TamorNetworkActivityIndicatorManager& TamorNetworkActivityIndicatorManager::sharedManager() {
    static auto* manager = new TamorNetworkActivityIndicatorManager();
    return *manager;
}

TamorNetworkActivityIndicatorManager::TamorNetworkActivityIndicatorManager()
    : alive_(std::make_shared<TamorNetworkActivityIndicatorManager*>(this)) {
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(this, TamorNetworkingOperationDidStartNotification, [this](const core::Notification&) { incrementActivityCount(); });
    center.addObserver(this, TamorNetworkingOperationDidFinishNotification, [this](const core::Notification&) { decrementActivityCount(); });
}

TamorNetworkActivityIndicatorManager::~TamorNetworkActivityIndicatorManager() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    std::lock_guard lock(mutex_);
    if (activityIndicatorVisibilityTimer_) core::RunLoop::main().cancelTimer(activityIndicatorVisibilityTimer_);
    alive_.reset();
}

bool TamorNetworkActivityIndicatorManager::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void TamorNetworkActivityIndicatorManager::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

int TamorNetworkActivityIndicatorManager::activityCount() const {
    std::lock_guard lock(mutex_);
    return activityCount_;
}

void TamorNetworkActivityIndicatorManager::setActivityCount(int count) {
    {
        std::lock_guard lock(mutex_);
        activityCount_ = count;
    }
    updateNetworkActivityIndicatorVisibility();
}

void TamorNetworkActivityIndicatorManager::incrementActivityCount() {
    {
        std::lock_guard lock(mutex_);
        ++activityCount_;
    }
    updateNetworkActivityIndicatorVisibility();
}

void TamorNetworkActivityIndicatorManager::decrementActivityCount() {
    {
        std::lock_guard lock(mutex_);
        --activityCount_;
    }
    updateNetworkActivityIndicatorVisibility();
}

void TamorNetworkActivityIndicatorManager::updateNetworkActivityIndicatorVisibility() {
    std::lock_guard lock(mutex_);
    if (!enabled_) return;
    if (activityCount_ > 0) {
        core::RunLoop::main().post([] { net::setNetworkActivityIndicatorVisible(true); });
        return;
    }
    // An earlier timer is left to fire too: each sets the indicator from the count of its moment.
    std::weak_ptr<TamorNetworkActivityIndicatorManager*> alive = alive_;
    activityIndicatorVisibilityTimer_ = core::RunLoop::main().addTimer(kInvisibilityDelay, 0, [alive] {
        if (auto self = alive.lock()) net::setNetworkActivityIndicatorVisible((*self)->isNetworkActivityIndicatorVisible());
    });
}
