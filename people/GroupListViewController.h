#pragma once
// The members screen of a multi-user chat: lists the members, renames the chat, adds a member
// through the friend picker and removes members (the admin anyone, others those they invited),
// and opens a member's page on a tap. Opened on a one-to-one dialog it is the form that makes
// a chat of it: the member and the peer first, more can be added, and "Create" asks for the
// chat, whose screen then takes the form's place. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "people/PeopleHeader.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "shell/CContainerViewController.h"
#include "shell/PeopleScreens.h"

class TamorMessage;
class TamorUser;

class GroupListViewController : public CContainerViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate,
                                public FriendsSelectViewControllerDelegate {
public:
    static constexpr double kRowHeight = 52;
    static constexpr const char* kCountCellIdentifier = "LoadingCell";

    static std::shared_ptr<GroupListViewController> initWithChat(const std::shared_ptr<TamorMessage>& chat);
    ~GroupListViewController() override;

    bool isChatMode() const;

    std::string guid;
    std::shared_ptr<TamorMessage> currentChat;
    std::vector<std::shared_ptr<TamorUser>> chatUsersArray;
    std::string creatingTitle;
    // This form's create request waits for its answer.
    bool creating = false;
    std::shared_ptr<ui::TableView> GroupListTable;
    std::shared_ptr<ui::Button> BackButton, EditButton, DoneButton;
    std::shared_ptr<ui::TextField> titleField;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::View> ToolBar;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override { return 26; }

    // --- Actions
    void BackButtonPressed();
    void EditButtonClick();
    void doneButtonClick();
    void didSelectFriends(const std::vector<std::int64_t>& uids) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // --- Notifications
    void chatListDidFinishLoading(const core::Notification& n);
    void chatInfoDidLoaded(const core::Notification& n);
    void chatDidCreated(const core::Notification& n);

    // --- Table
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath&) override;

    // The title of a new chat when none was typed: the first names of the first three
    // members, ", ".
    std::string defaultTitle() const;
    // In the creation form a title the member has not written follows the members listed:
    // `before` is the automatic title of the list before it changed.
    void followMembersInTitle(const std::string& before);

private:
    GroupListViewController() = default;
    void openScreen(const ui::ViewControllerPtr& screen);
    ui::TableViewCellPtr countCell(ui::TableView& table);
    void setMembersFromJson(const core::Json& users);
};
