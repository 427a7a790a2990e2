#pragma once
// A suite that runs the program's composition in this process as `tamor` runs it: the service
// set up once for the suite (the embedded simulator unless told otherwise), the overlays and
// every seam installed; a test signs in and launches the shell as the program's start does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SDK/api/TamorAPIController.h"
#include "app/Options.h"
#include "app/OverlayServices.h"
#include "app/RootStart.h"
#include "app/Seams.h"
#include "app/ServiceSetup.h"
#include "app/SessionStart.h"
#include "platform/core/RunLoop.h"

namespace programtest {

inline bool waitFor(const std::function<bool()>& done, double seconds = 20) {
    return core::RunLoop::main().runUntil(done, seconds);
}

class ProgramSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        auto setup = app::setUpService(app::Options{}, error);
        ASSERT_TRUE(setup) << error;
        service_ = new app::ServiceSetup(std::move(*setup));
        app::installOverlays();
        app::installSeams();
    }
    static void TearDownTestSuite() {
        if (TamorAPIController::Instance()->isSignedIn()) TamorAPIController::Instance()->logout();
        delete service_;
        service_ = nullptr;
    }

    // Signs the demo member in as the program does at start and launches the shell.
    static void signInAndLaunch() {
        bool finished = false, ok = false;
        app::startSession(app::Options{}, *service_, [&](bool success) {
            finished = true;
            ok = success;
        });
        ASSERT_TRUE(waitFor([&] { return finished; }));
        ASSERT_TRUE(ok);
        app::launchShell();
    }

    static inline app::ServiceSetup* service_ = nullptr;
};

}  // namespace programtest
