#pragma once
// The friend picker: one friends list with the picker's header. It opens a conversation with
// one friend or makes a multi-user chat of several (new message), hands the first friend
// tapped to its delegate (adding a person), or is a plain list of a member's friends with All
// and Online tabs whose taps open a friend's page. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "people/FriendsView.h"
#include "people/PeopleHeader.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "shell/CContainerViewController.h"
#include "shell/PeopleScreens.h"

class FriendsSelectViewController : public CContainerViewController,
                                    public FriendsViewDelegate,
                                    public ui::AlertViewDelegate {
public:
    static std::shared_ptr<FriendsSelectViewController> init();
    ~FriendsSelectViewController() override;

    // --- Set by the opener before the screen shows
    std::string headerTitle;
    bool createChat = false;
    bool onlyOne = true;
    std::weak_ptr<FriendsSelectViewControllerDelegate> delegate;
    // A delegate made only for this picker (a composer's pick forwarder): it goes when the
    // picker goes.
    std::shared_ptr<FriendsSelectViewControllerDelegate> ownedDelegate;

    std::shared_ptr<FriendsView> friendsView;
    std::shared_ptr<ui::Button> BackButton, groupButton, DoneButton;
    std::shared_ptr<ui::View> groupButtonView;
    people_header::Tabs tabs;
    std::string creatingTitle;
    // A create request of this picker waits for its answer.
    bool creating = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override;

    void BackButtonPressed();
    void DoneButtonPressed();
    void GroupButtonPressed();
    void selectTab();
    void selectedFriendsDidChanged() override;
    // value: the new chat's id, or -1.
    void chatDidCreated(const core::Notification& n);

    // The title of a chat made of these members: the first names of the first three, ", ".
    static std::string chatTitleForUids(const std::vector<std::int64_t>& uids);

private:
    FriendsSelectViewController() = default;
    // Opens the conversation screen: beside the last pane on the tablet (the picker's pane
    // goes), on the phone in the picker's place on the stack.
    void showChat(const ui::ViewControllerPtr& chat);
    void updateDoneButton();
};
