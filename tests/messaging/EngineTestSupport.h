#pragma once
// A fresh engine per test whose requests are recorded instead of sent, with helpers that answer
// or fail a recorded request as the API client would (processing step, then completion), and a
// record of every notification posted meanwhile. Settings live in a temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/api/TamorRequest.h"
#include "SDK/model/TamorMessage.h"
#include "messaging/MessagesController.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "storage/APIStorage.h"
#include "tests/support/TestSupport.h"

namespace enginetest {

using core::Json;

// A bare message (no layout), enough for the dialogs list.
inline std::shared_ptr<TamorMessage> message(std::int64_t mid, std::int64_t uid, std::int64_t date,
                                             std::optional<std::int64_t> chatId = std::nullopt) {
    auto m = std::make_shared<TamorMessage>();
    m->mid = mid;
    m->uid = uid;
    m->date = date;
    if (chatId) m->chat_id = *chatId;
    return m;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        ui::Application::sharedApplication().setApplicationIconBadgeNumber(0);
        engine = MessagesController::create();
        engine->setRequestSender([this](const std::shared_ptr<TamorRequest>& r) { sent.push_back(r); });
        core::NotificationCenter::defaultCenter().addObserver(this, "", [this](const core::Notification& n) {
            notes.push_back({n.name, n.value});
        });
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        engine.reset();
        // Answers given by hand carry members and groups, which the shared cache keeps: the
        // next test, in whatever order, starts without them.
        APIStorage::sharedStorage()->cleanUp();
        APIStorage::sharedStorage()->queue().drain();
        core::Clock::setNow(std::nullopt);
        core::UserDefaults::setStandard(nullptr);
    }

    // The service answers {"response": result}.
    static void answer(const std::shared_ptr<TamorRequest>& request, const Json& result) {
        request->buildresponse(Json{{"response", result}});
        request->runProcessingBlock();
        request->runDidFinishBlock();
    }
    static void fail(const std::shared_ptr<TamorRequest>& request) {
        request->runDidFailedBlock(core::Error(core::kUrlErrorDomain, core::UrlError::TimedOut));
    }

    // The values posted under name, in order (null for posts without a value).
    std::vector<Json> posted(const std::string& name) const {
        std::vector<Json> values;
        for (const auto& [n, v] : notes)
            if (n == name) values.push_back(v);
        return values;
    }

    testsupport::TempDir dir;
    std::shared_ptr<MessagesController> engine;
    std::vector<std::shared_ptr<TamorRequest>> sent;
    std::vector<std::pair<std::string, Json>> notes;
};

}  // namespace enginetest
