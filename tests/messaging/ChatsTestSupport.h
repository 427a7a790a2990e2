#pragma once
// The engine fixture with recorded requests, plus the objects posted (the chat and upload
// notifications carry requests and answers) and a drained cache after each test.
#include <string>
#include <utility>
#include <vector>

#include "storage/APIStorage.h"
#include "tests/messaging/EngineTestSupport.h"

namespace enginetest {

class Chats : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        core::NotificationCenter::defaultCenter().addObserver(&objectNotes, "", [this](const core::Notification& n) {
            objectNotes.push_back({n.name, n.object});
        });
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(&objectNotes);
        APIStorage::sharedStorage()->cleanUp();
        APIStorage::sharedStorage()->queue().drain();
        EngineTest::TearDown();
    }

    // The objects posted under name, in order.
    std::vector<core::ObjectPtr> objects(const std::string& name) const {
        std::vector<core::ObjectPtr> found;
        for (const auto& [n, o] : objectNotes)
            if (n == name) found.push_back(o);
        return found;
    }

    std::vector<std::pair<std::string, core::ObjectPtr>> objectNotes;
};

}  // namespace enginetest
