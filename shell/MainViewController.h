#pragma once
// The phone root: a buffered navigation controller whose root screen is the tab bar with the
// five tabs (News, Wall, Messages, Contacts, Media); screens opened from a tab are pushed above
// it. Made after a sign-in or a restored session, reachable through Instance until logout
// discards it (CleanInstance), which empties the process-wide caches and data controllers.
// Creating it starts the messaging engine and push registration.
//
// Its class methods serve every screen, on the tablet too where no phone root exists: the
// lookups that reuse an open screen of the same object, the plural form of a count in the
// member's language, and the folders where files to upload and cached files are written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "SDK/model/TamorValue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "shell/BufferedNavigationController.h"
#include "shell/ContainerViewController.h"
#include "shell/MyUITabBarController.h"
#include "shell/ScreenRoles.h"

class MainViewController : public BufferedNavigationController, public ui::TabBarControllerDelegate {
public:
    static constexpr double kTitleSlideDuration = 0.2;
    static constexpr double kTitleSlideDistance = 100;

    // Makes the root over the tab bar controller, registers it as Instance and starts it (see
    // the .cpp for the order).
    static std::shared_ptr<MainViewController> initWithRootViewController(std::shared_ptr<MyUITabBarController> tabBar);
    // The registered phone root, or null (before the first phone sign-in, after logout, and
    // always on the tablet).
    static std::shared_ptr<MainViewController> Instance();
    // Forgets the registered root after its teardown: the open screens are closed and the cache,
    // the messaging engine, the people, media and groups controllers and the API client are
    // emptied, in that order. Called by logout once the window shows the login screen.
    static void CleanInstance();
    // At exit: every screen on the stack is closed (each keeps what the member was writing),
    // the stores are left as they are for the next start.
    void closeOpenScreens();

    // --- Lookups of an open screen for the same object. A match is taken out of the root's
    // stack (replaced without animation, deferred while a transition runs); the caller pushes
    // it again as the newest screen, or makes a new one when the answer is null.

    // chatId set: the multi-user chat with that id; else the private dialog with uid.
    static ui::ViewControllerPtr getChatViewControllerForUserOrGroup(const TamorValue& uid, const TamorValue& chatId);
    // The page of that very object (identity, not id).
    static ui::ViewControllerPtr getWallViewControllerForUserOrGroup(const std::shared_ptr<TamorUser>& user,
                                                                     const std::shared_ptr<TamorGroup>& group);
    static ui::ViewControllerPtr getCommentsViewControllerForPostOrPhotoOrVideo(const std::shared_ptr<TamorPost>& post,
                                                                                const std::shared_ptr<TamorPhoto>& photo,
                                                                                const std::shared_ptr<TamorVideo>& video);
    static ui::ViewControllerPtr getTopicCommentsViewControllerForTopicAndGroup(const std::shared_ptr<TamorTopic>& topic,
                                                                                const TamorValue& gid);
    // taken becomes true when the screen was taken out of the stack (not when it is on top).
    static ui::ViewControllerPtr getNewsSearchViewController(bool& taken);

    // --- Plural forms and paths
    // The text for none (not formatted) when count is empty or 0; otherwise the chosen form
    // with its one placeholder replaced by the count.
    static std::string getCountStringForNumberNoStringOneStringTwoStringThreeString(const TamorValue& count,
                                                                                    std::string_view noString,
                                                                                    std::string_view oneString,
                                                                                    std::string_view twoString,
                                                                                    std::string_view threeString);
    // The chosen form itself; the caller formats it.
    static std::string getCountStringForNumberNoFormatOneStringTwoStringThreeString(int count,
                                                                                    std::string_view oneString,
                                                                                    std::string_view twoString,
                                                                                    std::string_view threeString);
    static std::string defaultDocumentsPath();
    static std::string defaultCachePath();

    // --- The instance
    MainViewController();
    ~MainViewController() override;

    const std::shared_ptr<MyUITabBarController>& tabBar() const { return tabBar_; }
    const std::shared_ptr<ContainerViewController>& newsView() const { return newsView_; }
    const std::shared_ptr<ContainerViewController>& wallView() const { return wallView_; }
    const std::shared_ptr<ContainerViewController>& messagesView() const { return messagesView_; }
    const std::shared_ptr<ContainerViewController>& contactsView() const { return contactsView_; }
    const std::shared_ptr<ContainerViewController>& mediaView() const { return mediaView_; }
    // The conversation of a launch push (a push peer id, 0 none), opened once on appearing.
    std::int32_t openChat() const { return openChat_; }
    void setOpenChat(std::int32_t peer) { openChat_ = peer; }

    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }
    void viewWillAppear(bool animated) override;
    // The root bar's background for the orientation.
    void updateNavigationBarForOrientationDuration(core::Orientation orientation, double duration);
    void willRotateToInterfaceOrientationDuration(core::Orientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation, double duration) override;
    // The upward swipe over the tab bar: the player screen over the Media tab.
    void swipe(ui::GestureRecognizer& recognizer);
    // "userDidLoaded": the own profile goes to the wall tab.
    void mySelfDidLoaded(const core::Notification& notification);

    bool tabBarControllerShouldSelectViewController(ui::TabBarController&, ui::ViewController&) override;
    void tabBarControllerDidSelectViewController(ui::TabBarController&, ui::ViewController& selected) override;

    // The screen on top of the tab navigation is told it appears again (the selected tab when
    // the tabs are on top).
    void topViewControllerWillAppear(bool animated);

private:
    void start(std::shared_ptr<MyUITabBarController> tabBar);
    void teardown();
    // Passes a rotation call on to the screens hidden below the top that need it.
    template <class Call>
    void forwardRotationBelowTop(Call call);

    std::shared_ptr<MyUITabBarController> tabBar_;
    std::shared_ptr<ContainerViewController> newsView_, wallView_, messagesView_, contactsView_, mediaView_;
    std::int32_t openChat_ = 0;
    std::shared_ptr<ui::SwipeGestureRecognizer> swipe_;
    bool tornDown_ = false;
};
