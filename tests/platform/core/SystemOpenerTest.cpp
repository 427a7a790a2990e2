#include <gtest/gtest.h>

#include "platform/core/SystemOpener.h"

namespace {

// Addresses from other members' texts reach the desktop only as mail, web or phone addresses,
// and only as one argument: nothing in them is read by a shell or as an option.
TEST(SystemOpenerTest, HandsOnOnlyMailWebAndPhoneAsOneArgument) {
    struct Case {
        std::string url;
        bool handed;
    };
    const std::vector<Case> cases = {
        {"mailto:ann@mail.example", true},
        {"HTTP://tamor.example/x", true},
        {"https://tamor.example/a;b|c`d`$(e)", true},
        {"tel://+15550123", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ssh://host", false},
        {"-oProxyCommand=x", false},
        {"http://tamor.example/\nrm", false},
        {"no scheme", false},
        {"", false},
    };
    std::vector<std::vector<std::string>> launched;
    core::SystemOpener::setLauncher([&](const std::vector<std::string>& argv, const core::SystemOpener::Done&) {
        launched.push_back(argv);
        return true;
    });
    for (const auto& c : cases) {
        launched.clear();
        EXPECT_EQ(core::SystemOpener::open(c.url), c.handed) << c.url;
        if (c.handed) {
            ASSERT_EQ(launched.size(), 1u) << c.url;
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }
    core::SystemOpener::setLauncher(nullptr);
    EXPECT_FALSE(core::SystemOpener::open("https://tamor.example/"));
}

}  // namespace
