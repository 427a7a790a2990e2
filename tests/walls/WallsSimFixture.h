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
        dir_ = new testsupport::TempDir();
        std::ifstream in(sim::Simulator::defaultWorldPath());
        core::Json world = core::Json::parse(in);
        change(world);
        sim::SimulatorOptions options;
        options.worldPath = (dir_->path() / "world.json").string();
        std::ofstream(options.worldPath) << world.dump();
        sim_ = new sim::Simulator(options);
        enginetest::startTrusted(*sim_);
    }
    static void stopSimulator() {
        enginetest::stopTrusted(sim_);
        delete dir_;
        dir_ = nullptr;
    }
    static inline sim::Simulator* sim_ = nullptr;
    static inline testsupport::TempDir* dir_ = nullptr;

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
};
