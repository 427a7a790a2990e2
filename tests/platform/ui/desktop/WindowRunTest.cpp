// The program in a window on a virtual X display: it opens a window of the phone's size,
// signs the demo member in on its own simulator, and once the screens have settled it sleeps:
// an idle program uses well under one percent of a core.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/platform/ui/desktop/XvfbServer.h"
#include "tests/support/TestSupport.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Time on a processor of every thread of a process so far, in seconds: the scheduler's own
// nanosecond count (the tick-sampled user and system times are too coarse for short wake-ups).
double cpuSeconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::istringstream stat(readAll(task.path().string() + "/schedstat"));
        double ns = 0;
        if (stat >> ns) total += ns / 1e9;
    }
    return total;
}

TEST(WindowRun, StartsSignedInInAWindowAndSleepsWhenIdle) {
    if (!testsupport::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(std::getenv("TAMOR_BINARY_DIR"));
    testsupport::XvfbServer xvfb;
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    testsupport::TempDir data;
    const std::string log = data.str() + "/tamor.log";
    const std::string program = std::string(std::getenv("TAMOR_BINARY_DIR")) + "/app/tamor";
    const std::string dataDir = data.str() + "/data";

    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", xvfb.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(program.c_str(), program.c_str(), "--data-dir", dataDir.c_str(), "--run-for", "60",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    auto waitForLine = [&](const std::string& line, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (readAll(log).find(line) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    bool signedIn = waitForLine("dialogs loaded: ", 40);
    bool settled = signedIn && waitForLine("news: ", 20);
    double idleShare = -1;
    if (settled) {
        // Pictures and lists arrive for a moment after the first page; then nothing moves.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double before = cpuSeconds(pid);
        // Long enough that the long poll's turns and the engine's second ticks average out.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        idleShare = (cpuSeconds(pid) - before) / 10;
        std::printf("idle in a window: %.2f %% of a core\n", idleShare * 100);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string out = readAll(log);
    ASSERT_TRUE(signedIn) << out;
    EXPECT_NE(out.find("window: 320 x 480 points at scale 1"), std::string::npos) << out;
    EXPECT_NE(out.find("phone root shown"), std::string::npos) << out;
    ASSERT_TRUE(settled) << out;
    EXPECT_GE(idleShare, 0);
    // Idle, the program wakes only for the engine's second timer and the long poll: about half a
    // percent of a core even in this sanitizer build. A redraw that spins costs tens of percent; the
    // bound leaves room for a CI machine busy with other suites, which slows each of those wake-ups.
    EXPECT_LT(idleShare, 0.03) << "an idle program used " << idleShare * 100 << " % of a core";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
}

}  // namespace
