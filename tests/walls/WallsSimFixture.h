#pragma once
// What the simulator suites of the page and board screens share: one simulator for the suite
// on the demo world as the suite changes it, and for each test its own settings, the
// application state reset and the demo member signed in; the window and navigation stack the
// test shows its screens in go when it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sim/Simulator.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

class WallsSimFixture : public ::testing::Test {
protected:
    // Starts the suite's simulator on the demo world after `change`.
    static void startSimulator(const std::function<void(core::Json& world)>& change) {
        worldDir_ = std::make_unique<testsupport::TempDir>();
        sim_ = new sim::Simulator({.worldPath = changedDemoWorld(*worldDir_, change)});
        enginetest::startTrusted(*sim_);
    }
    static void stopSimulator() {
        enginetest::stopTrusted(sim_);
        worldDir_.reset();
    }
    static inline sim::Simulator* sim_ = nullptr;

    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        ui::Application::sharedApplication().resetForTesting();
        enginetest::signInDemoMember(*sim_);
    }
    void TearDown() override {
        window.reset();
        nav.reset();
        enginetest::forgetSession(*sim_);
        ui::Application::sharedApplication().resetForTesting();
    }

    testsupport::TempDir settings;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;

private:
    // The demo world after `change`, written into `dir`; answers the file's path.
    static std::string changedDemoWorld(const testsupport::TempDir& dir, const std::function<void(core::Json&)>& change) {
        std::ifstream in(sim::Simulator::defaultWorldPath());
        core::Json world = core::Json::parse(in);
        change(world);
        const std::string path = (dir.path() / "world.json").string();
        std::ofstream(path) << world.dump();
        return path;
    }
    static inline std::unique_ptr<testsupport::TempDir> worldDir_;
};
