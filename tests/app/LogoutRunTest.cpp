// The program's composition, run in this process as `tamor` runs it, against its own
// simulator: at logout, whichever way it comes, every store, list, timer and the player of the
// session go, and the next member sees only their own data.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorUser.h"
#include "app/FriendsOnStart.h"
#include "app/GroupsNewsOnStart.h"
#include "app/Options.h"
#include "app/OverlayServices.h"
#include "app/PlayAudioOnStart.h"
#include "app/RootStart.h"
#include "app/Seams.h"
#include "app/ServiceSetup.h"
#include "app/SessionStart.h"
#include "audio/AudioPlayerController.h"
#include "messaging/MessagesController.h"
#include "news/NewsViewController.h"
#include "people/ContactsController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Seam.h"
#include "shell/LoginAction.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"
#include "tests/app/ProgramSuite.h"
#include "walls/GroupsController.h"

namespace {

constexpr std::int64_t kDemo = 1;
constexpr std::int64_t kOther = 20;
constexpr std::int64_t kDemoTrack = 789103;

using programtest::waitFor;

class LogoutRun : public programtest::ProgramSuite {
protected:
    // Signs the demo member in as the program does at start and runs its start-up loads.
    void startAsDemoMember() {
        signInAndLaunch();
        if (HasFatalFailure()) return;
        app::loadFriendsOnStart();
        app::loadGroupsAndNewsOnStart();
    }

    // What a session leaves behind as a member uses it: dialogs, a people and a group search,
    // the news feed and a track playing.
    void useTheSession() {
        auto messages = MessagesController::sharedController();
        auto contacts = ContactsController::sharedController();
        auto groups = GroupsController::sharedController();
        contacts->searchUsersWithOffsetAndCount("o", 0, 20);
        groups->searchGroupsWithOffsetAndCount("club", 0, 20);
        app::playAudioOnStart(kDemoTrack);
        auto player = AudioPlayerController::sharedController();
        EXPECT_TRUE(waitFor([&] { return !messages->dialogsArray.empty(); })) << "dialogs";
        EXPECT_TRUE(waitFor([&] { return !contacts->searchUsersArray.empty(); })) << "people search";
        EXPECT_TRUE(waitFor([&] { return !groups->searchGroupsArray.empty(); })) << "group search";
        EXPECT_TRUE(waitFor([&] { return app::newsLists() && !app::newsLists()->newsfeeds.empty(); })) << "news";
        ASSERT_TRUE(waitFor([&] { return player->isPlaying(); })) << "player";
        ASSERT_FALSE(contacts->searchUsersArray.empty());
        contacts->currentUserFriends = std::make_shared<ContactsController::Users>(contacts->searchUsersArray);
        ASSERT_TRUE(APIStorage::sharedStorage()->getUser(contacts->searchUsersArray.front()->uid.toInt64()));
    }

    void expectEverythingEmpty(const std::string& how) {
        SCOPED_TRACE(how);
        EXPECT_FALSE(TamorAPIController::Instance()->isSignedIn());
        EXPECT_FALSE(LoginAction::restoreSession());
        EXPECT_EQ(MainViewController::Instance(), nullptr);
        EXPECT_TRUE(MessagesController::sharedController()->dialogsArray.empty());
        auto contacts = ContactsController::sharedController();
        EXPECT_TRUE(contacts->searchUsersArray.empty());
        EXPECT_EQ(contacts->currentUserFriends, nullptr);
        EXPECT_TRUE(GroupsController::sharedController()->searchGroupsArray.empty());
        for (auto uid : searchedUids_) EXPECT_EQ(APIStorage::sharedStorage()->getUser(uid), nullptr) << uid;
        // The news lists and their refresh timer are gone with the session.
        EXPECT_EQ(app::newsLists(), nullptr);
        EXPECT_TRUE(newsLists_.expired());
        auto player = AudioPlayerController::sharedController();
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(player->player(), nullptr);
    }

    void rememberSession() {
        for (const auto& user : ContactsController::sharedController()->searchUsersArray)
            searchedUids_.insert(user->uid.toInt64());
        newsLists_ = app::newsLists();
    }

    std::set<std::int64_t> searchedUids_;
    std::weak_ptr<NewsViewController> newsLists_;
};

TEST_F(LogoutRun, TheServiceRefusingTheSessionEmptiesEverythingAndTheNextMemberSeesOnlyTheirs) {
    ASSERT_NO_FATAL_FAILURE(startAsDemoMember());
    ASSERT_NO_FATAL_FAILURE(useTheSession());
    rememberSession();

    // The service no longer knows the session: the next call is refused and logs out.
    service_->embedded->control("revoke", {{"user_id", kDemo}});
    ContactsController::sharedController()->loadUser(kDemo);
    ASSERT_TRUE(waitFor([] { return !TamorAPIController::Instance()->isSignedIn(); }));
    core::RunLoop::main().runUntil([] { return false; }, 0.2);  // the teardown's posted work
    expectEverythingEmpty("refused session");

    // Another member signs in and sees their own dialogs only.
    const auto theirs = service_->embedded->control(
        "call", {{"as", kOther}, {"method", "messages.getDialogs"}, {"params", {{"count", 1}}}});
    bool signedIn = false;
    LoginAction::signIn("zoe_hayes20@tamor.example", "pass-20", [&](const LoginAction::Result& r) { signedIn = r.success; });
    ASSERT_TRUE(waitFor([&] { return signedIn; }));
    app::launchShell();
    auto messages = MessagesController::sharedController();
    ASSERT_TRUE(waitFor([&] { return messages->dialogsCount.has_value() && !messages->dialogsArray.empty(); }));
    EXPECT_EQ(TamorAPIController::Instance()->user_id, kOther);
    EXPECT_EQ(*messages->dialogsCount, core::jsonToInt64(theirs["response"][0])) << theirs.dump();
    EXPECT_TRUE(ContactsController::sharedController()->searchUsersArray.empty());
    EXPECT_TRUE(GroupsController::sharedController()->searchGroupsArray.empty());
    TamorAPIController::Instance()->logout();
}

TEST_F(LogoutRun, TheMembersOwnLogoutEmptiesEverything) {
    ASSERT_NO_FATAL_FAILURE(startAsDemoMember());
    ASSERT_NO_FATAL_FAILURE(useTheSession());
    rememberSession();
    TamorAPIController::Instance()->logout();
    core::RunLoop::main().runUntil([] { return false; }, 0.2);
    expectEverythingEmpty("own logout");
}

// Every seam linked into the program is installed by the start-up; the check sees seams of
// every kind (declared in a source file, in a header, in the platform).
TEST_F(LogoutRun, NoSeamIsEmpty) {
    const auto names = core::Seam::names();
    for (const char* seam : {"CallScreens", "ImageViewer.Forwarder", "ImageViewer.LinkCopier", "AttachmentEngine",
                             "SystemOpener", "TamorAPIServices"})
        EXPECT_NE(std::find(names.begin(), names.end(), seam), names.end()) << seam;
    for (const auto& name : app::emptySeams()) ADD_FAILURE() << "seam empty: " << name;
}

}  // namespace
