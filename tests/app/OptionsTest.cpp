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
    EXPECT_FALSE(o->send);
    o = app::parseOptions({"--send", "5:see you: at 6"}, error);
    ASSERT_TRUE(o && o->send) << error;
    EXPECT_EQ(o->send->first, 5);
    EXPECT_EQ(o->send->second, "see you: at 6");
    o = app::parseOptions({"--upload-photo", "7:/tmp/a:b.jpg"}, error);
    ASSERT_TRUE(o && o->uploadPhoto) << error;
    EXPECT_EQ(o->uploadPhoto->first, 7);
    EXPECT_EQ(o->uploadPhoto->second, "/tmp/a:b.jpg");
    o = app::parseOptions({"--call", "2", "--media-server", "rtmp://127.0.0.1:1935/voip"}, error);
    ASSERT_TRUE(o && o->call) << error;
    EXPECT_EQ(*o->call, 2);
    EXPECT_EQ(o->mediaServer, "rtmp://127.0.0.1:1935/voip");
    o = app::parseOptions({"--comments", "-30001_7"}, error);
    ASSERT_TRUE(o && o->comments) << error;
    EXPECT_EQ(o->comments->first, -30001);
    EXPECT_EQ(o->comments->second, 7);
    o = app::parseOptions({"--play-audio", "789103"}, error);
    ASSERT_TRUE(o && o->playAudio) << error;
    EXPECT_EQ(*o->playAudio, 789103);
    o = app::parseOptions({"--tour", "/tmp/t", "--scale", "2", "--window"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->tour, "/tmp/t");
    EXPECT_EQ(o->scale, 2);
    EXPECT_TRUE(o->window);
    o = app::parseOptions({"--crawl", "/tmp/c", "--idiom", "tablet"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->crawl, "/tmp/c");

    const std::vector<std::vector<std::string>> bad = {
        {"--idiom", "watch"}, {"--run-for", "soon"}, {"--run-for", "-1"}, {"--data-dir"},
        {"--bogus"},          {"--username", "a"},
        {"--send", "5"},      {"--send", "5:"},    {"--send", ":hi"}, {"--send", "x5:hi"}, {"--send", "-5:hi"},
        {"--upload-photo", "7"}, {"--upload-photo", "0:/tmp/a.jpg"},
        {"--call", "x2"}, {"--call", "0"}, {"--call"},
        {"--comments", "1"},     {"--comments", "1_"}, {"--comments", "_7"}, {"--comments", "0_7"},
        {"--comments", "1_-7"},  {"--comments", "1_7x"},
        {"--play-audio"},        {"--play-audio", "x1"},  {"--play-audio", "0"},
        {"--scale", "3"},        {"--scale"},             {"--window", "--no-window"},
        {"--tour", "/tmp/t", "--service", "http://127.0.0.1:9"},
        {"--crawl", "/tmp/c", "--tour", "/tmp/t"}, {"--crawl", "/tmp/c", "--service", "http://127.0.0.1:9"}, {"--crawl"},
    };
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(app::parseOptions(args, error));
        EXPECT_FALSE(error.empty());
    }
}
