#pragma once
// Shared by the controller suites: a controller that writes down its life, and a fixture with
// the manual clock and a clean application.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

namespace testsupport {

using Journal = std::vector<std::string>;

class RecordingController : public ui::ViewController {
public:
    RecordingController(std::string name, std::shared_ptr<Journal> journal)
        : name_(std::move(name)), journal_(std::move(journal)) {
        setTitle(name_);
    }
    void viewDidLoad() override { note("load"); }
    void viewDidUnload() override { note("unload"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    void willRotateToInterfaceOrientationDuration(core::Orientation, double) override { note("willRotate"); }
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation, double) override { note("willAnimate"); }
    void didRotateFromInterfaceOrientation(core::Orientation) override { note("didRotate"); }
    unsigned supportedInterfaceOrientations() override { return supported; }
    unsigned supported = ui::InterfaceOrientationMaskAllButUpsideDown;

private:
    void note(const std::string& what) { journal_->push_back(name_ + "." + what); }
    std::string name_;
    std::shared_ptr<Journal> journal_;
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override { loop.setManualClock(true); }
    void TearDown() override {
        loop.advance(5);  // let pending transitions and dismissals finish
        ui::Application::sharedApplication().resetForTesting();
        core::Device::configure(core::DeviceProfile::phone());
    }
    std::shared_ptr<RecordingController> make(const std::string& name) {
        return std::make_shared<RecordingController>(name, journal);
    }
    // What was written down since the last call.
    Journal take() { return std::exchange(*journal, {}); }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

}  // namespace testsupport
