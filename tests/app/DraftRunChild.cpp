// A start of the program as `tamor` makes it (its own simulator, the demo member, the phone
// root) that opens a private dialog from the dialogs tab with a finger, as a member does, and
// then, by its second argument:
//   exit  types the third argument into the message input and leaves through the program's
//         exit path;
//   wait  types the third argument, prints "typed" once the cache holds it, and runs until it
//         is killed;
//   show  prints "draft: " and what the input holds once the dialog is open (and leaves
//         pictures of the screen in DATA_DIR/shown).
// Lines the test reads go to standard output; the program's log goes to standard error.
#include <cstdio>
#include <string>
#include <vector>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorUser.h"
#include "app/EngineStart.h"
#include "app/Options.h"
#include "app/OverlayServices.h"
#include "app/RootStart.h"
#include "app/Seams.h"
#include "app/ServiceSetup.h"
#include "app/SessionStart.h"
#include "app/Shutdown.h"
#include "app/tour/ProgramDriver.h"
#include "chat/ChatViewController.h"
#include "messaging/MessagesController.h"
#include "platform/core/Device.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextView.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"

namespace {

// A private dialog of the demo world.
constexpr std::int64_t kPeer = 3;

// What the screen showed goes beside the data, for whoever reads the failure.
std::string gDataDir;

int fail(const std::string& why) {
    if (!gDataDir.empty()) ui::Application::sharedApplication().writeWindowSnapshots(gDataDir + "/failed");
    std::printf("failed: %s\n", why.c_str());
    std::fflush(stdout);
    app::shutDown();
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: draft_run_child DATA_DIR exit|wait|show [TEXT]\n");
        return 2;
    }
    const std::string mode = argv[2];
    const std::string text = argc > 3 ? argv[3] : "";
    std::string error;
    auto options = app::parseOptions({"--data-dir", argv[1], "--no-window"}, error);
    if (!options) return 2;
    core::Paths::configure(options->dataDir);
    gDataDir = options->dataDir;
    core::Device::configure(core::DeviceProfile::phone());
    core::RunLoop::bindMainToCurrentThread();
    auto& loop = core::RunLoop::main();

    auto service = app::setUpService(*options, error);
    if (!service) return fail("no service: " + error);
    app::installOverlays();
    app::installSeams();
    bool launched = false, ok = false;
    app::startSession(*options, *service, [&](bool success) {
        launched = true;
        ok = success;
        if (!success) return;
        app::launchShell();
        app::startMessagingEngine();
    });
    if (!loop.runUntil([&] { return launched; }, 60) || !ok) return fail("not signed in");

    tour::ProgramDriver driver([] {}, [&service](const std::string& action, const core::Json& body) {
        return service->embedded->control(action, body);
    });
    // A first start asks whether to cache music, over everything; the member answers.
    if (driver.waitForView(core::Strings::localized("Yes"), mode == "show" ? 3 : 15)) {
        if (!driver.tap(core::Strings::localized("No"))) return fail(driver.lastError());
        driver.wait(0.5);
    }
    auto engine = MessagesController::sharedController();
    if (!driver.waitUntil("dialogs", [&] { return !engine->dialogsArray.empty(); }, 30)) return fail("no dialogs");
    if (!driver.tap(core::Strings::localized("Messages Caption"))) return fail(driver.lastError());
    driver.wait(0.5);
    auto peer = APIStorage::sharedStorage()->getUser(kPeer);
    if (!peer) return fail("the peer is not cached");
    if (!driver.tap(peer->first_name.toString() + " " + peer->last_name.toString())) return fail(driver.lastError());
    auto root = MainViewController::Instance();
    std::shared_ptr<ChatViewController> chat;
    if (!driver.waitUntil("the chat", [&] {
            chat = root ? std::dynamic_pointer_cast<ChatViewController>(root->topViewController()) : nullptr;
            return chat && chat->isViewLoaded();
        }, 10))
        return fail("no chat opened");
    driver.wait(0.5);

    if (mode == "show") {
        // The service's newest page follows the cached one.
        driver.waitUntil("the newest page", [&] { return !chat->loading; }, 10);
        driver.wait(0.5);
        ui::Application::sharedApplication().writeWindowSnapshots(gDataDir + "/shown");
        std::printf("draft: %s\n", chat->MessageField->text().c_str());
        std::fflush(stdout);
        app::shutDown();
        return 0;
    }
    if (!driver.tap(core::Strings::localized("Write a message"))) return fail(driver.lastError());
    if (!driver.type(text)) return fail(driver.lastError());
    if (mode == "wait") {
        APIStorage::sharedStorage()->queue().drain();
        std::printf("typed\n");
        std::fflush(stdout);
        loop.run();
        return 0;
    }
    chat.reset();
    app::shutDown();
    std::printf("exited\n");
    std::fflush(stdout);
    return 0;
}
