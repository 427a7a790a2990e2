// The program itself: started with no service named, it signs the demo member in on its own
// simulator, starts the messaging engine and reports the dialogs it loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/app/SeamsNotBuilt.h"
#include "tests/support/TestSupport.h"

namespace {

std::string runTamor(const std::string& args) {
    const char* binaryDir = std::getenv("TAMOR_BINARY_DIR");
    if (!binaryDir) return {};
    std::string command = "'" + std::string(binaryDir) + "/app/tamor' " + args + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

TEST(ProgramRun, SignedInSessionStartsTheEngine) {
    ASSERT_TRUE(std::getenv("TAMOR_BINARY_DIR"));
    testsupport::TempDir data;
    std::string out = runTamor("--data-dir '" + data.str() + "' --run-for 8");
    const std::string marker = "dialogs loaded: ";
    auto at = out.find(marker);
    ASSERT_NE(at, std::string::npos) << out;
    int loaded = 0, total = 0, unread = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + at + marker.size(), "%d of %d, unread messages: %d", &loaded, &total, &unread),
              3)
        << out;
    EXPECT_GT(loaded, 0);
    EXPECT_GE(total, loaded);
    EXPECT_GT(unread, 0);
    // The demo member's groups and the first news page, once each.
    EXPECT_NE(out.find("groups: 5\n"), std::string::npos) << out;
    EXPECT_NE(out.find("news: 20 items\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("news: ", out.find("news: ") + 1), std::string::npos) << out;
    // The start-up names each seam it left empty; only those not built may be.
    const std::string empty = "seam empty: ";
    for (auto at = out.find(empty); at != std::string::npos; at = out.find(empty, at + 1)) {
        std::string name = out.substr(at + empty.size(), out.find('\n', at) - at - empty.size());
        EXPECT_TRUE(apptest::seamsNotBuilt().count(name)) << "seam empty: " << name;
    }
}

TEST(ProgramRun, AvatarComesFromTheNetworkThenFromTheDiskCache) {
    testsupport::TempDir data;
    std::string first = runTamor("--data-dir '" + data.str() + "' --run-for 8");
    EXPECT_NE(first.find("avatar: 98 x 98 from network"), std::string::npos) << first;
    std::string second = runTamor("--data-dir '" + data.str() + "' --run-for 8");
    EXPECT_NE(second.find("avatar: 98 x 98 from disk"), std::string::npos) << second;
}

TEST(ProgramRun, SendOptionSendsOnceSignedIn) {
    testsupport::TempDir data;
    std::string out = runTamor("--data-dir '" + data.str() + "' --run-for 8 --send '2:hello from the command line'");
    EXPECT_NE(out.find("message to member 2 sent: id "), std::string::npos) << out;
}

// With no media server listening, the call is placed, fails to connect and ends; each step is
// logged.
TEST(ProgramRun, CallOptionPlacesACallAndLogsItsStates) {
    testsupport::TempDir data;
    std::string out =
        runTamor("--data-dir '" + data.str() + "' --run-for 8 --call 2 --media-server rtmp://127.0.0.1:1/voip");
    for (const char* line : {"call: calling member 2", ": placed", ": connecting to rtmp://127.0.0.1:1/voip",
                             "the media server could not be reached", ": hung up", "call state: callDidDeclined"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST(ProgramRun, CommentsOptionLoadsThePostsFirstPage) {
    testsupport::TempDir data;
    std::string out = runTamor("--data-dir '" + data.str() + "' --run-for 8 --comments 1_7");
    EXPECT_NE(out.find("comments: 11 of 11"), std::string::npos) << out;
}

TEST(ProgramRun, PlayAudioOptionPlaysThroughTheRelay) {
    testsupport::TempDir data;
    std::string out = runTamor("--data-dir '" + data.str() + "' --run-for 8 --play-audio 789103");
    auto playing = out.find("audio: playing");
    ASSERT_NE(playing, std::string::npos) << out;
    EXPECT_LT(out.find("audio: Медный Кит - Берег 2000"), playing) << out;
    auto position = out.find("audio: position ", playing);
    ASSERT_NE(position, std::string::npos) << out;
    // Three seconds after it started, give or take the reporting timer.
    double seconds = std::atof(out.c_str() + position + std::string("audio: position ").size());
    EXPECT_GT(seconds, 2.0) << out;
    EXPECT_LT(seconds, 5.0) << out;
}

}  // namespace
