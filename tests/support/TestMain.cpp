// Test entry: the thread that runs the tests is the main thread, as in the program.
#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    core::RunLoop::bindMainToCurrentThread();
    return RUN_ALL_TESTS();
}
