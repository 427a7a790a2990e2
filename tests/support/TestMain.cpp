// Test entry: the thread that runs the tests is the main thread, as in the program.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

namespace {

// Tests run shuffled and one by one, so none may find the process as another left it. After
// every test the process-wide time and device go back to how a run starts: the main loop on
// its real clock, the wall clock unfixed, the phone in portrait. A test that changes one of
// them for itself need not undo it when it stops early on a failed assertion.
class RestoreProcessState : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        core::RunLoop::main().setManualClock(false);
        core::Clock::setNow(std::nullopt);
        core::Device::configure(core::DeviceProfile::phone());
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    core::RunLoop::bindMainToCurrentThread();
    ::testing::UnitTest::GetInstance()->listeners().Append(new RestoreProcessState);
    // Settings, credentials and caches of a test run never touch the user's own folders.
    testsupport::TempDir dataDir;
    core::Paths::configure(dataDir.str());
    int result = RUN_ALL_TESTS();
    core::UserDefaults::setStandard(nullptr);  // written out before the folder goes
    return result;
}
