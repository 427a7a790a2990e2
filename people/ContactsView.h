#pragma once
// The Friends tab: the signed-in member's friends list with a switch between all friends and
// those online, a requests button whose badge counts incoming friend requests, and a birthdays
// button that appears once the friends have loaded. Main thread only.
#include <functional>
#include <memory>

#include "people/FriendsView.h"
#include "people/PhoneBook.h"
#include "people/PeopleHeader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shell/ContainerViewController.h"

class ContactsView : public ContainerViewController {
public:
    static std::shared_ptr<ContactsView> init();
    ~ContactsView() override;

    // What the requests and birthdays buttons open (the requests and birthdays lists); with
    // nothing installed the buttons do nothing.
    using Opener = std::function<void(ContactsView& from)>;
    static void setRequestsOpener(Opener opener);
    static void setBirthdaysOpener(Opener opener);
    static bool hasRequestsOpener();
    static bool hasBirthdaysOpener();

    people_header::Tabs tabs;
    std::shared_ptr<ui::ImageView> NotifyImage;
    std::shared_ptr<ui::Label> NotifyCountLabel;
    std::shared_ptr<ui::Button> RequestsButton, CalendarButton;
    std::shared_ptr<ui::View> RequestsButtonView, CalendarButtonView;
    std::shared_ptr<FriendsView> view2;
    // The phone-book import, run when the tab is made (when it is due).
    std::shared_ptr<PhoneBook> phoneBook;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override { return 26; }

    void selectTab();
    // The badge from the engine's count of incoming friend requests.
    void updateNotifyCount();
    void friendsDidLoaded(const core::Notification& n);
    void closeSearch() override;
    void RequestsButtonClick();
    void CalendarButtonClick();

    // The badge's frames for a count whose text is textWidth wide: centred on x 32, at least
    // 20 wide.
    struct BadgeFrames {
        ui::Rect image, label;
    };
    static BadgeFrames badgeFramesForTextWidth(double textWidth);

private:
    ContactsView() = default;
    void showCalendarButton(bool animated);
};
