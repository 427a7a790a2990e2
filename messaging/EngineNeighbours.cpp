// The installed neighbours of the engine: set once at start on the main thread, read there.
#include "messaging/CallEngine.h"
#include "messaging/ChatScreens.h"
#include "messaging/NotificationView.h"

namespace {
std::shared_ptr<InAppBanner>& banner() {
    static std::shared_ptr<InAppBanner> instance;
    return instance;
}
std::shared_ptr<ChatScreens>& chatScreens() {
    static std::shared_ptr<ChatScreens> instance;
    return instance;
}
std::shared_ptr<CallEngine>& callEngine() {
    static std::shared_ptr<CallEngine> instance;
    return instance;
}
}  // namespace

std::shared_ptr<InAppBanner> InAppBanner::shared() { return banner(); }
void InAppBanner::setShared(std::shared_ptr<InAppBanner> b) { banner() = std::move(b); }
std::shared_ptr<ChatScreens> ChatScreens::shared() { return chatScreens(); }
void ChatScreens::setShared(std::shared_ptr<ChatScreens> s) { chatScreens() = std::move(s); }
std::shared_ptr<CallEngine> CallEngine::shared() { return callEngine(); }
void CallEngine::setShared(std::shared_ptr<CallEngine> e) { callEngine() = std::move(e); }

#include "messaging/LinkScreens.h"
#include "platform/core/Seam.h"

namespace {
std::shared_ptr<LinkScreens>& linkScreens() {
    static std::shared_ptr<LinkScreens> instance;
    return instance;
}
}  // namespace

std::shared_ptr<LinkScreens> LinkScreens::shared() { return linkScreens(); }
void LinkScreens::setShared(std::shared_ptr<LinkScreens> s) { linkScreens() = std::move(s); }

namespace {
const core::Seam inAppBannerSeam{"InAppBanner", [] { return InAppBanner::shared() != nullptr; }};
const core::Seam callEngineSeam{"CallEngine", [] { return CallEngine::shared() != nullptr; }};
const core::Seam linkScreensSeam{"LinkScreens", [] { return LinkScreens::shared() != nullptr; }};
}  // namespace
