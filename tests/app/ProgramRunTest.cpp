// The program itself: started with no service named, it signs the demo member in on its own
// simulator, starts the messaging engine and reports the dialogs it loaded.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/media/SoundDevice.h"
#include "platform/media/WavDecoder.h"
#include "storage/SQDB.h"
#include "tests/calls/support/Tone.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs tamor with args and returns what it logged. The run ends when every line of `until`
// has appeared (the program is stopped as Ctrl-C would), or after a minute at the latest, so a
// slow machine makes the run longer, never the test fail. With no lines to wait for, the
// program ends by itself (args then name its --run-for).
std::string runTamor(const std::string& args, const std::vector<std::string>& until = {}) {
    const char* binaryDir = std::getenv("TAMOR_BINARY_DIR");
    if (!binaryDir) return {};
    std::string command = "exec '" + std::string(binaryDir) + "/app/tamor' --run-for 60 " + args + " 2>&1";
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string output;
    bool stopped = false;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        output.append(buffer, static_cast<size_t>(n));
        if (!stopped && !until.empty() && std::all_of(until.begin(), until.end(),
                                    [&](const std::string& line) { return output.find(line) != std::string::npos; })) {
            kill(pid, SIGTERM);
            stopped = true;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return output;
}

TEST(ProgramRun, SignedInSessionStartsTheEngine) {
    ASSERT_TRUE(std::getenv("TAMOR_BINARY_DIR"));
    testsupport::TempDir data;
    std::string out = runTamor("--data-dir '" + data.str() + "'", {"dialogs loaded: ", "groups: ", "news: "});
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
    // The start-up names each seam it left empty: none may be.
    EXPECT_EQ(out.find("seam empty: "), std::string::npos) << out;
}

// Every thread is stopped before main returns; the member's files are the owner's only; and
// --logout leaves none of the member's messages behind.
TEST(ProgramRun, ExitsCleanlyKeepsItsFilesPrivateAndLogoutEmptiesTheCache) {
    testsupport::TempDir data;
    const std::string dir = data.str() + "/tamor-data";
    std::string out = runTamor("--data-dir '" + dir + "' --run-for 6");
    EXPECT_NE(out.find("every thread stopped"), std::string::npos) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    auto modeOf = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(modeOf(dir), 0700);
    EXPECT_EQ(modeOf(dir + "/Documents"), 0700);
    if (modeOf(dir + "/Caches") != -1) {
        EXPECT_EQ(modeOf(dir + "/Caches"), 0700);
    }
    EXPECT_EQ(modeOf(dir + "/Documents/database3.bd"), 0600);
    if (modeOf(dir + "/Documents/settings.json") != -1) {
        EXPECT_EQ(modeOf(dir + "/Documents/settings.json"), 0600);
    }
    // Whatever else the run left (caches, pictures, the simulator's files): the owner's only.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string path = entry.path().string();
        if (entry.is_directory()) {
            EXPECT_EQ(modeOf(path), 0700) << path;
        } else if (entry.is_regular_file()) {
            EXPECT_EQ(modeOf(path) & 077, 0) << path;
        }
    }
    {
        // A message of the member's, as a history load leaves it.
        SQDB db(dir + "/Documents");
        ASSERT_EQ(db.open("database3.bd"), SQDB::kOpenExisting);
        ASSERT_TRUE(db.executeQuery("INSERT INTO messages(mid, uid, date) VALUES (77, 2, 1700000000)"));
    }
    auto messages = [&] {
        SQDB db(dir + "/Documents");
        if (db.open("database3.bd") == SQDB::kOpenFailed) return -1;
        return db.getIntEntry("SELECT COUNT(*) FROM messages");
    };
    // The run itself may have cached history pages too; at least ours is there.
    ASSERT_GE(messages(), 1);

    out = runTamor("--data-dir '" + dir + "' --logout --run-for 1");
    EXPECT_NE(out.find("the cache are removed"), std::string::npos) << out;
    EXPECT_EQ(messages(), 0) << out;
    // A start without a session installs every seam as well.
    EXPECT_EQ(out.find("seam empty: "), std::string::npos) << out;
}

TEST(ProgramRun, AvatarComesFromTheNetworkThenFromTheDiskCache) {
    testsupport::TempDir data;
    std::string first = runTamor("--data-dir '" + data.str() + "'", {"avatar: "});
    EXPECT_NE(first.find("avatar: 98 x 98 from network"), std::string::npos) << first;
    std::string second = runTamor("--data-dir '" + data.str() + "'", {"avatar: "});
    EXPECT_NE(second.find("avatar: 98 x 98 from disk"), std::string::npos) << second;
}

TEST(ProgramRun, SendOptionSendsOnceSignedIn) {
    testsupport::TempDir data;
    std::string out = runTamor("--data-dir '" + data.str() + "' --send '2:hello from the command line'", {"message to member 2 "});
    EXPECT_NE(out.find("message to member 2 sent: id "), std::string::npos) << out;
}

// With no media server listening, the call is placed, fails to connect and ends; each step is
// logged.
TEST(ProgramRun, CallOptionPlacesACallAndLogsItsStates) {
    testsupport::TempDir data;
    std::string out =
        runTamor("--data-dir '" + data.str() + "' --call 2 --media-server rtmp://127.0.0.1:1/voip",
                 {"call state: callDidDeclined"});
    for (const char* line : {"call: calling member 2", ": placed", ": connecting to rtmp://127.0.0.1:1/voip",
                             "the media server could not be reached", ": hung up", "call state: callDidDeclined"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

// Against the built-in simulator the called member answers and echoes what it hears: a tone
// sent from the microphone comes back to the speaker, the member's echoed camera picture goes
// through the video view, and the call ends; music playing when the call starts is stopped.
TEST(ProgramRun, CallCarriesSoundAndPictureBothWaysThroughTheSimulator) {
    testsupport::TempDir data;
    const std::string in = data.str() + "/tone.wav", out = data.str() + "/heard.wav";
    const auto tone = callstest::tone(1000, 16000, 16000 * 2);
    ASSERT_TRUE(media::writeWavFile(in, 16000, tone.data(), tone.size()));
    std::string log = runTamor("--data-dir '" + data.str() + "' --play-audio 789103 --call 2 --call-seconds 4" +
                                   " --call-audio-in '" + in + "' --call-audio-out '" + out + "'" +
                                   " --camera lavfi:smptebars=size=352x288:rate=15",
                               {": hung up", "call state: callDidDeclined"});
    for (const char* line : {"call: calling member 2", "call relay on rtmp://127.0.0.1:", ": connected",
                             "call state: callDidAccepted", "music stopped for a call", "call: hanging up after 4 s",
                             ": hung up", "call state: callDidDeclined"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

    auto video = log.find("call video: ");
    ASSERT_NE(video, std::string::npos) << log;
    int drawn = 0, frames = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + video, "call video: %d pictures drawn, %d of the peer's frames", &drawn, &frames), 2);
    EXPECT_GT(drawn, 30) << log;
    EXPECT_GT(frames, 10) << log;
    // The peer's 288 x 352 picture fitted into the phone's 320 x 224 video view.
    EXPECT_NE(log.find("newest 183x224 points"), std::string::npos) << log;

    auto heard = media::decodeWavFile(out);
    ASSERT_TRUE(heard) << log;
    EXPECT_EQ(heard->sampleRate, 8000);
    ASSERT_GT(heard->samples.size(), 8000u);
    // The last second of the call, while the echo runs: mostly the tone.
    const auto& s = heard->samples;
    std::size_t loud = 0;
    for (auto v : s) loud += std::abs(v) > 1000;
    EXPECT_GT(loud, s.size() / 4) << "the speaker stayed nearly silent";
    double best = 0;
    for (std::size_t at = 0; at + 4000 <= s.size(); at += 2000)
        best = std::max(best, callstest::toneShare(s.data() + at, 4000, 1000, 8000));
    EXPECT_GT(best, 0.7);
}

// Quitting while a call carries sound and pictures both ways: the call is hung up and its
// media threads end before the rest of the program is taken down.
TEST(ProgramRun, QuittingDuringACallHangsItUpAndEndsItsThreads) {
    testsupport::TempDir data;
    const std::string log = runTamor("--data-dir '" + data.str() + "' --call 2 --camera lavfi:smptebars=size=352x288:rate=15",
                                     {"call state: callDidAccepted"});
    const auto accepted = log.find("call state: callDidAccepted");
    ASSERT_NE(accepted, std::string::npos) << log;
    const auto hungUp = log.find(": hung up", accepted);
    ASSERT_NE(hungUp, std::string::npos) << log;
    EXPECT_NE(log.find("every thread stopped", hungUp), std::string::npos) << log;
    EXPECT_EQ(log.find("terminate called"), std::string::npos) << log;
}

TEST(ProgramRun, CommentsOptionLoadsThePostsFirstPage) {
    testsupport::TempDir data;
    std::string out = runTamor("--data-dir '" + data.str() + "' --comments 1_7", {"comments: "});
    EXPECT_NE(out.find("comments: 11 of 11"), std::string::npos) << out;
}

TEST(ProgramRun, PlayAudioOptionPlaysThroughTheRelay) {
    testsupport::TempDir data;
    std::string out = runTamor("--data-dir '" + data.str() + "' --play-audio 789103", {"audio: position "});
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

TEST(ProgramRun, TabletStartsOnTheMenuWithOnePaneAndTheEngine) {
    testsupport::TempDir data;
    std::string out = runTamor("--data-dir '" + data.str() + "' --idiom tablet", {"tablet root shown", "dialogs loaded: "});
    EXPECT_NE(out.find("tablet root shown with 1 pane"), std::string::npos) << out;
    EXPECT_NE(out.find("dialogs loaded: "), std::string::npos) << out;
    EXPECT_EQ(out.find("phone root"), std::string::npos) << out;
    EXPECT_EQ(out.find("seam empty: "), std::string::npos) << out;
}

}  // namespace
