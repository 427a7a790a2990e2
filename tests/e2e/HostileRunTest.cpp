// The program itself against a simulator answering with broken and hostile data: what it
// cannot use it refuses, outside text cannot forge its log lines, and it ends cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "sim/SimState.h"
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

// A run's log with the time each line came, in seconds from the start.
struct TimedRun {
    std::vector<std::pair<double, std::string>> lines;
    double total = 0;
    int status = -1;
    std::string text() const {
        std::string out;
        for (const auto& [at, line] : lines) out += line;
        return out;
    }
    std::optional<double> when(const std::string& part) const {
        for (const auto& [at, line] : lines)
            if (line.find(part) != std::string::npos) return at;
        return std::nullopt;
    }
};

TimedRun runTamorTimed(const sim::Simulator& sim, const std::string& args) {
    TimedRun run;
    const char* binaryDir = std::getenv("TAMOR_BINARY_DIR");
    if (!binaryDir) return run;
    const std::string command = "exec '" + std::string(binaryDir) + "/app/tamor' --service " + sim.baseUrl() +
                                " --ca-file '" + sim.caPath() + "' " + args + " 2>&1";
    const auto start = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[8192];
    while (fgets(buffer, sizeof buffer, out)) run.lines.emplace_back(since(), buffer);
    run.status = pclose(out);
    run.total = since();
    return run;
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
    // Every call of the run is still on its way when the program ends: answered just after
    // the end, a few bytes at a time, or never. (A silent answer holds one of the service's
    // workers for as long as it is silent, so the silent service comes last.)
    const std::vector<std::pair<const char*, Json>> services = {
        {"slow", {{"silence", 2.5}}},
        {"trickling", {{"trickle", 30}, {"size", 4000}}},
        {"silent", {{"silence", 60}}},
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
        const Json received = sim.control("received");
        for (const Json& call : received["calls"]) unanswered += call["kind"] == "method";
        EXPECT_GE(unanswered, 1) << name << "\n" << out;
    }
}

TEST_F(HostileRun, UnbrokenNewsTextsNeitherHoldTheQueueNorTheEnd) {
    // The feed's texts: 64 KB without a break opportunity, one letter or one long link in turn.
    for (const char* kind : {"letter", "link"}) {
        sim.control("clear");
        sim.control("hostile", {{"method", "newsfeed.get"}, {"unbroken", 65536}, {"unbroken_kind", kind}, {"count", 5}});
        testsupport::TempDir fresh;  // nothing cached: the feed is asked for
        const TimedRun run = runTamorTimed(
            sim, "--data-dir '" + fresh.str() + "' --username demo@tamor.example --password demo-pass-2024 --run-for 4");
        const std::string out = run.text();
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << kind << "\n" << out;
        const auto news = run.when("news: "), signedIn = run.when("signed in as member");
        ASSERT_TRUE(news && signedIn) << kind << "\n" << out;
        std::printf("%s: the feed of 64 KB unbroken texts shown %.2f s after sign-in\n", kind, *news - *signedIn);
        const auto stopped = run.when("tamor[info] stopped"), ended = run.when("every thread stopped");
        ASSERT_TRUE(stopped && ended) << kind << "\n" << out;
        EXPECT_LT(*ended - *stopped, 1.0) << kind << "\n" << out;
        EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << kind << "\n" << out;
    }
}

TEST_F(HostileRun, ALargeOrRefusedAddressBookHoldsUpNeitherTheFirstScreenNorLaterStarts) {
    // 1 MB of quoted-printable lines that each go on at the next, then a phone number.
    std::string card = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Someone\r\nNOTE;ENCODING=QUOTED-PRINTABLE:";
    while (card.size() < (1u << 20)) card += "=41=42=43=44=45=46=47=48=49=4A=4B=4C=4D=4E=4F=50=51=52=53=54=55=\r\n";
    card += "=41\r\nTEL;TYPE=CELL:+7 912 345 67 89\r\nEND:VCARD\r\n";
    const std::filesystem::path cardPath = data.path() / "contacts.vcf";
    std::ofstream(cardPath, std::ios::binary) << card;
    std::filesystem::create_directories(data.path() / "Documents");
    std::ofstream(data.path() / "Documents" / "settings.json") << Json{{"addressBookFile", cardPath.string()}}.dump();
    auto signedIn = [&](const std::string& args) {
        return runTamorTimed(sim, "--data-dir '" + data.str() +
                                      "' --username demo@tamor.example --password demo-pass-2024 " + args);
    };
    auto imports = [&] {
        int n = 0;
        const Json received = sim.control("received");
        for (const Json& call : received["calls"]) n += call["name"] == "account.importContacts";
        return n;
    };

    const TimedRun withCard = signedIn("--run-for 6");
    const auto firstScreen = withCard.when("root shown");
    ASSERT_TRUE(firstScreen) << withCard.text();
    std::printf("time to the first screen with a 1 MB card: %.2f s\n", *firstScreen);
    EXPECT_LT(*firstScreen, 5.0) << withCard.text();
    EXPECT_EQ(imports(), 1) << withCard.text();  // read whole, off the main thread, and sent

    // A card the reader refuses is refused once, and not read at the next start.
    std::ofstream(cardPath, std::ios::binary | std::ios::trunc) << card.substr(0, card.size() - 11);
    std::ofstream(data.path() / "Documents" / "settings.json")
        << Json{{"addressBookFile", cardPath.string()}, {"phoneBookLast", 0}}.dump();
    const std::string refused = signedIn("--run-for 2").text();
    EXPECT_NE(refused.find("contacts.vcf: a card that is never closed"), std::string::npos) << refused;
    const std::string again = signedIn("--run-for 2").text();
    EXPECT_NE(again.find("refused before and unchanged since"), std::string::npos) << again;
    EXPECT_EQ(imports(), 1);
}

// A picture that is a pipe is refused when its upload is set up, with a message, rather than
// opened by the transfer on the network thread, where the open would wait for a writer that
// never comes: the long poll goes on answering and the program ends on time.
TEST_F(HostileRun, AnUploadOfAPipeIsRefusedAndTheLongPollGoesOn) {
    testsupport::TempDir pictures;
    const std::string pipe = (pictures.path() / "photo.jpg").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::int64_t me = sim.withState([](sim::SimState& st) { return st.world.demoUid(); });
    auto run = std::async(std::launch::async, [&] { return signedInRun("--upload-photo 2:'" + pipe + "' --run-for 8"); });
    // The upload is set up once its server is named; then a message comes for the long poll.
    auto uploadAsked = [&] {
        const Json received = sim.control("received");
        for (const Json& call : received["calls"])
            if (call["name"] == "photos.getMessagesUploadServer") return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!uploadAsked() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sim.control("message", {{"from", 2}, {"to", me}, {"body", "still there?"}});
    const std::string out = run.get();
    EXPECT_NE(out.find("Only a regular file can be sent."), std::string::npos) << out;
    EXPECT_NE(out.find("nothing sent"), std::string::npos) << out;
    EXPECT_NE(out.find("every thread stopped"), std::string::npos) << out;
    // A poll made after the upload was refused: the one waiting then was answered.
    int pollsAfterUpload = -1;
    const Json received = sim.control("received");
    for (const Json& call : received["calls"]) {
        if (call["name"] == "photos.getMessagesUploadServer") pollsAfterUpload = 0;
        else if (pollsAfterUpload >= 0 && call["kind"] == "longpoll") ++pollsAfterUpload;
    }
    EXPECT_GE(pollsAfterUpload, 1) << out;
}

}  // namespace
