// The engine's one-second timer (statistics with the service notice, the online report, typing
// marks that expire), the notice alert and its answer, the typing report, the close hook for
// the movie player, and the counters refresh with its badge.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/InternalMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesNotifications.h"
#include "messaging/PhoneRoot.h"
#include "platform/core/Md5.h"
#include "platform/core/Reachability.h"
#include "platform/core/Strings.h"
#include "platform/core/SystemOpener.h"
#include "platform/ui/AlertView.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineTestSupport.h"

namespace {

using core::Json;

class Housekeeping : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto api = TamorAPIController::Instance();
        savedConfig = api->config();
        TamorServiceConfig config = savedConfig;
        config.api_http = "http://127.0.0.1:9099/";
        api->configure(config);
        // The web site is not the API's host.
        engine->linkHosts.webHost = "http://127.0.0.1:8088";
        engine->setStatisticsPageLoader([this](const std::string& url) { pageLoads.push_back(url); });
    }
    void TearDown() override {
        core::SystemOpener::setLauncher({});
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        ui::Application::sharedApplication().resetForTesting();
        core::Reachability::setStatus(core::NetworkStatus::ReachableViaWiFi);
        auto api = TamorAPIController::Instance();
        api->setSession("", "", 0);
        api->configure(savedConfig);
        APIStorage::sharedStorage()->cleanUp();
        APIStorage::sharedStorage()->queue().drain();
        EngineTest::TearDown();
    }
    static void signIn() { TamorAPIController::Instance()->setSession("token", "secret", 7); }

    template <class R>
    std::vector<std::shared_ptr<R>> sentOf() const {
        std::vector<std::shared_ptr<R>> found;
        for (const auto& r : sent)
            if (auto typed = std::dynamic_pointer_cast<R>(r)) found.push_back(typed);
        return found;
    }
    // The statistics request of the last tick answers with one notice.
    void answerNotice(const Json& notice) {
        auto requests = sentOf<internal_getNotifications_req>();
        ASSERT_FALSE(requests.empty());
        answer(requests.back(), Json::array({notice}));
    }

    TamorServiceConfig savedConfig;
    std::vector<std::string> pageLoads;
};

std::shared_ptr<PrintingUser> typing(std::int64_t uid, double lastTime, std::optional<std::int64_t> chatId = {}) {
    auto record = std::make_shared<PrintingUser>();
    record->u = std::make_shared<TamorUser>();
    record->u->uid = uid;
    record->lastTime = lastTime;
    record->chatId = chatId;
    return record;
}

TEST_F(Housekeeping, TypingMarksExpireAfterFiveSeconds) {
    core::Clock::setNow(1000);
    engine->printingUsers["7"] = {typing(7, 994.9)};
    engine->printingUsers["8"] = {typing(8, 995.1)};
    engine->printingUsers["-3"] = {typing(4, 994.0, 3), typing(5, 994.5, 3), typing(6, 999, 3)};
    engine->printingUsers["-9"] = {typing(4, 990, 9), typing(5, 991, 9)};
    engine->updatePrintingUsers();
    EXPECT_FALSE(engine->printingUsers.count("7"));
    EXPECT_EQ(engine->printingUsers.at("8").size(), 1u);
    ASSERT_EQ(engine->printingUsers.at("-3").size(), 1u);
    EXPECT_EQ(engine->printingUsers.at("-3")[0]->u->uid.toInt(), 6);
    EXPECT_FALSE(engine->printingUsers.count("-9"));
    // One post per dialog, however many of its marks went.
    auto keys = posted(kUserPrintUpdate);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<Json>{-9, -3, 7}));
}

TEST_F(Housekeeping, CountersRefreshSetsTheBadgeAndAFailureKeepsIt) {
    engine->updateUnreadMessages();
    ASSERT_EQ(sent.size(), 1u);
    auto request = std::dynamic_pointer_cast<getCounters_req>(sent[0]);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->format.asString(), "JSON");
    EXPECT_EQ(request->v.asString(), "2.0");
    answer(request, {{"messages", 3}, {"friends", 1}});
    ASSERT_TRUE(engine->counters);
    EXPECT_EQ(engine->counters->friends.toInt(), 1);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 4);
    EXPECT_EQ(posted(kCountersDidChanged).size(), 1u);

    engine->updateUnreadMessages();
    fail(sent.at(1));
    EXPECT_EQ(engine->counters->friends.toInt(), 1);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 4);
    EXPECT_EQ(posted(kCountersDidChanged).size(), 1u);
}

TEST_F(Housekeeping, StatisticsGoAtTheFirstSignedInTickThenTwiceADay) {
    core::Clock::setNow(100000);
    engine->updatePrintingUsers();
    EXPECT_TRUE(sentOf<internal_getNotifications_req>().empty());  // nobody signed in

    signIn();
    engine->updatePrintingUsers();
    auto requests = sentOf<internal_getNotifications_req>();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->device.asString(), core::Device::profile()->model);
    EXPECT_EQ(requests[0]->os.asString(), core::Device::profile()->systemVersion);
    EXPECT_FALSE(requests[0]->app_version.asString().empty());
    EXPECT_FALSE(requests[0]->locale.asString().empty());
    EXPECT_EQ(pageLoads, (std::vector<std::string>{"http://127.0.0.1:8088/counters.php"}));
    // Saved at once, so a restart within the interval stays quiet.
    EXPECT_EQ(core::UserDefaults::open((dir.path() / "settings.json").string())->doubleForKey("lastStatTime"), 100000);
    auto restarted = MessagesController::create();
    EXPECT_EQ(restarted->lastStatTime, 100000);

    // Unanswered, and still not again until twelve hours have passed since the attempt.
    core::Clock::setNow(100000 + MessagesController::kStatisticsInterval - 1);
    engine->updatePrintingUsers();
    EXPECT_EQ(sentOf<internal_getNotifications_req>().size(), 1u);
    core::Clock::setNow(100000 + MessagesController::kStatisticsInterval);
    engine->updatePrintingUsers();
    EXPECT_EQ(sentOf<internal_getNotifications_req>().size(), 2u);
    EXPECT_EQ(pageLoads.size(), 2u);
    EXPECT_EQ(pageLoads.back(), "http://127.0.0.1:8088/counters.php");

    // A site named over https is still asked for the page over plain http.
    engine->linkHosts.webHost = "https://www.site.example";
    core::Clock::setNow(100000 + 2 * MessagesController::kStatisticsInterval);
    engine->updatePrintingUsers();
    EXPECT_EQ(pageLoads.back(), "http://www.site.example/counters.php");
}

TEST_F(Housekeeping, ANoticeIsShownWhileItsCountIsAtMostOne) {
    const Json notice = {{"link", "http://news.example/x"}, {"message", "New version"}};
    const std::string key = MessagesController::noticeKey("http://news.example/x", "New version");
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key, core::md5Hex("http://news.example/x_New version"));
    struct Case {
        std::optional<std::int64_t> count;
        bool shown;
    } cases[] = {{std::nullopt, true}, {0, true}, {1, true}, {2, false}, {MessagesController::kNoticeFollowed, false}};
    signIn();
    auto defaults = core::UserDefaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count ? *c.count : -1);
        c.count ? defaults->setInteger(key, *c.count) : defaults->removeObjectForKey(key);
        engine->lastStatTime = 0;
        engine->updatePrintingUsers();
        answerNotice(notice);
        ASSERT_TRUE(engine->notificationResult);
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(defaults->integerForKey(key), c.shown ? c.count.value_or(0) + 1 : *c.count);
        if (!c.shown) continue;
        EXPECT_EQ(alerts[0]->tag(), MessagesController::kNoticeAlertTag);
        EXPECT_EQ(alerts[0]->title(), "");
        EXPECT_EQ(alerts[0]->message(), "New version");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "Close");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "Go");
        alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
    }
    // "Close" opened nothing.
    EXPECT_TRUE(ui::Application::sharedApplication().openedURLs().empty());

    // Without a link (or a message) the notice is kept and not shown.
    engine->lastStatTime = 0;
    engine->updatePrintingUsers();
    answerNotice({{"message", "Only text"}});
    EXPECT_EQ(engine->notificationResult->message.toString(), "Only text");
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

TEST_F(Housekeeping, FollowingTheNoticeOpensItsLinkAndRetiresIt) {
    const Json notice = {{"link", "http://news.example/y"}, {"message", "Try it"}};
    const std::string key = MessagesController::noticeKey("http://news.example/y", "Try it");
    std::vector<std::string> handed;
    core::SystemOpener::setLauncher([&](const std::vector<std::string>& argv, core::SystemOpener::Done done) {
        handed.push_back(argv.back());
        if (done) done(true);
        return true;
    });
    signIn();
    engine->updatePrintingUsers();
    answerNotice(notice);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    ui::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndexAnimated(1, false);
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(), (std::vector<std::string>{"http://news.example/y"}));
    EXPECT_EQ(core::UserDefaults::standard()->integerForKey(key), MessagesController::kNoticeFollowed);
    EXPECT_EQ(handed, (std::vector<std::string>{"http://news.example/y"}));

    // Another alert's answer is not the notice's.
    auto other = std::make_shared<ui::AlertView>("", "", std::weak_ptr<ui::AlertViewDelegate>(), "Cancel",
                                                 std::vector<std::string>{"OK"});
    other->setTag(5);
    engine->alertViewDidDismissWithButtonIndex(*other, 1);
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs().size(), 1u);
}

// "Go" that opens nothing says why, and the notice stays to come again.
TEST_F(Housekeeping, ANoticeTheDesktopCannotOpenSaysWhyAndIsNotRetired) {
    struct Case {
        const char* link;
        bool launcher;
        bool handlerSucceeds;
        const char* why;
    } cases[] = {
        {"http://news.example/z", false, false, "OpenNoOpener"},
        {"http://news.example/z", true, false, "OpenFailed"},
        {"ftp://news.example/z", true, true, "OpenRefused"},
    };
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        core::SystemOpener::setLauncher({});
        if (c.launcher)
            core::SystemOpener::setLauncher([&](const std::vector<std::string>&, core::SystemOpener::Done done) {
                if (done) done(c.handlerSucceeds);
                return true;
            });
        const std::string key = MessagesController::noticeKey(c.link, "Read this");
        core::UserDefaults::standard()->removeObjectForKey(key);
        engine->lastStatTime = 0;
        engine->updatePrintingUsers();
        answerNotice({{"link", c.link}, {"message", "Read this"}});
        ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
        ui::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndexAnimated(1, false);
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u) << "nothing said why the notice did not open";
        std::string expected = core::Strings::localized(c.why);
        expected.replace(expected.find("%@"), 2, c.link);
        EXPECT_EQ(alerts[0]->message(), expected);
        alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
        EXPECT_EQ(core::UserDefaults::standard()->integerForKey(key), 1) << "a notice that did not open was retired";
    }
}

TEST_F(Housekeeping, TheOnlineReportWaitsForTheNetworkThenComesEveryTenMinutes) {
    core::Clock::setNow(50000);
    signIn();
    core::Reachability::setStatus(core::NetworkStatus::NotReachable);
    engine->updatePrintingUsers();
    EXPECT_TRUE(sentOf<account_setOnline_req>().empty());
    EXPECT_EQ(engine->lastOnlineTime, 0);
    EXPECT_TRUE(posted(kUserBecomeOnline).empty());

    auto me = std::make_shared<TamorUser>();
    me->uid = 7;
    me->online = 0;
    APIStorage::sharedStorage()->addUser(me);
    core::Reachability::setStatus(core::NetworkStatus::ReachableViaWWAN);
    engine->updatePrintingUsers();
    EXPECT_EQ(sentOf<account_setOnline_req>().size(), 1u);
    EXPECT_EQ(engine->lastOnlineTime, 50000);
    EXPECT_EQ(posted(kUserBecomeOnline), (std::vector<Json>{7}));
    EXPECT_EQ(APIStorage::sharedStorage()->getUser(7)->online.toInt(), 1);

    core::Clock::setNow(50000 + MessagesController::kOnlineInterval - 1);
    engine->updatePrintingUsers();
    EXPECT_EQ(sentOf<account_setOnline_req>().size(), 1u);
    core::Clock::setNow(50000 + MessagesController::kOnlineInterval);
    engine->updatePrintingUsers();
    EXPECT_EQ(sentOf<account_setOnline_req>().size(), 2u);
}

struct RecordingPhoneRoot : PhoneRoot {
    std::vector<bool> appeared;
    void topViewControllerWillAppear(bool animated) override { appeared.push_back(animated); }
};

TEST_F(Housekeeping, TypingReportsAndThePlayerClosing) {
    engine->setActivityInChatToUser(3, std::nullopt);
    engine->setActivityInChatToUser(std::nullopt, 9);
    auto typing = sentOf<messages_setActivity_req>();
    ASSERT_EQ(typing.size(), 2u);
    EXPECT_EQ(typing[0]->serialize(), (Json{{"chat_id", 3}, {"type", "typing"}}));
    EXPECT_EQ(typing[1]->serialize(), (Json{{"uid", 9}, {"type", "typing"}}));

    engine->controllerWillClose();  // no phone root: nothing to tell
    auto root = std::make_shared<RecordingPhoneRoot>();
    PhoneRoot::setShared(root);
    engine->controllerWillClose();
    PhoneRoot::setShared(nullptr);
    EXPECT_EQ(root->appeared, (std::vector<bool>{false}));
}

}  // namespace
