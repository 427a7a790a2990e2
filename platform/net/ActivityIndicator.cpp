#include "platform/net/ActivityIndicator.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace net {
namespace {
std::atomic<bool> gVisible{false};
std::mutex gMutex;
std::shared_ptr<std::function<void(bool)>> gObserver;
}  // namespace

void setNetworkActivityIndicatorVisible(bool visible) {
    bool was = gVisible.exchange(visible);
    if (was == visible) return;
    std::shared_ptr<std::function<void(bool)>> observer;
    {
        std::lock_guard lock(gMutex);
        observer = gObserver;
    }
    if (observer) (*observer)(visible);
}

bool isNetworkActivityIndicatorVisible() { return gVisible; }

void setNetworkActivityIndicatorObserver(std::function<void(bool)> observer) {
    std::lock_guard lock(gMutex);
    gObserver = observer ? std::make_shared<std::function<void(bool)>>(std::move(observer)) : nullptr;
}

}  // namespace net
