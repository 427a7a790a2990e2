#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "LogCapture.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

using core::UserDefaults;
namespace fs = std::filesystem;

namespace {

nlohmann::json fileJson(const fs::path& p) {
    auto text = core::readWholeFile(p.string());
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

std::vector<std::string> folderEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(UserDefaults, ReadsConvertAsTheOriginalPlatformDid) {
    testsupport::TempDir dir;
    auto d = UserDefaults::open(dir.str() + "/settings.json");
    d->setString("five", "5");
    d->setString("yes", "YES");
    d->setString("junk", "12abc");
    d->setInteger("n", 42);
    d->setDouble("x", 2.75);
    d->setBool("on", true);
    d->setObject("list", {1, 2});
    d->setObject("map", {{"a", 1}});

    EXPECT_FALSE(d->boolForKey("missing"));
    EXPECT_EQ(d->integerForKey("missing"), 0);
    EXPECT_EQ(d->stringForKey("missing"), std::nullopt);
    EXPECT_TRUE(d->objectForKey("missing").is_null());

    EXPECT_EQ(d->integerForKey("five"), 5);
    EXPECT_EQ(d->integerForKey("junk"), 12);
    EXPECT_EQ(d->integerForKey("x"), 2);
    EXPECT_EQ(d->integerForKey("on"), 1);
    EXPECT_DOUBLE_EQ(d->doubleForKey("five"), 5.0);
    EXPECT_TRUE(d->boolForKey("yes"));
    EXPECT_TRUE(d->boolForKey("five"));
    EXPECT_TRUE(d->boolForKey("n"));
    d->setString("no", "no");
    EXPECT_FALSE(d->boolForKey("no"));
    EXPECT_EQ(d->stringForKey("n"), "42");
    EXPECT_EQ(d->stringForKey("x"), "2.75");
    EXPECT_EQ(d->stringForKey("list"), std::nullopt);
    EXPECT_EQ(d->objectForKey("list"), nlohmann::json({1, 2}));
    EXPECT_EQ(d->arrayForKey("list"), nlohmann::json({1, 2}));
    EXPECT_TRUE(d->arrayForKey("map").is_null());
    EXPECT_EQ(d->dictionaryForKey("map")["a"], 1);
    EXPECT_TRUE(d->dictionaryForKey("list").is_null());
}

TEST(UserDefaults, RegisteredDefaultsAnswerOnlyForKeysWithoutAValue) {
    testsupport::TempDir dir;
    auto d = UserDefaults::open(dir.str() + "/settings.json");
    d->registerDefaults({{"sound", true}, {"ViewQuality", 2}});
    EXPECT_TRUE(d->boolForKey("sound"));
    d->setBool("sound", false);
    EXPECT_FALSE(d->boolForKey("sound"));
    d->removeObjectForKey("sound");
    EXPECT_TRUE(d->boolForKey("sound"));
    EXPECT_EQ(d->integerForKey("ViewQuality"), 2);
    d->setInteger("lastId", -3);
    ASSERT_TRUE(d->synchronize());
    EXPECT_EQ(fileJson(d->path()), nlohmann::json({{"lastId", -3}}));  // fallbacks are not stored
}

TEST(UserDefaults, SurviveARestart) {
    testsupport::TempDir dir;
    std::string path = dir.str() + "/settings.json";
    {
        auto d = UserDefaults::open(path);
        d->setBool("UseHTTPS", true);
        d->setString("push_token", "\xD1\x82\xD0\xBE\xD0\xBA\xD0\xB5\xD0\xBD");
        ASSERT_TRUE(d->synchronize());
        d->setDouble("lastStatTime", 1.5e9);  // pending: written when the object goes
    }
    auto d = UserDefaults::open(path);
    EXPECT_TRUE(d->boolForKey("UseHTTPS"));
    EXPECT_EQ(d->stringForKey("push_token"), "\xD1\x82\xD0\xBE\xD0\xBA\xD0\xB5\xD0\xBD");
    EXPECT_DOUBLE_EQ(d->doubleForKey("lastStatTime"), 1.5e9);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(UserDefaults, ChangesAreWrittenShortlyAfterTheLastOne) {
    testsupport::TempDir dir;
    auto& loop = core::RunLoop::main();
    loop.setManualClock(true);
    auto d = UserDefaults::open(dir.str() + "/settings.json");
    d->setInteger("badgem", 3);
    d->setInteger("badgef", 4);
    EXPECT_FALSE(fs::exists(d->path()));
    loop.advance(0.5);
    EXPECT_FALSE(fs::exists(d->path()));
    loop.advance(1);
    EXPECT_EQ(fileJson(d->path()), nlohmann::json({{"badgem", 3}, {"badgef", 4}}));
    d.reset();
    loop.advance(2);  // a timer outliving its settings does nothing
    loop.setManualClock(false);
}

TEST(UserDefaults, ACrashMidWriteLeavesTheOldFile) {
    testsupport::TempDir dir;
    std::string path = dir.str() + "/settings.json";
    {
        auto d = UserDefaults::open(path);
        d->setString("ViewQuality", "old");
        ASSERT_TRUE(d->synchronize());
    }
    // The process died after writing part of the new file and before renaming it.
    std::ofstream(path + ".tmp-a1B2c3") << "{\"ViewQuality\": \"ne";
    {
        auto d = UserDefaults::open(path);
        EXPECT_EQ(d->stringForKey("ViewQuality"), "old");
        EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"settings.json"});

        // A write that fails half-way (the file-size limit stands in for a full disk).
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &small);
        d->setString("ViewQuality", std::string(100, 'n'));
        bool written = d->synchronize();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(written);
        EXPECT_EQ(fileJson(path), nlohmann::json({{"ViewQuality", "old"}}));
        EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"settings.json"});
        EXPECT_TRUE(d->synchronize());  // the change stayed pending
    }
    EXPECT_EQ(fileJson(path)["ViewQuality"], std::string(100, 'n'));
}

TEST(UserDefaults, ACorruptFileIsMovedAsideAndTheSettingsStartEmpty) {
    testsupport::TempDir dir;
    std::string path = dir.str() + "/settings.json";
    std::ofstream(path) << "{\"sound\": tru";
    LogCapture log;
    auto d = UserDefaults::open(path);
    EXPECT_TRUE(d->objectForKey("sound").is_null());
    EXPECT_EQ(log.taken().size(), 1u);
    EXPECT_EQ(*core::readWholeFile(path + ".corrupt"), "{\"sound\": tru");
    d->setBool("sound", true);
    EXPECT_TRUE(d->synchronize());
    EXPECT_EQ(fileJson(path), nlohmann::json({{"sound", true}}));
}

TEST(UserDefaults, StandardLivesInTheDocumentsFolderAndCanBeReplaced) {
    auto standard = UserDefaults::standard();
    EXPECT_EQ(standard, UserDefaults::standard());
    EXPECT_EQ(fs::path(standard->path()).filename(), "settings.json");

    testsupport::TempDir dir;
    auto mine = UserDefaults::open(dir.str() + "/s.json");
    UserDefaults::setStandard(mine);
    EXPECT_EQ(UserDefaults::standard(), mine);
    UserDefaults::setStandard(nullptr);
    EXPECT_EQ(UserDefaults::standard()->path(), standard->path());
}
