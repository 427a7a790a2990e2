// The program with its overlays against a simulator run by the test: a captcha the service
// demands brings up the captcha panel with its picture, and a message from another member
// arriving through the long poll shows the in-app banner.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/Json.h"
#include "sim/Simulator.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(OverlaysRun, CaptchaPanelAndBannerShowInTheProgram) {
    const char* binaryDir = std::getenv("TAMOR_BINARY_DIR");
    ASSERT_TRUE(binaryDir);
    sim::Simulator simulator;
    std::string error;
    ASSERT_TRUE(simulator.start(error)) << error;
    // The message sent at start meets a captcha.
    auto rule = simulator.control("fail", {{"kind", "captcha"}, {"method", "messages.send"}, {"count", 1}});
    ASSERT_FALSE(rule.contains("error")) << rule.dump();

    testsupport::TempDir data;
    testsupport::TempDir snapshots;
    std::string command = "'" + std::string(binaryDir) + "/app/tamor' --service " + simulator.baseUrl() +
                          " --ca-file '" + simulator.caPath() + "' --data-dir '" + data.str() +
                          "' --username demo@tamor.example --password demo-pass-2024 --send '2:are you there?'" +
                          " --snapshots '" + snapshots.str() + "' --run-for 8 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    bool injected = false;
    std::thread writer;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        output += line;
        // Once the engine runs, member 2 writes to the demo member twice: the engine gives no
        // alert for a sender it has not cached yet, so the second message brings the banner.
        if (!injected && std::string(line).find("dialogs loaded: ") != std::string::npos) {
            injected = true;
            writer = std::thread([&simulator] {
                for (const char* text : {"ping from the test", "and again"}) {
                    simulator.control("message", {{"from", 2}, {"to", 1}, {"body", text}});
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                }
            });
        }
    }
    pclose(pipe);
    if (writer.joinable()) writer.join();

    EXPECT_TRUE(injected) << output;
    EXPECT_NE(output.find("captcha panel shown"), std::string::npos) << output;
    EXPECT_NE(output.find("captcha picture loaded: "), std::string::npos) << output;
    EXPECT_NE(output.find("in-app banner shown for dialog 2"), std::string::npos) << output;
    // The main window, the banner and the loading overlay.
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(std::filesystem::exists(snapshots.path() / ("window-" + std::to_string(n) + ".png"))) << n;
}

}  // namespace
