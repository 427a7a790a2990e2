#include <gtest/gtest.h>

#include "app/Options.h"

TEST(Options, ParsesEveryOptionAndRefusesBadOnes) {
    std::string error;
    auto o = app::parseOptions({"--service", "http://127.0.0.1:9", "--data-dir", "/tmp/d", "--idiom", "tablet",
                                "--orientation", "landscape", "--run-for", "1.5", "--snapshots", "/tmp/s"},
                               error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->service, "http://127.0.0.1:9");
    EXPECT_EQ(o->idiom, "tablet");
    EXPECT_EQ(o->orientation, "landscape");
    EXPECT_DOUBLE_EQ(o->runFor, 1.5);

    const std::vector<std::vector<std::string>> bad = {
        {"--idiom", "watch"}, {"--run-for", "soon"}, {"--run-for", "-1"}, {"--data-dir"},
        {"--bogus"},          {"--username", "a"},
    };
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(app::parseOptions(args, error));
        EXPECT_FALSE(error.empty());
    }
}
