#pragma once
// The overlays' tests run on the manual clock with a fresh application: no windows, portrait,
// the device they name.
#include <gtest/gtest.h>

#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override { useDevice(core::DeviceProfile::phone()); }
    void TearDown() override {
        ui::View::firstResponder() ? (void)ui::View::firstResponder()->resignFirstResponder() : (void)0;
        ui::Application::sharedApplication().resetForTesting();
        core::Device::configure(core::DeviceProfile::phone());
        loop().setManualClock(false);
    }
    void useDevice(core::DeviceProfile profile) {
        profile.orientation = core::Orientation::Portrait;
        core::Device::configure(profile);
        ui::Application::sharedApplication().resetForTesting();
        loop().setManualClock(true);
    }
    static core::RunLoop& loop() { return core::RunLoop::main(); }
    static void turn(core::Orientation o) { ui::Application::sharedApplication().rotateToOrientation(o); }
};
