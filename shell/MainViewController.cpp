#include "shell/MainViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "SDK/model/TamorVideo.h"
#include "SDK/util/CountString.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "messaging/PhoneRoot.h"
#include "platform/core/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "shell/ScreenRoles.h"
#include "shell/ShellNeighbours.h"
#include "shell/PanestackViewController.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"

namespace {

// Posted by the people data controller when a member's profile has loaded (object: the user).
constexpr const char* kUserDidLoaded = "userDidLoaded";

std::shared_ptr<MainViewController>& registered() {
    static std::shared_ptr<MainViewController> instance;
    return instance;
}

// What the messaging engine asks of the phone root, answered while a root is registered.
class PhoneRootHooks : public PhoneRoot, public ChatScreens {
public:
    void topViewControllerWillAppear(bool animated) override {
        if (auto root = MainViewController::Instance()) root->topViewControllerWillAppear(animated);
    }
    std::shared_ptr<TamorMessage> openChat() override { return topChatOfTabNavigation(); }
    std::shared_ptr<TamorMessage> topChatOfTabNavigation() override {
        auto root = MainViewController::Instance();
        auto chat = root ? std::dynamic_pointer_cast<ChatScreen>(root->topViewController()) : nullptr;
        return chat ? chat->currentChat() : nullptr;
    }
    bool dialogsTabIsOnTop() override {
        auto root = MainViewController::Instance();
        return root && root->topViewController() == root->tabBar() && root->messagesView() &&
               root->tabBar()->selectedViewController() == root->messagesView();
    }
    void showChatForDialog(const std::shared_ptr<TamorMessage>& dialog) override {
        auto root = MainViewController::Instance();
        if (!root || !dialog) return;
        auto screen = MainViewController::getChatViewControllerForUserOrGroup(dialog->uid, dialog->chat_id);
        if (!screen) screen = ShellNeighbours::makeChatScreen(dialog);
        root->pushViewControllerAnimated(screen, true);
    }
};

std::shared_ptr<PhoneRootHooks>& hooks() {
    static auto instance = std::make_shared<PhoneRootHooks>();
    return instance;
}

// --- Lookups

std::shared_ptr<PanestackViewController> tabletPanes() {
    auto root = iPadMainViewController::Instance();
    return root ? root->panestackViewController() : nullptr;
}

// The open screens to search: the phone root's stack, or the tablet's panes, or none.
std::vector<ui::ViewControllerPtr> openScreens() {
    if (auto root = MainViewController::Instance()) return root->viewControllers();
    if (auto panes = tabletPanes()) return panes->viewControllersStack();
    return {};
}

// Takes the screen at index out of the root's stack (without animation) or out of the panes
// (without closing it: its caller opens it again).
ui::ViewControllerPtr takeOut(std::vector<ui::ViewControllerPtr>& screens, std::size_t index) {
    auto found = screens[index];
    screens.erase(screens.begin() + static_cast<std::ptrdiff_t>(index));
    if (auto root = MainViewController::Instance())
        root->setViewControllersAnimated(screens, false);
    else if (auto panes = tabletPanes())
        panes->takeOutPaneAtIndex(index);
    return found;
}

template <class Role, class Match>
ui::ViewControllerPtr lookUp(Match match) {
    auto screens = openScreens();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        auto role = std::dynamic_pointer_cast<Role>(screens[i]);
        if (role && match(*role)) return takeOut(screens, i);
    }
    return nullptr;
}

bool sameInt(const TamorValue& a, const TamorValue& b) { return !a.empty() && !b.empty() && a.toInt64() == b.toInt64(); }

const char* barImageName(ui::BarStyle style, core::Orientation orientation) {
    const bool landscape = core::isLandscape(orientation);
    if (style == ui::BarStyle::BlackTranslucent) return landscape ? "Header_Trans_Land" : "Header_Trans";
    if (!landscape) return "JeansHeader_Black";
    return ui::Screen::mainScreen().bounds().height() == 480 ? "JeansHeader_Black_Land" : "JeansHeader_Black_Land-568h";
}

}  // namespace

// --- Class methods

std::shared_ptr<MainViewController> MainViewController::initWithRootViewController(
    std::shared_ptr<MyUITabBarController> tabBar) {
    auto root = create<MainViewController>();
    root->start(std::move(tabBar));
    return root;
}

std::shared_ptr<MainViewController> MainViewController::Instance() { return registered(); }

void MainViewController::CleanInstance() {
    auto root = std::move(registered());
    if (PhoneRoot::shared() == hooks()) PhoneRoot::setShared(nullptr);
    if (ChatScreens::shared() == hooks()) ChatScreens::setShared(nullptr);
    if (root) root->teardown();
}

ui::ViewControllerPtr MainViewController::getChatViewControllerForUserOrGroup(const TamorValue& uid,
                                                                              const TamorValue& chatId) {
    return lookUp<ChatScreen>([&](const ChatScreen& screen) {
        auto chat = screen.currentChat();
        if (!chat) return false;
        if (!chatId.empty()) return sameInt(chat->chat_id, chatId);
        return chat->chat_id.empty() && sameInt(chat->uid, uid);
    });
}

ui::ViewControllerPtr MainViewController::getWallViewControllerForUserOrGroup(const std::shared_ptr<TamorUser>& user,
                                                                              const std::shared_ptr<TamorGroup>& group) {
    auto found = lookUp<WallScreen>([&](const WallScreen& screen) {
        return (user && screen.ownerUser() == user) || (group && screen.ownerGroup() == group);
    });
    if (found)
        for (const auto& screen : openScreens())
            if (auto holder = std::dynamic_pointer_cast<ScreenWithDelegate>(screen);
                holder && holder->screenDelegate() == found)
                holder->clearScreenDelegate();
    return found;
}

ui::ViewControllerPtr MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(
    const std::shared_ptr<TamorPost>& post, const std::shared_ptr<TamorPhoto>& photo,
    const std::shared_ptr<TamorVideo>& video) {
    return lookUp<CommentsScreen>([&](const CommentsScreen& screen) {
        if (post && screen.currentPost()) {
            auto shown = screen.currentPost();
            return sameInt(shown->id, post->id) && sameInt(shown->from_id, post->from_id);
        }
        if (photo && screen.currentPhoto()) {
            auto shown = screen.currentPhoto();
            return sameInt(shown->owner_id, photo->owner_id) && sameInt(shown->pid, photo->pid);
        }
        if (video && screen.currentVideo()) {
            auto shown = screen.currentVideo();
            return sameInt(shown->owner_id, video->owner_id) && sameInt(shown->vid, video->vid);
        }
        return false;
    });
}

ui::ViewControllerPtr MainViewController::getTopicCommentsViewControllerForTopicAndGroup(
    const std::shared_ptr<TamorTopic>& topic, const TamorValue& gid) {
    if (!topic) return nullptr;
    return lookUp<TopicCommentsScreen>([&](const TopicCommentsScreen& screen) {
        auto shown = screen.currentTopic();
        return shown && sameInt(screen.currentGid(), gid) && sameInt(shown->tid, topic->tid);
    });
}

ui::ViewControllerPtr MainViewController::getNewsSearchViewController(bool& taken) {
    auto screens = openScreens();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (!std::dynamic_pointer_cast<NewsSearchScreen>(screens[i])) continue;
        if (i + 1 == screens.size()) return screens[i];  // already on top: left in place
        taken = true;
        return takeOut(screens, i);
    }
    return nullptr;
}

std::string MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(
    const TamorValue& count, std::string_view noString, std::string_view oneString, std::string_view twoString,
    std::string_view threeString) {
    return CountString::getCountStringForNumber(count, noString, oneString, twoString, threeString);
}

std::string MainViewController::getCountStringForNumberNoFormatOneStringTwoStringThreeString(
    int count, std::string_view oneString, std::string_view twoString, std::string_view threeString) {
    return CountString::getCountStringForNumberNoFormat(count, oneString, twoString, threeString);
}

std::string MainViewController::defaultDocumentsPath() { return core::Paths::documents(); }

std::string MainViewController::defaultCachePath() { return core::Paths::caches(); }

// --- Start and teardown

MainViewController::MainViewController() = default;

// The teardown runs from CleanInstance, not here: a root dropped some other way (or at exit)
// leaves the process-wide stores alone.
MainViewController::~MainViewController() { core::NotificationCenter::defaultCenter().removeObserver(this); }

void MainViewController::start(std::shared_ptr<MyUITabBarController> tabBar) {
    ui::NavigationController::setViewControllersAnimated({tabBar}, false);
    registered() = std::static_pointer_cast<MainViewController>(self());
    PhoneRoot::setShared(hooks());
    ChatScreens::setShared(hooks());

    std::weak_ptr<MainViewController> weak = registered();
    core::NotificationCenter::defaultCenter().addObserver(this, kUserDidLoaded, [weak](const core::Notification& n) {
        if (auto root = weak.lock()) root->mySelfDidLoaded(n);
    });
    TamorAPIController::Instance()->registerPush();

    messagesView_ = ShellNeighbours::makeTab(ShellNeighbours::Tab::Messages);
    contactsView_ = ShellNeighbours::makeTab(ShellNeighbours::Tab::Contacts);
    mediaView_ = ShellNeighbours::makeTab(ShellNeighbours::Tab::Media);
    wallView_ = ShellNeighbours::makeTab(ShellNeighbours::Tab::Wall);
    newsView_ = ShellNeighbours::makeTab(ShellNeighbours::Tab::News);
    tabBar_ = std::move(tabBar);
    tabBar_->setDelegate(std::static_pointer_cast<ui::TabBarControllerDelegate>(registered()));

    tabBar_->setViewControllers({newsView_, wallView_, messagesView_, contactsView_, mediaView_});
    tabBar_->setSelectedIndex(0);
    tabBar_->view();  // the tab bar view exists from here on
    tabBar_->tabBar()->setMultipleTouchEnabled(false);
    tabBar_->tabBar()->setExclusiveTouch(true);
    tabBarControllerDidSelectViewController(*tabBar_, *newsView_);

    auto engine = MessagesController::sharedController();
    engine->reloadAllDialogs();
    engine->getLongPollServer();
    engine->updateUnreadMessages();

    swipe_ = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer& r) {
        if (auto root = weak.lock()) root->swipe(r);
    });
    swipe_->direction = ui::SwipeGestureRecognizer::Up;
    tabBar_->tabBar()->addGestureRecognizer(swipe_);

    updateNavigationBarForOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
}

void MainViewController::closeOpenScreens() {
    for (const auto& screen : viewControllers())
        if (auto closable = std::dynamic_pointer_cast<ForceClosableScreen>(screen)) closable->forceClose();
}

void MainViewController::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // Screens still stacked stop their timers and observers, so none outlives the session.
    closeOpenScreens();
    if (tabBar_) {
        tabBar_->setDelegate({});
        tabBar_->setViewControllers({});
    }
    if (auto news = std::dynamic_pointer_cast<NewsTabScreen>(newsView_)) news->close();
    tabBar_.reset();
    newsView_.reset();
    wallView_.reset();
    messagesView_.reset();
    contactsView_.reset();
    mediaView_.reset();

    APIStorage::sharedStorage()->cleanUp();
    MessagesController::sharedController()->cleanUp();
    ShellNeighbours::cleanUp(ShellNeighbours::Store::Contacts);
    ShellNeighbours::cleanUp(ShellNeighbours::Store::Media);
    ShellNeighbours::cleanUp(ShellNeighbours::Store::Groups);
    TamorAPIController::Instance()->cleanUp();

    core::NotificationCenter::defaultCenter().removeObserver(this);
}

// --- Appearing and the bar

void MainViewController::viewWillAppear(bool animated) {
    if (tabBar_) tabBar_->tabBar()->setUserInteractionEnabled(true);
    updateNavigationBarForOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
    if (openChat_ != 0) {
        const std::int32_t peer = std::exchange(openChat_, 0);
        MessagesController::sharedController()->openChat(peer);
    }
    if (viewControllers().size() >= 2) topViewController()->viewWillAppear(animated);
}

void MainViewController::topViewControllerWillAppear(bool animated) {
    auto top = topViewController();
    if (top && top == tabBar_) top = tabBar_->selectedViewController();
    if (top) top->viewWillAppear(animated);
}

void MainViewController::updateNavigationBarForOrientationDuration(core::Orientation orientation, double) {
    auto bar = customNavigationBar();
    bar->setCustomBackgroundImage(gfx::Image::named(barImageName(bar->barStyle(), orientation)));
}

// --- Rotation

template <class Call>
void MainViewController::forwardRotationBelowTop(Call call) {
    const auto& stack = viewControllers();
    if (stack.size() < 2) return;
    if (std::dynamic_pointer_cast<BrowserScreen>(stack[stack.size() - 2])) call(*stack[stack.size() - 2], true);
    for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
        const auto& c = stack[i];
        if (std::dynamic_pointer_cast<WallScreen>(c) || std::dynamic_pointer_cast<TopicCommentsScreen>(c) ||
            std::dynamic_pointer_cast<CommentsScreen>(c))
            call(*c, false);
    }
}

void MainViewController::willRotateToInterfaceOrientationDuration(core::Orientation orientation, double duration) {
    // The top screen hears of the rotation from the platform itself.
    forwardRotationBelowTop([&](ui::ViewController& c, bool sameDuration) {
        c.willRotateToInterfaceOrientationDuration(orientation, sameDuration ? duration : 0);
    });
    updateNavigationBarForOrientationDuration(orientation, duration);
    if (viewControllers().size() > 1)
        for (const auto& tab : {newsView_, wallView_})
            if (tab) tab->willRotateToInterfaceOrientationDuration(orientation, 0);
}

void MainViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation,
                                                                         double duration) {
    BufferedNavigationController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    forwardRotationBelowTop([&](ui::ViewController& c, bool sameDuration) {
        c.willAnimateRotationToInterfaceOrientationDuration(orientation, sameDuration ? duration : 0);
    });
    if (viewControllers().size() > 1)
        for (const auto& tab : {newsView_, wallView_})
            if (tab) tab->willAnimateRotationToInterfaceOrientationDuration(orientation, 0);
}

// --- Gestures and notifications

void MainViewController::swipe(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizer::Recognized || !tabBar_) return;
    auto barView = tabBar_->tabBar();
    auto player = ShellNeighbours::player();
    if (!barView->isUserInteractionEnabled() || !player || !player->hasList()) return;
    const double x = recognizer.locationInView(barView.get()).x;
    const double width = barView->bounds().width();
    if (x > width * 4 / 5 && x < width)
        if (auto screen = player->playerScreen()) pushViewControllerAnimated(screen, true);
}

void MainViewController::mySelfDidLoaded(const core::Notification& notification) {
    auto user = notification.objectAs<TamorUser>();
    if (!user || user->uid.empty()) return;
    if (user->uid.toInt64() != core::jsonToInt64(TamorAPIController::Instance()->user_id)) return;
    if (auto wall = std::dynamic_pointer_cast<WallTabScreen>(wallView_)) wall->setUser(user);
}

// --- Tabs

bool MainViewController::tabBarControllerShouldSelectViewController(ui::TabBarController&, ui::ViewController&) {
    auto item = navigationBar()->topItem();
    return item && item->titleView() && tabBar_ && tabBar_->tabBar()->isUserInteractionEnabled();
}

void MainViewController::tabBarControllerDidSelectViewController(ui::TabBarController&, ui::ViewController& selected) {
    for (const auto& tab : {newsView_, wallView_, messagesView_, contactsView_, mediaView_})
        if (tab) tab->closeSearch();
    auto screen = std::dynamic_pointer_cast<ContainerViewController>(selected.shared_from_this());
    if (!screen) return;
    auto bar = navigationBar();
    auto item = bar->topItem();
    if (!item) return;
    std::shared_ptr<MyUINavigationBar> g = screen->navBar();
    g->setBackgroundColor(gfx::Color::clear());
    std::shared_ptr<ui::View> f = item->titleView();

    if (screen == wallView_)
        if (auto wall = std::dynamic_pointer_cast<WallTabScreen>(screen)) wall->selectFirstSegment();

    if (f == g) {
        // The shown tab tapped again: its tables go back to their tops.
        for (const auto& sub : screen->view()->subviews())
            if (auto table = std::dynamic_pointer_cast<ui::TableView>(sub); table && table->scrollsToTop())
                table->scrollRectToVisibleAnimated({0, 0, 1, 1}, true);
        return;
    }

    auto from = std::dynamic_pointer_cast<MyUINavigationBar>(f);
    if (!from) {
        g->setXPos(0);
        item->setTitleView(g);
        g->setFrame({0, 0, 320, 44});
        return;
    }

    auto barView = tabBar_->tabBar();
    barView->setUserInteractionEnabled(false);
    const double d = from->tag() < g->tag() ? kTitleSlideDistance : -kTitleSlideDistance;
    g->setXPos(d);
    g->setFrame({d, 0, 320, 44});
    item->setTitleView(g);
    bar->setNeedsLayout();
    bar->layoutIfNeeded();  // the bar drops its old title view now, not while F slides out
    bar->addSubview(from);
    g->setAlpha(0);
    bar->bringSubviewToFront(g.get());

    const bool towardsLeft = g->tag() <= from->tag();
    ui::View::animateWithDurationAnimationsCompletion(
        kTitleSlideDuration,
        [&] {
            const double fx = towardsLeft ? kTitleSlideDistance : -kTitleSlideDistance;
            from->setXPos(fx);
            from->setFrame({fx, 0, 320, 44});
            // Coming from the right the new bar stops 5 pt short of the edge, then snaps.
            g->setXPos(towardsLeft ? 5 : 0);
            g->setFrame({towardsLeft ? 5.0 : 0.0, 0, 320, 44});
            g->setXPos(0);
            from->setAlpha(0);
            g->setAlpha(1);
        },
        [g, from, barView](bool) {
            g->setXPos(0);
            g->setFrame({0, 0, 320, 44});
            from->removeFromSuperview();
            barView->setUserInteractionEnabled(true);
        });
}
