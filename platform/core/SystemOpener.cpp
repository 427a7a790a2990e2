#include "platform/core/SystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Seam.h"

extern char** environ;

namespace core {
namespace {

constexpr double kExitPoll = 0.05;

std::mutex& launcherLock() {
    static std::mutex m;
    return m;
}

SystemOpener::Launcher& launcherSlot() {
    static SystemOpener::Launcher launcher;
    return launcher;
}

std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}

}  // namespace

bool SystemOpener::isAllowed(const std::string& url) {
    // A handler reads a leading "-" as an option and control characters have no place in an
    // address; both are refused along with every other scheme.
    if (url.empty() || url.front() == '-') return false;
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    const std::string scheme = schemeOf(url);
    return scheme == "mailto" || scheme == "http" || scheme == "https" || scheme == "tel";
}

std::vector<std::string> SystemOpener::argumentsFor(const std::string& url) {
    if (!isAllowed(url)) return {};
    const char* opener = std::getenv("TAMOR_URL_OPENER");
    return {opener && *opener ? opener : "xdg-open", url};
}

bool SystemOpener::open(const std::string& url, Done done) {
    const auto argv = argumentsFor(url);
    if (argv.empty()) {
        logWarning("system opener: refused an address that is not mailto, http, https or tel");
        return false;
    }
    Launcher launcher;
    {
        std::lock_guard<std::mutex> lock(launcherLock());
        launcher = launcherSlot();
    }
    if (!launcher) {
        logInfo("system opener: no launcher installed, address not handed on");
        return false;
    }
    return launcher(argv, std::move(done));
}

void SystemOpener::setLauncher(Launcher launcher) {
    std::lock_guard<std::mutex> lock(launcherLock());
    launcherSlot() = std::move(launcher);
}

bool SystemOpener::hasLauncher() {
    std::lock_guard<std::mutex> lock(launcherLock());
    return static_cast<bool>(launcherSlot());
}

bool SystemOpener::spawnDetached(const std::vector<std::string>& argv, Done done) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (const int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ); err != 0) {
        logWarning("system opener: could not start " + argv[0] + ": " + std::strerror(err));
        return false;
    }
    // The handler may take its time (a browser that starts); the loop looks for its exit now
    // and then instead of waiting, and reaps it so no zombie stays. The address is not logged:
    // it may carry a member's token.
    auto timer = std::make_shared<RunLoop::TimerId>(0);
    const std::string program = argv[0];
    *timer = RunLoop::main().addTimer(kExitPoll, kExitPoll, [pid, timer, program, done = std::move(done)] {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == 0) return;
        RunLoop::main().cancelTimer(*timer);
        const bool ok = r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok)
            logWarning("system opener: " + program + " failed (" +
                       (r == pid && WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                      : std::string("no exit status")) +
                       ")");
        if (done) done(ok);
    });
    return true;
}

}  // namespace core

namespace {
const core::Seam systemOpenerSeam{"SystemOpener", [] { return core::SystemOpener::hasLauncher(); }};
}  // namespace
