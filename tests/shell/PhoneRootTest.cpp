// The phone root: its tabs, the title slide, the badge, opening a pushed dialog, the lookups
// and the logout teardown.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "messaging/PhoneRoot.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "shell/MainViewController.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRoles.h"
#include "shell/ShellNeighbours.h"
#include "storage/APIStorage.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;
using Tab = ShellNeighbours::Tab;

std::shared_ptr<TamorMessage> dialog(std::int64_t uid, std::optional<std::int64_t> chat = std::nullopt) {
    auto d = std::make_shared<TamorMessage>();
    d->uid = uid;
    if (chat) d->chat_id = *chat;
    return d;
}

// Stand-ins for screens of later subsystems, playing the roles the root looks for.
struct ChatStub : ui::ViewController, ChatScreen {
    explicit ChatStub(std::shared_ptr<TamorMessage> d) : chat(std::move(d)) {}
    std::shared_ptr<TamorMessage> currentChat() const override { return chat; }
    std::shared_ptr<TamorMessage> chat;
};
struct WallStub : ui::ViewController, WallScreen {
    std::shared_ptr<TamorUser> ownerUser() const override { return user; }
    std::shared_ptr<TamorGroup> ownerGroup() const override { return nullptr; }
    std::shared_ptr<TamorUser> user;
};
struct DelegateStub : ui::ViewController, ScreenWithDelegate {
    std::shared_ptr<ui::ViewController> screenDelegate() const override { return delegate; }
    void clearScreenDelegate() override { delegate.reset(); }
    std::shared_ptr<ui::ViewController> delegate;
};
struct CommentsStub : ui::ViewController, CommentsScreen {
    std::shared_ptr<TamorPost> currentPost() const override { return post; }
    std::shared_ptr<TamorPhoto> currentPhoto() const override { return nullptr; }
    std::shared_ptr<TamorVideo> currentVideo() const override { return nullptr; }
    std::shared_ptr<TamorPost> post;
};
struct NewsSearchStub : ui::ViewController, NewsSearchScreen {};
struct ClosingStub : ui::ViewController, ForceClosableScreen {
    void forceClose() override { *log += "forceClose "; }
    std::shared_ptr<std::string> log;
};
// A tab whose view is a table, to see the scroll back to the top.
struct TableTab : PlaceholderTabScreen {
    using PlaceholderTabScreen::PlaceholderTabScreen;
    void loadView() override {
        auto v = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 367});
        table = std::make_shared<ui::TableView>(v->bounds());
        v->addSubview(table);
        setView(v);
    }
    std::shared_ptr<ui::TableView> table;
};

class PhoneRoot_ : public shelltest::RootTest {
protected:
    std::shared_ptr<MainViewController> showRoot() {
        auto root = MainViewController::initWithRootViewController(std::make_shared<MyUITabBarController>());
        window = std::make_shared<ui::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        return root;
    }
};

TEST_F(PhoneRoot_, StartsWithFiveTabsNewsFirstAndTheEngineRunning) {
    auto root = showRoot();
    EXPECT_EQ(MainViewController::Instance(), root);
    EXPECT_EQ(PhoneRoot::shared() != nullptr, true);
    const auto& tabs = root->tabBar()->viewControllers();
    ASSERT_EQ(tabs.size(), 5u);
    const std::vector<int> barTags = {2, 3, 4, 5, 6};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto tab = std::dynamic_pointer_cast<ContainerViewController>(tabs[i]);
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->navBar()->tag(), barTags[i]);
    }
    EXPECT_EQ(tabs[0], root->newsView());
    EXPECT_EQ(tabs[2], root->messagesView());
    EXPECT_EQ(root->tabBar()->tabBar()->items()[2]->title(), "Messages");
    EXPECT_EQ(root->tabBar()->selectedIndex(), 0);
    EXPECT_EQ(root->navigationBar()->topItem()->titleView(), root->newsView()->navBar());
    EXPECT_TRUE(root->tabBar()->tabBar()->isExclusiveTouch());

    // The engine was started: the dialogs page, the long-poll server and the counters.
    EXPECT_EQ(sentOf<execute_req>().size(), 1u);
    EXPECT_EQ(sentOf<messages_getLongPollServer_req>().size(), 1u);
    ASSERT_EQ(sentOf<getCounters_req>().size(), 1u);

    // The counters' answer becomes the dialogs tab's badge; 0 shows none.
    answer(sentOf<getCounters_req>()[0], {{"messages", 7}, {"friends", 1}});
    EXPECT_EQ(root->messagesView()->tabBarItem()->badgeValue(), "7");
    engine->counters = std::make_shared<getCounters_res>();
    engine->counters->initWithDictionary({{"response", {{"messages", 0}}}});
    core::NotificationCenter::defaultCenter().post(kCountersDidChanged);
    EXPECT_EQ(root->messagesView()->tabBarItem()->badgeValue(), "");
}

TEST_F(PhoneRoot_, TitleBarSlidesBetweenTabsAndTapsWaitForIt) {
    auto root = showRoot();
    auto bar = root->navigationBar();
    auto news = root->newsView()->navBar(), media = root->mediaView()->navBar();

    root->tabBar()->tapTabAtIndex(4);  // News (2) to Media (6): comes in from the right
    EXPECT_EQ(bar->topItem()->titleView(), media);
    EXPECT_EQ(media->frame().x(), 0);
    EXPECT_EQ(news->superview(), bar);  // the old bar slides out
    EXPECT_EQ(news->frame().x(), -100);
    root->tabBar()->tapTabAtIndex(1);  // refused while the slide runs
    EXPECT_EQ(root->tabBar()->selectedIndex(), 4);
    loop.advance(MainViewController::kTitleSlideDuration + 0.01);
    EXPECT_EQ(news->superview(), nullptr);
    EXPECT_TRUE(root->tabBar()->tabBar()->isUserInteractionEnabled());

    root->tabBar()->tapTabAtIndex(0);  // back to News: from the left, ending 5 pt short
    EXPECT_EQ(news->frame().x(), 5);
    EXPECT_EQ(news->xPos(), 0);
    EXPECT_EQ(media->frame().x(), 100);
    loop.advance(MainViewController::kTitleSlideDuration + 0.01);
    EXPECT_EQ(news->frame().x(), 0);
    EXPECT_EQ(news->alpha(), 1);
}

TEST_F(PhoneRoot_, TappingTheShownTabScrollsItsTablesToTheTop) {
    std::shared_ptr<TableTab> newsTab;
    ShellNeighbours::setTabFactory(Tab::News, [&] { return newsTab = std::make_shared<TableTab>(Tab::News); });
    auto root = showRoot();
    newsTab->table->setContentSize({320, 3000});
    newsTab->table->setContentOffset({0, 900});
    root->tabBar()->tapTabAtIndex(0);
    loop.advance(1);
    EXPECT_EQ(newsTab->table->contentOffset().y, 0);
    EXPECT_EQ(root->navigationBar()->topItem()->titleView(), newsTab->navBar());
}

struct FakePlayer : ShellNeighbours::Player {
    bool hasList() override { return list; }
    ui::ViewControllerPtr playerScreen() override { return screen; }
    bool list = true;
    ui::ViewControllerPtr screen = std::make_shared<ui::ViewController>();
};

TEST_F(PhoneRoot_, UpwardSwipeOverTheMediaTabOpensThePlayerWhenItHasAList) {
    auto player = std::make_shared<FakePlayer>();
    ShellNeighbours::setPlayer(player);
    auto root = showRoot();
    window->layoutIfNeeded();
    auto swipeUpAt = [&](double x) {
        window->touchDown(0, {x, 470});
        window->touchMove(0, {x, 440});
        window->touchMove(0, {x, 400});
        window->touchUp(0, {x, 400});
        loop.advance(1);
    };
    swipeUpAt(100);  // over the first four fifths: nothing
    player->list = false;
    swipeUpAt(300);  // no play list: nothing
    EXPECT_EQ(root->viewControllers().size(), 1u);
    player->list = true;
    swipeUpAt(300);
    EXPECT_EQ(root->topViewController(), player->screen);
}

TEST_F(PhoneRoot_, LaunchPushOpensItsDialogOnceThroughTheEngine) {
    auto root = MainViewController::initWithRootViewController(std::make_shared<MyUITabBarController>());
    root->setOpenChat(2000000005);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();  // the root appears
    EXPECT_EQ(root->openChat(), 0);
    auto scripts = sentOf<execute_req>();
    ASSERT_EQ(scripts.size(), 2u);  // the dialogs page, then the pushed conversation
    answer(scripts[1], {{"messages", Json::array({1, {{"mid", 50}, {"uid", 9}, {"chat_id", 5}, {"date", 1700000000},
                                                      {"body", "hi"}, {"title", "Team"}}})}});
    loop.advance(1);
    ASSERT_EQ(root->viewControllers().size(), 2u);
    auto chat = std::dynamic_pointer_cast<ChatScreen>(root->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->currentChat()->chat_id.toInt64(), 5);
    EXPECT_EQ(ChatScreens::shared()->topChatOfTabNavigation(), chat->currentChat());
    EXPECT_FALSE(ChatScreens::shared()->dialogsTabIsOnTop());

    // Shown again (after a full-screen screen went away): nothing opens twice.
    root->viewWillAppear(false);
    EXPECT_EQ(sentOf<execute_req>().size(), 2u);

    // The same chat asked again is taken out of the stack and pushed as the newest screen.
    ChatScreens::shared()->showChatForDialog(dialog(9, 5));
    loop.advance(1);
    ASSERT_EQ(root->viewControllers().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<ChatScreen>(root->topViewController()), chat);
}

TEST_F(PhoneRoot_, LookupsMatchTheirOwnKindOfScreenOnly) {
    auto root = showRoot();
    auto privateChat = std::make_shared<ChatStub>(dialog(7));
    auto groupChat = std::make_shared<ChatStub>(dialog(7, 3));
    auto user = TamorUser::initWithDictionary({{"uid", 7}});
    auto wall = std::make_shared<WallStub>();
    wall->user = user;
    auto pointing = std::make_shared<DelegateStub>();
    pointing->delegate = wall;
    auto post = std::make_shared<TamorPost>();
    post->id = 10;
    post->from_id = 7;
    auto comments = std::make_shared<CommentsStub>();
    comments->post = post;
    auto search = std::make_shared<NewsSearchStub>();
    root->setViewControllersAnimated({root->tabBar(), privateChat, groupChat, wall, pointing, comments, search}, false);

    bool taken = false;
    EXPECT_EQ(MainViewController::getNewsSearchViewController(taken), search);  // on top: left there
    EXPECT_FALSE(taken);
    EXPECT_EQ(root->viewControllers().size(), 7u);

    // A member id never finds a chat, a chat id never a private dialog.
    EXPECT_EQ(MainViewController::getChatViewControllerForUserOrGroup(7, {}), privateChat);
    EXPECT_EQ(MainViewController::getChatViewControllerForUserOrGroup(7, {}), nullptr);
    EXPECT_EQ(MainViewController::getChatViewControllerForUserOrGroup(7, 4), nullptr);
    EXPECT_EQ(MainViewController::getChatViewControllerForUserOrGroup({}, 3), groupChat);

    // The wall by identity; screens pointing at it lose their delegate.
    EXPECT_EQ(MainViewController::getWallViewControllerForUserOrGroup(TamorUser::initWithDictionary({{"uid", 7}}), nullptr),
              nullptr);
    EXPECT_EQ(MainViewController::getWallViewControllerForUserOrGroup(user, nullptr), wall);
    EXPECT_EQ(pointing->delegate, nullptr);

    auto samePost = std::make_shared<TamorPost>();
    samePost->id = 10;
    samePost->from_id = 8;
    EXPECT_EQ(MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(samePost, nullptr, nullptr), nullptr);
    samePost->from_id = 7;
    EXPECT_EQ(MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(samePost, nullptr, nullptr), comments);

    root->pushViewControllerAnimated(std::make_shared<ui::ViewController>(), false);
    EXPECT_EQ(MainViewController::getNewsSearchViewController(taken), search);
    EXPECT_TRUE(taken);
    EXPECT_EQ(root->viewControllers().size(), 3u);  // the tabs, the pointing screen and the new one
}

TEST_F(PhoneRoot_, CleanInstanceClosesScreensAndEmptiesTheStoresInOrder) {
    auto log = std::make_shared<std::string>();
    ShellNeighbours::setCleanUp(ShellNeighbours::Store::Contacts, [log] { *log += "contacts "; });
    ShellNeighbours::setCleanUp(ShellNeighbours::Store::Media, [log] { *log += "media "; });
    ShellNeighbours::setCleanUp(ShellNeighbours::Store::Groups, [log] { *log += "groups "; });
    auto root = showRoot();
    auto closing = std::make_shared<ClosingStub>();
    closing->log = log;
    root->pushViewControllerAnimated(closing, false);
    engine->dialogsArray.push_back(dialog(3));
    APIStorage::sharedStorage()->addUser(TamorUser::initWithDictionary({{"uid", 3}}));

    MainViewController::CleanInstance();
    EXPECT_EQ(*log, "forceClose contacts media groups ");
    EXPECT_EQ(MainViewController::Instance(), nullptr);
    EXPECT_EQ(PhoneRoot::shared(), nullptr);
    EXPECT_EQ(ChatScreens::shared(), nullptr);
    EXPECT_TRUE(engine->dialogsArray.empty());
    EXPECT_EQ(APIStorage::sharedStorage()->getUser(3), nullptr);
    EXPECT_EQ(root->tabBar(), nullptr);
}

TEST_F(PhoneRoot_, SnapshotShowsTheTabsUnderTheHeaderInBothOrientations) {
    auto root = showRoot();
    answer(sentOf<getCounters_req>()[0], {{"messages", 3}, {"friends", 0}});
    loop.advance(1);
    testsupport::expectMatchesReference(ui::snapshotImage(*window, 1), "tests/shell/data/phone-root-portrait.png");
    ui::Application::sharedApplication().rotateToOrientation(core::Orientation::LandscapeLeft);
    loop.advance(1);
    EXPECT_EQ(root->customNavigationBar()->customBackgroundImage().surface(),
              gfx::Image::named("JeansHeader_Black_Land").surface());
    testsupport::expectMatchesReference(ui::snapshotImage(*window, 1), "tests/shell/data/phone-root-landscape.png");
}

}  // namespace
