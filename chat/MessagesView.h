#pragma once
// The Messages tab: one row per dialog or multi-user chat, newest first, read on demand from
// the messaging engine's list, then a row that counts the dialogs or shows a page loading.
// Pulling the list down reloads it, nearing its end loads the next page, a tapped row opens
// the conversation, and the tab badge shows the unread count. Deleting a dialog (swipe on the
// phone, a long-press menu on the tablet) asks first. The screen keeps no copy of the list:
// it reloads when the engine says the list changed. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchDisplayController.h"
#include "platform/ui/TableView.h"
#include "shell/ContainerViewController.h"
#include "views/PullToRefreshView.h"

class TamorMessage;
class MessagesViewCell;

// Takes a chosen dialog's conversation screen instead of it being shown (the forward-to
// chooser).
class MessagesViewDelegate {
public:
    virtual ~MessagesViewDelegate() = default;
    virtual void dialogDidSelected(const ui::ViewControllerPtr& chatScreen) = 0;
};

class MessagesView : public ContainerViewController,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public ui::AlertViewDelegate,
                     public ui::SearchBarDelegate,
                     public ui::SearchDisplayDelegate {
public:
    static constexpr double kDialogRowHeight = 69;
    static constexpr double kLastRowHeight = 52;
    static constexpr double kSearchRowHeight = 52;
    // Paging starts this many rows before the end of the list.
    static constexpr int kPagingLead = 20;
    static constexpr const char* kLoadingCellIdentifier = "MessagesViewLoadingCell";
    // The last row's spinner and count text, by their tags in its content view.
    static constexpr int kLoadingSpinnerTag = 1;
    static constexpr int kCountLabelTag = 2;

    static std::shared_ptr<MessagesView> init();
    ~MessagesView() override;

    // The new-message button opens what is installed here (the friend picker, which opens or
    // creates the conversation itself); nothing is installed: the button does nothing.
    using NewMessageOpener = std::function<void(MessagesView& from)>;
    static void setNewMessageOpener(NewMessageOpener opener);

    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    std::shared_ptr<ui::TableView> MessagesTable;
    std::shared_ptr<ui::Button> NewMessageButton;
    std::shared_ptr<ui::View> NewMessageButtonView;
    ui::SearchBarPtr MessagesSearchBar;
    // The search over MessagesSearchBar: its results table lists the engine's matching members,
    // then its matching chats.
    std::shared_ptr<ui::SearchDisplayController> searchController;
    // The row whose delete menu is open on the tablet.
    std::optional<ui::IndexPath> selectedRow;
    // Not kept alive by the screen.
    std::weak_ptr<MessagesViewDelegate> delegate;
    // The dialog whose deletion waits for the member's answer.
    std::shared_ptr<TamorMessage> deletingDialog;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The new-message button's height for the orientation (24 on the turned phone, else 30),
    // and on the tablet the table's frame, inside one animation.
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;

    // --- Actions
    void newMessageButtonPressed();
    // Opens (or hands to the delegate) the conversation of dialog row `row`.
    void openDialogAtRow(int row);
    // The same for a chat descriptor (uid, or chat_id) not taken from the list.
    void openChat(const std::shared_ptr<TamorMessage>& descriptor);
    // Opens the search result row `row` (members first, then chats).
    void openSearchResultAtRow(int row);
    // Asks the engine for the whole list again.
    void checkData();
    // The tablet's delete menu item: confirms the deletion of selectedRow.
    void deleteRow();
    // Closes the tablet's delete menu.
    void cancelEditing();
    // A long press on a dialog row (tablet): opens the delete menu at point (table coordinates).
    void performEditAt(const ui::IndexPath& ip, ui::Point point);

    // --- Search
    void closeSearch() override;
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override;
    void searchBarSearchButtonClicked(ui::SearchBar&) override;
    void searchBarCancelButtonClicked(ui::SearchBar&) override;
    void searchResultsUpdated(int value);

    // --- Notifications
    void dialogsDidFinishLoadingWithStatus(int status);
    void unreadMessagesDidChanged();
    void chatInfoDidLoaded(const core::Notification& n);

    // --- Table
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool decelerate) override;

    // --- Confirmation
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, int buttonIndex) override;

    // The dialog row's contents for entry `row` of the engine's list (exposed for the tests and
    // the benchmark).
    void configureDialogCell(MessagesViewCell& cell, int row);
    // The word standing for an attachment type in a preview.
    static std::string attachmentWord(const std::string& type);

private:
    MessagesView();
    using Handler = void (*)(MessagesView&, const core::Notification&);
    void observe(const char* name, Handler handler);
    void loadNextPageIfNear(int row);
    bool isResultsTable(const ui::TableView& table) const;
    int searchRowCount() const;
    ui::TableViewCellPtr searchResultCell(ui::TableView& table, int row);
    void resignSearchKeyboard();

    // The list length when the last page was asked for: another page is asked for only once
    // the list grew past it, so a page that brought nothing new (dialogs shifting between
    // pages) does not make the list ask again and again.
    std::optional<std::size_t> pagedAtLength_;
};
