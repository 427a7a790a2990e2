#pragma once
// The forward-to picker: a dialog from the dialogs list or a friend from the friends list; the
// chosen conversation opens with the item (messages, a post, a video, a photo or a track)
// attached to its composer, and nothing is sent until the member sends it there. The picker
// then leaves the stack. Main thread only.
#include <memory>

#include "chat/MessagesView.h"
#include "people/FriendsView.h"
#include "people/PeopleHeader.h"
#include "platform/ui/Button.h"
#include "shell/CContainerViewController.h"
#include "shell/PeopleScreens.h"

class SendToSelectViewController : public CContainerViewController,
                                   public FriendsViewDelegate,
                                   public MessagesViewDelegate {
public:
    static std::shared_ptr<SendToSelectViewController> init();
    ~SendToSelectViewController() override;

    std::shared_ptr<FriendsView> friendsView;
    std::shared_ptr<MessagesView> messagesView;
    people_header::Tabs tabs;
    std::shared_ptr<ui::Button> BackButton;
    // Set by the opener: the first item set, in the order of the fields, is handed over.
    PeopleScreens::Forwarded forwarded;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override { return 26; }

    void selectTab();
    void BackButtonPressed();
    void DoneButtonPressed();
    void selectedFriendsDidChanged() override;
    void dialogDidSelected(const ui::ViewControllerPtr& chatScreen) override;

    // Gives the chat screen the item; false when the screen takes none.
    bool handOver(const ui::ViewControllerPtr& chatScreen) const;

private:
    SendToSelectViewController() = default;
    void showChat(const ui::ViewControllerPtr& chatScreen);
};
