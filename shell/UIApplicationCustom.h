#pragma once
// The one phone/tablet test of the whole client, and the lookup of the on-screen keyboard's view.
#include <memory>

#include "platform/ui/View.h"

class UIApplicationCustom {
public:
    // True exactly when the device runs as a tablet; every layout branch asks this.
    static bool iPadIdiom();
    // The view of the on-screen keyboard's keys, or null before the keyboard first shows; the
    // chat moves it with a drag of its history.
    static std::shared_ptr<ui::View> keyboardView();
};
