#include "shell/UIApplicationCustom.h"

#include "platform/core/Device.h"
#include "platform/ui/Application.h"

bool UIApplicationCustom::iPadIdiom() { return core::Device::isTablet(); }

std::shared_ptr<ui::View> UIApplicationCustom::keyboardView() { return ui::Application::sharedApplication().keyboardView(); }
