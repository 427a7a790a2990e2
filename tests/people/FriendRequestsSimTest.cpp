// The friend request, suggestion, birthday, follower and favourite screens and the phone-book
// import against the simulator: accepting and declining reach the service and the badge
// follows; a suggestion is asked only after the confirmation; birthdays fall in their groups;
// followers and favourites list and open pages; an address book of 200 contacts goes once.
#include <gtest/gtest.h>

#include <fstream>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/model/TamorFriendRequest.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesController.h"
#include "people/BirthdayFriendsViewController.h"
#include "people/ContactsController.h"
#include "people/ContactsView.h"
#include "people/FavoritesHostViewController.h"
#include "people/FavoritesUsersViewController.h"
#include "people/FollowersViewController.h"
#include "people/FriendRequestsView.h"
#include "people/FriendSuggestionCell.h"
#include "people/PhoneBook.h"
#include "people/SuggestFriendRequestsView.h"
#include "platform/core/AddressBook.h"
#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/ShellNeighbours.h"
#include "sim/SimState.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/views/AttachmentFakes.h"

namespace {

constexpr std::int64_t kRequestee = 1;

class FriendRequestsSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        ui::Application::sharedApplication().resetForTesting();
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        engine = std::make_shared<FakeEngine>();
        AttachmentEngine::setShared(engine);
        root = std::make_shared<ui::ViewController>();
        nav = ui::NavigationController::initWithRootViewController(root);
        window = std::make_shared<ui::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        requestsBefore = sim_->withState([](sim::SimState& s) { return s.world.requestsTo(kRequestee); });
    }
    void TearDown() override {
        // The world as it was: the same requests, no friendship or request of the tests.
        sim_->withState([this](sim::SimState& s) {
            for (auto from : requestsBefore) {
                s.world.setFriends(kRequestee, from, false);
                s.world.setRequest(from, kRequestee, true);
            }
            for (auto to : asked) s.world.setRequest(kRequestee, to, false);
            s.world.mutableCollection("imported_contacts") = sim::Json::array();
            return 0;
        });
        window.reset();
        nav.reset();
        root.reset();
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        AttachmentEngine::setShared(nullptr);
        ContactsController::sharedController()->cleanUp();
        MessagesController::sharedController()->cleanUp();
        ShellNeighbours::reset();
        core::Clock::setNow(std::nullopt);
        enginetest::forgetSession(*sim_);
        ui::Application::sharedApplication().resetForTesting();
    }

    static bool waitFor(const std::function<bool()>& done) { return core::RunLoop::main().runUntil(done, 15); }
    // Answers the one alert on screen with the button and tells its message.
    static std::string answerAlert(int button) {
        auto alerts = ui::AlertView::visibleAlerts();
        if (alerts.empty()) return "(no alert)";
        auto alert = alerts.back();
        const std::string message = alert->message();
        alert->dismissWithClickedButtonIndexAnimated(button, false);
        return message;
    }
    std::int64_t badge() {
        auto counters = MessagesController::sharedController()->counters;
        return counters ? counters->friends.toInt64() : -1;
    }

    testsupport::TempDir dir;
    std::shared_ptr<FakeEngine> engine;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
    std::vector<std::int64_t> requestsBefore;
    std::vector<std::int64_t> asked;
};

TEST_F(FriendRequestsSim, AcceptedAndDeclinedRequestsReachTheServiceAndTheBadgeFollows) {
    ASSERT_EQ(requestsBefore.size(), 3u);
    auto screen = FriendRequestsView::init();
    nav->pushViewControllerAnimated(screen, false);
    ASSERT_TRUE(waitFor([&] { return !screen->loading; }));
    ASSERT_EQ(screen->requestsArray.size(), 3u);
    auto& table = *screen->ContactsTable;
    EXPECT_EQ(table.numberOfRowsInSection(1), 4);  // the requests and the loading row
    // The request with a message and friends in common is laid out for both.
    const auto& first = screen->requestsArray[0];
    EXPECT_EQ(first->uid.toInt64(), requestsBefore[0]);
    auto requester = APIStorage::sharedStorage()->getUser(first->uid.toInt64());
    ASSERT_TRUE(requester);
    for (const auto& r : screen->requestsArray) {
        const double h = FriendRequestsView::heightForRequest(*r, core::Orientation::Portrait);
        double expected = 90;  // every demo requester has a city
        if (!r->message.emptyText()) expected += r->heightPortrait + 3;
        if (!r->mutual.empty()) expected += 54;
        EXPECT_EQ(h, expected) << r->uid.toInt64();
    }

    // Accept the first after the confirmation; decline the second at once.
    const std::int64_t accepted = screen->requestsArray[0]->uid.toInt64();
    const std::int64_t declined = screen->requestsArray[1]->uid.toInt64();
    screen->addFriendRequest(screen->requestsArray[0]);
    EXPECT_EQ(answerAlert(1), core::Strings::localized("AddFriendAlert"));
    EXPECT_EQ(answerAlert(0), core::Strings::localized("FriendAdded"));
    screen->cancelFriendRequest(screen->requestsArray[0]);
    ASSERT_EQ(screen->requestsArray.size(), 1u);
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);

    ASSERT_TRUE(waitFor([&] { return badge() == 1; })) << badge();
    sim_->withState([&](sim::SimState& s) {
        EXPECT_TRUE(s.world.areFriends(kRequestee, accepted));
        EXPECT_FALSE(s.world.hasRequest(declined, kRequestee));
        EXPECT_FALSE(s.world.areFriends(kRequestee, declined));
        return 0;
    });
    // A declined requester stays out of later pages until the list is refreshed.
    EXPECT_EQ(screen->requestsArrayDict.count(declined), 1u);
    EXPECT_EQ(screen->requestsArrayDict.count(accepted), 0u);

    // A confirmation for a request that the refresh removed sends nothing.
    screen->addFriendRequest(screen->requestsArray[0]);
    const std::int64_t last = screen->requestsArray[0]->uid.toInt64();
    screen->requestsArray.clear();
    answerAlert(1);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    sim_->withState([&](sim::SimState& s) {
        EXPECT_TRUE(s.world.hasRequest(last, kRequestee));
        return 0;
    });

    // The avatar of a friend in common and a row open pages; the entry row the suggestions.
    screen->avatarTap(7);
    EXPECT_EQ(engine->calls.back(), "user 7");
}

TEST_F(FriendRequestsSim, ASuggestionIsAskedOnlyAfterTheConfirmation) {
    auto screen = SuggestFriendRequestsView::init();
    nav->pushViewControllerAnimated(screen, false);
    ASSERT_TRUE(waitFor([&] { return !screen->loading; }));
    ASSERT_FALSE(screen->suggestionsArray.empty());
    auto person = screen->suggestionsArray[0];
    const std::int64_t uid = person->uid.toInt64();
    asked.push_back(uid);
    // The listed person is the cache's one object for that member.
    EXPECT_EQ(APIStorage::sharedStorage()->getUser(uid), person);

    screen->addFriendSuggestion(person);
    EXPECT_EQ(answerAlert(0), core::Strings::localized("SendRequestAlert"));  // "No"
    core::RunLoop::main().runUntil([] { return false; }, 0.3);
    sim_->withState([&](sim::SimState& s) {
        EXPECT_FALSE(s.world.hasRequest(kRequestee, uid));
        return 0;
    });
    screen->addFriendSuggestion(person);
    answerAlert(1);
    EXPECT_EQ(answerAlert(0), core::Strings::localized("RequestSended"));
    ASSERT_TRUE(waitFor([&] { return sim_->withState([&](sim::SimState& s) { return s.world.hasRequest(kRequestee, uid); }); }));
    EXPECT_EQ(screen->suggestionsArray[0], person);  // the row stays
    // ...without its add button, so the request cannot be sent twice.
    auto& rows = *screen->ContactsTable;
    auto row = std::dynamic_pointer_cast<FriendSuggestionCell>(rows.dataSource()->tableViewCellForRowAtIndexPath(rows, {0, 0}));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->addButton->isHidden());
    if (screen->suggestionsArray.size() > 1) {
        auto other = std::dynamic_pointer_cast<FriendSuggestionCell>(rows.dataSource()->tableViewCellForRowAtIndexPath(rows, {0, 1}));
        ASSERT_TRUE(other);
        EXPECT_FALSE(other->addButton->isHidden());
    }

    // The list ends with the count once a page brings nobody new.
    auto& table = *screen->ContactsTable;
    for (int i = 0; i < 5 && !screen->endReached; ++i) {
        table.dataSource()->tableViewCellForRowAtIndexPath(table, {1, 0});
        ASSERT_TRUE(waitFor([&] { return !screen->loading; }));
    }
    EXPECT_TRUE(screen->endReached);
}

TEST_F(FriendRequestsSim, BirthdaysOfTheLoadedFriendsFallInTheirGroups) {
    core::Calendar::setDefaultTimeZone("UTC");
    const double worldTime = sim_->withState([](sim::SimState& s) { return static_cast<double>(s.world.timeBase()); });
    core::Clock::setNow(worldTime);  // 14 November, late evening
    auto tab = ContactsView::init();
    nav->pushViewControllerAnimated(tab, false);
    ASSERT_TRUE(waitFor([&] { return !tab->view2->loadingFriends; }));
    auto screen = BirthdayFriendsViewController::init();
    nav->pushViewControllerAnimated(screen, false);
    auto uids = [](const std::vector<std::shared_ptr<TamorUser>>& group) {
        std::vector<std::int64_t> out;
        for (const auto& u : group) out.push_back(u->uid.toInt64());
        return out;
    };
    EXPECT_EQ(uids(screen->todayArray), (std::vector<std::int64_t>{14}));
    EXPECT_EQ(uids(screen->tomorrowArray), (std::vector<std::int64_t>{36}));
    EXPECT_EQ(uids(screen->afterTomorrowArray), (std::vector<std::int64_t>{25}));
    EXPECT_EQ(screen->laterArray.size(), tab->view2->friendsArray->size() - 3);
    auto& table = *screen->ContactsTable;
    ASSERT_EQ(table.numberOfSections(), 4);
    EXPECT_EQ(table.dataSource()->tableViewTitleForHeaderInSection(table, 3), core::Strings::localized("later"));
    // The later group begins with the next birthday: 16 January in the demo world.
    EXPECT_EQ(screen->laterArray.front()->bdate.toString(), "16.1.1982");
    table.tableDelegate()->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    EXPECT_EQ(engine->calls.back(), "user 14");
    core::Calendar::setDefaultTimeZone("");
}

TEST_F(FriendRequestsSim, FollowersAndFavouritesListAndOpenPages) {
    auto followers = FollowersViewController::initWithUid(kRequestee);
    nav->pushViewControllerAnimated(followers, false);
    ASSERT_TRUE(waitFor([&] { return !followers->loading; }));
    EXPECT_EQ(followers->getGroupsArray.size(), requestsBefore.size());
    EXPECT_EQ(followers->totalGroupCount, 3);
    auto& table = *followers->table;
    ASSERT_EQ(table.numberOfRowsInSection(0), 4);
    table.dataSource()->tableViewCellForRowAtIndexPath(table, {0, 3});
    EXPECT_FALSE(followers->loading);  // all listed: no further page
    table.tableDelegate()->tableViewDidSelectRowAtIndexPath(table, {0, 1});
    EXPECT_EQ(engine->calls.back(), "user " + std::to_string(followers->getGroupsArray[1]->uid.toInt64()));
    // Another member's followers are not this screen's.
    ContactsController::sharedController()->loadFollowersForUidWithOffsetAndCount(16, 0, 30);
    core::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_EQ(followers->getGroupsArray.size(), 3u);

    auto favourites = FavoritesHostViewController::init();
    nav->pushViewControllerAnimated(favourites, false);
    auto list = favourites->favorites;
    ASSERT_TRUE(waitFor([&] { return !list->loading; }));
    std::vector<std::int64_t> uids;
    for (const auto& u : list->getGroupsArray) uids.push_back(u->uid.toInt64());
    EXPECT_EQ(uids, (std::vector<std::int64_t>{16, 23, 33, 27}));
    EXPECT_TRUE(list->endReached);
    list->table->tableDelegate()->tableViewDidSelectRowAtIndexPath(*list->table, {0, 2});
    EXPECT_EQ(engine->calls.back(), "user 33");
    // Without its screen the view opens nothing.
    const auto calls = engine->calls.size();
    list->setParentViewController(nullptr);
    list->table->tableDelegate()->tableViewDidSelectRowAtIndexPath(*list->table, {0, 0});
    EXPECT_EQ(engine->calls.size(), calls);
}

TEST_F(FriendRequestsSim, AnAddressBookOf200ContactsIsImportedOnceAndNotAgainWithin182Days) {
    std::string vcards;
    for (int i = 0; i < 200; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "+7 (9%02d) 555-%02d-%02d", i % 100, i / 100, i % 100);
        vcards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Contact " + std::to_string(i) + "\r\nTEL;TYPE=CELL:" + number +
                  "\r\nTEL;TYPE=HOME:8 495 000 00 " + std::to_string(i % 10) + "\r\nEND:VCARD\r\n";
    }
    const auto path = (dir.path() / "contacts.vcf").string();
    std::ofstream(path, std::ios::binary) << vcards;
    core::UserDefaults::standard()->setString(core::AddressBook::kFileKey, path);
    core::Clock::setNow(1700000000);
    auto imported = [] {
        return sim_->withState([](sim::SimState& s) { return s.world.collection("imported_contacts"); });
    };

    PhoneBook::init();
    ASSERT_TRUE(waitFor([&] { return core::UserDefaults::standard()->doubleForKey(PhoneBook::kLastKey) != 0; }));
    auto sent = imported();
    ASSERT_EQ(sent.size(), 1u);
    const std::string text = sent[0]["contacts"].get<std::string>();
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 199);  // 200 mobile numbers, no home ones
    EXPECT_EQ(text.substr(0, 13), "+79005550000,");

    core::Clock::advance(181 * 86400);
    PhoneBook::init();
    core::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_EQ(imported().size(), 1u);
    core::Clock::advance(2 * 86400);
    PhoneBook::init();
    ASSERT_TRUE(waitFor([&] { return imported().size() == 2; }));
}

}  // namespace
