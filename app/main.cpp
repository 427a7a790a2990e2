// tamor: the client. Parses the command line, sets up the platform layer and runs the main
// run loop until --run-for ends or SIGINT/SIGTERM arrives.
#include <poll.h>
#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

#include "SDK/api/TamorAPIController.h"
#include "app/AttachmentsOnStart.h"
#include "app/AvatarOnStart.h"
#include "app/CallOnStart.h"
#include "app/CommentsOnStart.h"
#include "app/EngineStart.h"
#include "app/FriendsOnStart.h"
#include "app/GroupsNewsOnStart.h"
#include "app/MediaKeysOnStart.h"
#include "app/NetworkStateOnStart.h"
#include "app/Options.h"
#include "app/OverlayServices.h"
#include "app/PlayAudioOnStart.h"
#include "app/RootStart.h"
#include "app/Seams.h"
#include "app/SendOnStart.h"
#include "app/ServiceSetup.h"
#include "app/SessionStart.h"
#include "app/Shutdown.h"
#include "app/UploadPhotoOnStart.h"
#include "app/crawl/Crawler.h"
#include "app/tour/TourPlayer.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopHost.h"
#include "platform/web/Engine.h"
#include "shell/AppDelegate.h"

namespace {

// Signals arrive as a readable descriptor on the main loop, so shutdown runs as ordinary work.
int blockTerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "tamor: %s\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    // Pages render in the web engine here; where it cannot start they show as text.
    web::Engine::enable();

    // A tour or a crawl starts from nothing, in a data folder of its own, at the demo world's
    // time, so that its pictures and taps are the same from one run to the next.
    const bool scripted = !options->tour.empty() || !options->crawl.empty();
    std::string tourData;
    if (scripted) {
        if (options->dataDir.empty()) {
            char pattern[] = "/tmp/tamor-tour-XXXXXX";
            if (!mkdtemp(pattern)) {
                std::fprintf(stderr, "tamor: cannot make a data folder for the tour\n");
                return 1;
            }
            tourData = options->dataDir = pattern;
        }
        core::Clock::setNow(static_cast<double>(app::demoWorldTime()));
    }
    core::Paths::configure(options->dataDir);
    core::DeviceProfile device =
        options->idiom == "tablet" ? core::DeviceProfile::tablet() : core::DeviceProfile::phone();
    device.orientation =
        options->orientation == "landscape" ? core::Orientation::LandscapeLeft : core::Orientation::Portrait;
    core::Device::configure(device);

    int sigFd = blockTerminationSignals();  // before any thread starts, so all inherit the mask
    core::RunLoop::bindMainToCurrentThread();
    auto& loop = core::RunLoop::main();
    // Ends the main loop, and the window's passes over it.
    bool stopping = false;
    auto stop = [&loop, &stopping] {
        stopping = true;
        loop.stop();
    };

    if (sigFd >= 0) {
        loop.addFdSource(sigFd, POLLIN, [&stop, sigFd](short) {
            signalfd_siginfo info;
            while (read(sigFd, &info, sizeof info) == sizeof info) {
            }
            core::logInfo("signal received, stopping");
            stop();
        });
    }
    if (options->runFor >= 0) loop.addTimer(options->runFor, 0, stop);

    std::unique_ptr<ui::DesktopHost> window;
    const bool wantWindow =
        options->window || (!options->noWindow && !scripted && ui::DesktopHost::displayAvailable());
    if (wantWindow) {
        std::string windowError;
        window = ui::DesktopHost::open(options->scale, windowError);
        if (!window && options->window) {
            core::logError("window: " + windowError);
            return 1;
        }
        if (!window) core::logWarning("window: " + windowError + "; running without one");
        if (window) window->setCloseHandler(stop);
    }

    std::string serviceError;
    auto service = app::setUpService(*options, serviceError);
    if (!service) {
        core::logError("cannot reach a service: " + serviceError);
        return 1;
    }
    app::installOverlays();
    app::installSeams();
    app::watchNetworkState(service->config.api_http);
    app::publishPlayerOnSessionBus();
    // A sign-in on the login screen starts the session's work as a signed-in start does.
    auto startSignedIn = [&options, &service] {
        app::installCallEngine(*options, service->embedded.get());
        app::startMessagingEngine();
        app::loadAvatarOnStart();
        app::loadFriendsOnStart();
        app::loadGroupsAndNewsOnStart();
    };
    AppDelegate::setSignedInHandler(startSignedIn);
    int exitCode = 0;
    bool launched = false;
    app::startSession(*options, *service, [&](bool ok) {
        launched = true;
        if (ok) {
            app::launchShell();
            if (TamorAPIController::Instance()->isSignedIn()) {
                startSignedIn();
                if (!options->snapshots.empty()) app::loadAttachmentsOnStart();
            }
            // After the sign-in, which installs the call screens with the call engine.
            app::logEmptySeams();
            if (options->send) app::sendOnStart(options->send->first, options->send->second);
            if (options->call) app::callOnStart(*options->call, service->embedded.get(), *options);
            if (options->uploadPhoto) app::uploadPhotoOnStart(options->uploadPhoto->first, options->uploadPhoto->second);
            if (options->comments) app::openCommentsOnStart(options->comments->first, options->comments->second);
            if (options->playAudio) app::playAudioOnStart(*options->playAudio);
            return;
        }
        exitCode = 1;
        stop();
    });

    if (scripted) {
        if (!loop.runUntil([&] { return launched; }, 60) || exitCode != 0 ||
            !TamorAPIController::Instance()->isSignedIn()) {
            core::logError("tour: the demo member could not be signed in");
            exitCode = 1;
        } else if (!options->crawl.empty()) {
            crawl::CrawlOptions crawlOptions;
            crawlOptions.dir = options->crawl;
            sim::Simulator* simulator = service->embedded.get();
            crawlOptions.control = [simulator](const std::string& action, const core::Json& body) {
                return simulator->control(action, body);
            };
            if (window) crawlOptions.rotated = [&window] { window->screenTurned(); };
            if (crawl::run(crawlOptions) != 0) exitCode = 1;
        } else {
            tour::PlayOptions tourOptions;
            tourOptions.dir = options->tour;
            tourOptions.scale = options->scale;
            sim::Simulator* simulator = service->embedded.get();
            tourOptions.control = [simulator](const std::string& action, const core::Json& body) {
                return simulator->control(action, body);
            };
            if (window) {
                tourOptions.rotated = [&window] { window->screenTurned(); };
                tourOptions.stepDone = [&window] { window->draw(true); };
            }
            const int failed = tour::play(tourOptions);
            core::logInfo("tour: " + std::to_string(failed) + " step(s) failed");
            if (failed) exitCode = 1;
        }
    } else if (window) {
        // The window draws after each pass of the loop; stop() ends the passes too.
        while (!stopping) {
            loop.runOnce(-1);
            window->update();
        }
    } else {
        loop.run();
    }
    core::logInfo("stopped");
    if (!options->snapshots.empty()) {
        std::string snapshotError;
        if (!ui::Application::sharedApplication().writeWindowSnapshots(options->snapshots, &snapshotError))
            core::logError("snapshots: " + snapshotError);
        app::writeAttachmentsSnapshot(options->snapshots);
    }
    window.reset();
    app::stopWatchingNetworkState();
    app::unpublishPlayer();
    app::shutDown();
    if (sigFd >= 0) close(sigFd);
    if (!tourData.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tourData, ignored);
    }
    return exitCode;
}
