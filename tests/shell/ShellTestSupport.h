#pragma once
// A fixture for the shell's roots: settings in a temporary folder, the shared messaging engine
// recording its requests instead of sending them, and every root and installed neighbour gone
// after each test.
#include <memory>
#include <vector>

#include "SDK/api/TamorAPIController.h"
#include "SDK/api/TamorRequest.h"
#include "messaging/MessagesController.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Window.h"
#include "shell/MainViewController.h"
#include "shell/ShellNeighbours.h"
#include "storage/APIStorage.h"
#include "tests/platform/ui/ControllerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace shelltest {

using core::Json;

class RootTest : public testsupport::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        engine = MessagesController::sharedController();
        engine->setRequestSender([this](const std::shared_ptr<TamorRequest>& r) { sent.push_back(r); });
        TamorAPIController::Instance()->user_id = 1;
    }
    void TearDown() override {
        MainViewController::CleanInstance();
        window.reset();
        ShellNeighbours::reset();
        APIStorage::sharedStorage()->queue().drain();
        engine->setRequestSender(nullptr);
        TamorAPIController::Instance()->setSession("", "", 0);
        core::CredentialStore::standard().removeAll();
        core::UserDefaults::setStandard(nullptr);
        ControllerTest::TearDown();
    }
    template <class R>
    std::vector<std::shared_ptr<R>> sentOf() const {
        std::vector<std::shared_ptr<R>> out;
        for (const auto& r : sent)
            if (auto typed = std::dynamic_pointer_cast<R>(r)) out.push_back(typed);
        return out;
    }
    // The service answers {"response": result}.
    static void answer(const std::shared_ptr<TamorRequest>& request, const Json& result) {
        request->buildresponse(Json{{"response", result}});
        request->runProcessingBlock();
        request->runDidFinishBlock();
    }

    testsupport::TempDir dir;
    std::shared_ptr<MessagesController> engine;
    std::vector<std::shared_ptr<TamorRequest>> sent;
    std::shared_ptr<ui::Window> window;
};

}  // namespace shelltest
