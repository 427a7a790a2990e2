// Tapped links against the simulator: screen names resolve through the service once and then
// from the cache, a wall post whose author the cache lacks is fetched before its comments
// open, members and communities load their pages, and a telephone link asks first.
#include <gtest/gtest.h>

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "messaging/LinkScreens.h"
#include "messaging/MessagesController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SystemOpener.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

// What the engine opened, one line each.
class RecordingScreens : public LinkScreens {
public:
    std::vector<std::string> opened;
    int loading = 0;

    void showWall(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<TamorGroup>& group,
                  const std::shared_ptr<ui::View>&) override {
        opened.push_back(user ? "wall user " + user->uid.toString() + " " + user->first_name.toString()
                              : "wall group " + group->gid.toString() + " " + group->name.toString());
    }
    void showPostComments(const std::shared_ptr<TamorPost>& post, const std::shared_ptr<ui::View>&) override {
        auto author = APIStorage::sharedStorage()->getUser(post->from_id);
        opened.push_back("post " + post->id.toString() + " by " + (author ? author->first_name.toString() : "?"));
    }
    void showVideoComments(const std::shared_ptr<TamorVideo>&, const std::shared_ptr<ui::View>&) override {
        opened.push_back("video");
    }
    void showBrowser(const std::string& url, const std::shared_ptr<ui::View>&) override { opened.push_back("browser " + url); }
    void showBrowserHtml(const std::string& html, const std::string& base, const std::shared_ptr<ui::View>&) override {
        lastHtml = html;
        opened.push_back("html " + base);
    }
    std::string lastHtml;
    void showNewsSearch(const std::string& text, const std::shared_ptr<ui::View>&) override {
        opened.push_back("search " + text);
    }
    void playAudioList(const std::vector<std::shared_ptr<TamorAudio>>& list, int index) override {
        opened.push_back("play " + std::to_string(list.size()) + " at " + std::to_string(index));
    }
    void showLoading() override { ++loading; }
    void hideLoading() override { --loading; }
    void showAlert(const std::string& key) override { opened.push_back("alert " + key); }
};

class LinksSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        // Whether a member is fetched or opened at once depends on the cache: it starts empty.
        APIStorage::sharedStorage()->cleanUp();
        APIStorage::sharedStorage()->queue().drain();
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        engine = MessagesController::create();
        engine->linkHosts = {"http://tamor.example", "old.tamor.example"};
        LinkScreens::setShared(screens);
    }
    void TearDown() override {
        LinkScreens::setShared(nullptr);
        core::SystemOpener::setLauncher(nullptr);
        engine.reset();
        enginetest::forgetSession(*sim_);
    }
    // Runs the main loop until something more has opened; that line.
    std::string nextOpened() {
        const size_t before = screens->opened.size();
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return screens->opened.size() > before; }, 15));
        return screens->opened.size() > before ? screens->opened.back() : std::string();
    }
    static FastAttributedStringCustomLink link(const std::string& url) {
        FastAttributedStringCustomLink l;
        l.url = url;
        return l;
    }

    testsupport::TempDir dir;
    std::shared_ptr<MessagesController> engine;
    std::shared_ptr<RecordingScreens> screens = std::make_shared<RecordingScreens>();
};

TEST_F(LinksSim, ScreenNamesResolveOnceThenFromTheCacheAndUnknownOnesBrowse) {
    engine->processLink(link("http://tamor.example/KinoClub"));
    const std::string group = nextOpened();
    EXPECT_EQ(group.rfind("wall group ", 0), 0u) << group;
    EXPECT_EQ(screens->loading, 0);
    auto known = APIStorage::sharedStorage()->getUidForDomain("kinoclub");
    ASSERT_TRUE(known);
    EXPECT_LT(*known, 0);

    // The second time nothing is asked: the wall opens at once.
    engine->processLink(link("http://tamor.example/kinoclub"));
    EXPECT_EQ(screens->opened.back(), group);
    EXPECT_EQ(screens->opened.size(), 2u);

    engine->processLink(link("http://tamor.example/chloe.parker3"));
    EXPECT_EQ(nextOpened().rfind("wall user 3 ", 0), 0u);

    engine->processLink(link("http://tamor.example/nobody.here"));
    EXPECT_EQ(nextOpened(), "browser http://tamor.example/nobody.here");
}

TEST_F(LinksSim, AScreenNameCannotBreakOutOfItsScript) {
    for (const std::string name : {"x\"});return {\"user\": API.users.get({\"uids\":1})[0]};//", "a\\\"b", "line\nbreak"}) {
        engine->showUserOrGroupWithDomain(name);
        EXPECT_EQ(nextOpened(), "browser " + engine->openUrl) << name;
    }
}

TEST_F(LinksSim, MembersAndCommunitiesLoadTheirPagesAndBadIdsAlert) {
    engine->showUser(2);
    EXPECT_EQ(nextOpened().rfind("wall user 2 ", 0), 0u);
    auto user = APIStorage::sharedStorage()->getUser(2);
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->first_name_gen.emptyText());

    engine->showUser(0);
    EXPECT_EQ(nextOpened(), "alert UserLoadError");

    engine->processLink(link("club30001"));
    EXPECT_EQ(nextOpened().rfind("wall group 30001 ", 0), 0u);
    EXPECT_EQ(screens->loading, 0);
}

TEST_F(LinksSim, AWallPostWhoseAuthorIsNotCachedIsFetchedThenOpened) {
    auto post = TamorPost::initWithDictionary(Json{{"id", 6}, {"owner_id", 1}, {"to_id", 1}, {"from_id", 15}});
    ASSERT_FALSE(APIStorage::sharedStorage()->getUser(15));
    engine->showWallPostWithPidWithOwnerOrPostObject(post);
    const std::string opened = nextOpened();
    EXPECT_EQ(opened.rfind("post 6 by ", 0), 0u);
    EXPECT_NE(opened, "post 6 by ?");

    // Now cached: opened at once.
    engine->showWallPostWithPidWithOwnerOrPostObject(post);
    EXPECT_EQ(screens->opened.size(), 2u);
}

TEST_F(LinksSim, ATelephoneLinkAsksFirstAndDialsOnlyOnYes) {
    std::vector<std::vector<std::string>> launched;
    core::SystemOpener::setLauncher([&](const std::vector<std::string>& argv, const core::SystemOpener::Done&) {
        launched.push_back(argv);
        return true;
    });
    engine->processLink(link("tel://+15550123"));
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.empty());
    auto alert = alerts.back();
    EXPECT_EQ(alert->tag(), MessagesController::kCallPhoneAlertTag);
    EXPECT_NE(alert->message().find("+15550123"), std::string::npos);
    EXPECT_TRUE(launched.empty());

    engine->alertViewDidDismissWithButtonIndex(*alert, 0);
    EXPECT_TRUE(launched.empty());
    engine->alertViewDidDismissWithButtonIndex(*alert, 1);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "tel://+15550123"}));
    alert->dismissWithClickedButtonIndexAnimated(0, false);

    // Mail goes to the system; anything but mail, web and phone addresses is refused.
    engine->processLink(link("mailto:ann@mail.example"));
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[1][1], "mailto:ann@mail.example");
    engine->processLink(link("file:///etc/passwd@x"));
    EXPECT_EQ(launched.size(), 2u);
}

// A video opens its comments; one the service does not have tells the member so.
TEST_F(LinksSim, AVideoOpensItsCommentsAndAMissingOneAlerts) {
    engine->showVideoAccessKey("10_165001", TamorValue());
    EXPECT_EQ(nextOpened(), "video");
    engine->showVideoAccessKey("10_999999", TamorValue());
    EXPECT_EQ(nextOpened(), "alert VideoAlert");
    EXPECT_EQ(screens->loading, 0);
}

// Two taps on audio attachments: only the newest query plays, from the tapped track.
TEST_F(LinksSim, TheNewestAudioQueryPlaysFromTheTappedTrack) {
    engine->showAudioWithOwnerAndPlayNumAndArray("32_789001,12_789002", 789002, {});
    engine->showAudioWithOwnerAndPlayNumAndArray("32_789001,12_789002,9_789003", 789003, {});
    EXPECT_EQ(nextOpened(), "play 3 at 2");
    core::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_EQ(screens->opened.size(), 1u);  // the older answer was dropped
}

// A wiki page and a note open in the browser with their text, on the site's address.
TEST_F(LinksSim, AWikiPageAndANoteOpenTheirTextInTheBrowser) {
    engine->showPageWithGidAndTitle(TamorValue(), TamorValue(30007), TamorValue(std::string("Weekly menu")));
    EXPECT_EQ(nextOpened(), "html " + engine->webBaseUrl());
    EXPECT_NE(screens->lastHtml.find("Weekly menu"), std::string::npos) << screens->lastHtml;
    engine->showNoteWithOwner(TamorValue(52001), TamorValue(3));
    EXPECT_EQ(nextOpened(), "html " + engine->webBaseUrl());
    EXPECT_NE(screens->lastHtml.find("sun cream"), std::string::npos) << screens->lastHtml;
    EXPECT_EQ(screens->loading, 0);

    // A note the service does not give opens the browser without text, which then shows the
    // site's address.
    engine->showNoteWithOwner(TamorValue(1), TamorValue(3));
    EXPECT_EQ(nextOpened(), "html " + engine->webBaseUrl());
    EXPECT_EQ(screens->lastHtml, "");
    EXPECT_EQ(screens->loading, 0);
}

}  // namespace
