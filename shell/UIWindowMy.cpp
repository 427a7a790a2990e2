#include "shell/UIWindowMy.h"

#include "platform/core/NotificationCenter.h"

void UIWindowMy::remoteControlReceivedWithEvent(const std::shared_ptr<core::Object>& event) {
    core::NotificationCenter::defaultCenter().post(kMediaEventNotification, event);
}
