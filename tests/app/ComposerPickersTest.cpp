// The pickers a composer opens as the program installs them: the forwarder that hands a pick
// back to the composer lives as long as the picker that calls it, not for the program's life.
#include <gtest/gtest.h>

#include <memory>

#include "app/ComposerOnStart.h"
#include "app/PeopleScreensInstall.h"
#include "chat/ChatPickers.h"

namespace {

TEST(ComposerPickers, APickersForwarderGoesWithThePicker) {
    app::installPeopleScreens();
    app::installChatPickers();
    auto pickers = ChatPickers::shared();
    ASSERT_TRUE(pickers);

    struct Case {
        const char* picker;
        std::function<ui::ViewControllerPtr(std::shared_ptr<int>)> open;
    } cases[] = {
        {"audio", [&](std::shared_ptr<int> held) {
             return pickers->audioPickerScreen([held](const std::shared_ptr<TamorAudio>&) {}, nullptr);
         }},
        {"friends", [&](std::shared_ptr<int> held) {
             return pickers->friendPickerScreen([held](const std::vector<std::int64_t>&) {}, nullptr);
         }},
    };
    for (const auto& c : cases) {
        // The pick's callback holds this: it lives exactly as long as the forwarder does.
        auto held = std::make_shared<int>(1);
        std::weak_ptr<int> watch = held;
        auto screen = c.open(std::move(held));
        ASSERT_TRUE(screen) << c.picker;
        EXPECT_FALSE(watch.expired()) << c.picker << ": the pick must still reach the composer";
        screen.reset();
        EXPECT_TRUE(watch.expired()) << c.picker << ": the forwarder outlived its picker";
    }
}

}  // namespace
