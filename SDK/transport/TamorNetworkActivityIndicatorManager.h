#pragma once
// Shows the network activity indicator while HTTP operations run, by counting their start and
// finish notifications. The indicator goes off 0.17 s after the count drops to zero, so a quick
// succession of requests does not make it flicker.
#include <memory>
#include <mutex>

#include "platform/core/RunLoop.h"

class TamorNetworkActivityIndicatorManager {
public:
    static constexpr double kInvisibilityDelay = 0.17;

    static TamorNetworkActivityIndicatorManager& sharedManager();
    TamorNetworkActivityIndicatorManager();
    ~TamorNetworkActivityIndicatorManager();
    TamorNetworkActivityIndicatorManager(const TamorNetworkActivityIndicatorManager&) = delete;
    TamorNetworkActivityIndicatorManager& operator=(const TamorNetworkActivityIndicatorManager&) = delete;

    bool isEnabled() const;
    void setEnabled(bool enabled);
    int activityCount() const;
    void setActivityCount(int count);
    void incrementActivityCount();
    void decrementActivityCount();
    bool isNetworkActivityIndicatorVisible() const { return activityCount() > 0; }

private:
    void updateNetworkActivityIndicatorVisibility();

    mutable std::mutex mutex_;
    int activityCount_ = 0;
    bool enabled_ = false;
    core::RunLoop::TimerId activityIndicatorVisibilityTimer_ = 0;
    // Timers still pending when the manager goes check this before touching it.
    std::shared_ptr<TamorNetworkActivityIndicatorManager*> alive_;
};
