// Test entry: the thread that runs the tests is the main thread, as in the program.
#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    core::RunLoop::bindMainToCurrentThread();
    // Settings, credentials and caches of a test run never touch the user's own folders.
    testsupport::TempDir dataDir;
    core::Paths::configure(dataDir.str());
    int result = RUN_ALL_TESTS();
    core::UserDefaults::setStandard(nullptr);  // written out before the folder goes
    return result;
}
