// The program itself against a simulator answering with broken and hostile data: what it
// cannot use it refuses, outside text cannot forge its log lines, and it ends cleanly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/Simulator.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

// Runs tamor against sim with args and returns what it logged (and, with status, how it
// ended); the program ends by itself after its --run-for.
std::string runTamor(const sim::Simulator& sim, const std::string& args, int* status = nullptr) {
    const char* binaryDir = std::getenv("TAMOR_BINARY_DIR");
    if (!binaryDir) return {};
    const std::string command = "exec '" + std::string(binaryDir) + "/app/tamor' --service " + sim.baseUrl() +
                                " --ca-file '" + sim.caPath() + "' " + args + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return {};
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) output.append(buffer, n);
    const int ended = pclose(out);
    if (status) *status = ended;
    return output;
}

class HostileRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::getenv("TAMOR_BINARY_DIR"));
        std::string error;
        ASSERT_TRUE(sim.start(error)) << error;
    }
    std::string signedInRun(const std::string& args) {
        return runTamor(sim, "--data-dir '" + data.str() + "' --username demo@tamor.example --password demo-pass-2024 " + args);
    }
    // A run on the session the last signed-in run stored: no sign-in call of its own.
    std::string restoredRun(const std::string& args, int* status) {
        return runTamor(sim, "--data-dir '" + data.str() + "' " + args, status);
    }
    int polls() {
        int n = 0;
        const Json received = sim.control("received");
        for (const Json& call : received["calls"]) n += call["kind"] == "longpoll";
        return n;
    }

    sim::Simulator sim;
    testsupport::TempDir data;
};

TEST_F(HostileRun, ASignInErrorTextCannotForgeOrHideLogLines) {
    sim.control("hostile", {{"method", "token"},
                            {"body", R"({"error":"refused\u001b[2K\r\nsigned in as member 99"})"}});
    const std::string out = signedInRun("--run-for 2");
    EXPECT_NE(out.find("sign-in refused: refused\\x1b[2K\\r\\nsigned in as member 99"), std::string::npos) << out;
    EXPECT_EQ(out.find("\nsigned in as member 99"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
}

TEST_F(HostileRun, HostileLongPollAnswersNeitherCrashNorStopTheProgram) {
    // The first polls: a million brackets deep, half an emoji and a stray byte in an answer cut
    // short, an odd shape, "failed" with no position; then the service as usual.
    sim.control("hostile", {{"method", "longpoll"}, {"nest", 1000000}});
    sim.control("hostile", {{"method", "longpoll"}, {"body", "{\"ts\":1,\"updates\":[[4,1,0,2,0,\"\",\"\\ud83d \xff"}});
    sim.control("hostile", {{"method", "longpoll"}, {"body", R"({"updates":{}})"}});
    sim.control("hostile", {{"method", "longpoll"}, {"body", R"({"failed":2})"}});
    const std::string out = signedInRun("--run-for 10");
    EXPECT_NE(out.find("dialogs loaded: "), std::string::npos) << out;
    EXPECT_NE(out.find("every thread stopped"), std::string::npos) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_TRUE(sim.withState([](sim::SimState& s) { return s.hostile.empty(); })) << out;
    // Backed off, not spinning: the four answers and a few more polls in ten seconds.
    EXPECT_GE(polls(), 4) << out;
    EXPECT_LE(polls(), 20) << out;
}

TEST_F(HostileRun, EndsCleanlyWithCallsInFlightToAServiceThatNeverAnswersTricklesOrIsSlow) {
    // Every call of the run is still on its way when the program ends: answered never, a few
    // bytes at a time, or just after the end.
    const std::vector<std::pair<const char*, Json>> services = {
        {"silent", {{"silence", 60}}},
        {"trickling", {{"trickle", 30}, {"size", 4000}}},
        {"slow", {{"silence", 2.5}}},
    };
    signedInRun("--run-for 1");
    for (const auto& [name, answer] : services) {
        sim.control("clear");
        Json hostile = answer;
        hostile["method"] = "";
        hostile["count"] = 1000;
        ASSERT_FALSE(sim.control("hostile", hostile).contains("error")) << name;
        int status = -1;
        const std::string out = restoredRun("--run-for 2.5", &status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " ended with " << status << "\n" << out;
        EXPECT_NE(out.find("session restored"), std::string::npos) << name << "\n" << out;
        EXPECT_NE(out.find("every thread stopped"), std::string::npos) << name << "\n" << out;
        EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << name << "\n" << out;
        EXPECT_EQ(out.find("corrupted"), std::string::npos) << name << "\n" << out;
        // The calls did reach the service and were left unanswered.
        int unanswered = 0;
        for (const Json& call : sim.control("received")["calls"]) unanswered += call["kind"] == "method";
        EXPECT_GE(unanswered, 1) << name << "\n" << out;
    }
}

}  // namespace
