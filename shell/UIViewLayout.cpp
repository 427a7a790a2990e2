#include "shell/UIViewLayout.h"

#include "platform/core/Device.h"

void UIViewLayout::layoutSubviews() {
    ui::View::layoutSubviews();
    auto owner = owner_.lock();
    if (!owner) return;
    if (core::Device::profile()->platformVersion.rfind('4', 0) != 0) return;
    owner->viewWillLayoutSubviews();
    owner->viewDidLayoutSubviews();
}
