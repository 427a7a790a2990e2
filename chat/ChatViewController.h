#pragma once
// The conversation screen of one dialog: a private dialog with one member or a multi-user
// chat. The history stands in a table turned upside down (newest message at the bottom),
// kept current from the messaging engine's notifications; the bottom bar holds the input.
//
// The class is split across files by concern:
//   ChatViewController.cpp         creation, draft, read timer, life cycle, closing
//   ChatViewControllerLayout.cpp   view set-up, header items, frames, rotation
//   ChatViewControllerTable.cpp    the table's data source and delegate, selection mode
//   ChatViewControllerUpdates.cpp  merging pages and live updates into table batches
//   ChatViewControllerMenu.cpp     the message menu, copying, entering the selection mode
//   ChatViewControllerGestures.cpp taps, pull to refresh and the interactive keyboard
// The composer (sending, attachments, keyboard) adds its own files to the same class.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ChatInput.h"
#include "chat/MapKitController.h"
#include "chat/ChatTableBatch.h"
#include "chat/ChatViewCell.h"
#include "messaging/UploadSequence.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "shell/PeopleScreens.h"
#include "shell/ScreenRoles.h"

class TamorMessage;
class TamorUser;
class TamorAttachmentObject;
class TamorAttachment;
class TamorPhoto;
class TamorVideo;
class TamorAudio;
class TamorDocument;
class TamorPost;
class PrintingUser;
class PullToRefreshView;

class ChatViewController : public CContainerViewController,
                           public ChatScreen,
                           public ChatAttachTarget,
                           public ForceClosableScreen,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ChatViewCellDelegate,
                           public MapKitControllerDelegate,
                           public ui::ImagePickerControllerDelegate,
                           public ui::ActionSheetDelegate,
                           public ui::AlertViewDelegate {
public:
    static constexpr int kPageSize = 50;
    static constexpr double kReadTimerInterval = 1.0;
    static constexpr std::int64_t kNoMid = 2147483647;

    // The screen for a chat descriptor (uid for a private dialog; chat_id, title, users_count
    // for a multi-user chat): registers its observers, restores the draft, starts the read
    // timer and asks the cache for the first page.
    static std::shared_ptr<ChatViewController> initWithChat(const std::shared_ptr<TamorMessage>& chat);
    ChatViewController();
    ~ChatViewController() override;

    // ChatScreen
    std::shared_ptr<TamorMessage> currentChat() const override { return currentChat_; }
    // Stops the observers and the read timer and keeps or deletes the draft.
    void forceClose() override;

    // The number that keys the dialog's messages and draft: the peer's uid, or -chat_id.
    std::int64_t dialogKey() const;
    bool isMultiChat() const;

    // --- Life cycle
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    unsigned supportedInterfaceOrientations() override;
    bool shouldAutorotate() override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    // While the interface turns, the keyboard and input-height handlers leave the frames to the
    // rotation (ignoreKeyboard).
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void didRotateFromInterfaceOrientation(core::Orientation from) override;
    // A full relayout, animated, when the status bar's frame is about to change.
    void statusBarFrameUpdated();

    // --- Read marking (every second while on screen)
    void markAsReadProc();
    void applicationDidBecomeActive();

    // --- Layout
    void updateInterfaceForOrientationFromTextChange(core::Orientation o, int mode);
    void updateGroupBarButtonForOrientation(core::Orientation o);
    // The members button: the chat's members screen.
    void openMembers();
    void tapAvatar();

    // --- Live state, used by the read timer and the composer too
    void setMessageReadState(const std::shared_ptr<TamorMessage>& message, int state);
    void setMessageDeleteState(const std::shared_ptr<TamorMessage>& message, int state);
    void updateOnlineStatus();

    // --- Notification handlers
    void messagesForChatDidFinishLoadingCache(const core::Notification& n);
    void dialogHistoryDidFinishLoadingWithStatus(const core::Notification& n);
    void didRecievedNewMessages(const core::Notification& n);
    void messageDidSended(const core::Notification& n);
    void messageReadStateChanged(const core::Notification& n);
    void messageDeleteStateChanged(const core::Notification& n);
    void userPrintUpdate(const core::Notification& n);
    void userBecomeOnlineOrOffline(const core::Notification& n);
    void beginChatTableTransaction();
    void endChatTableTransaction();
    void userDidAddedOrRemovedFromChat(const core::Notification& n, int delta);
    void chatInfoDidLoaded(const core::Notification& n);
    void forwardedUsersDidLoaded();
    void photoMessageUploadingProgressChanged(const core::Notification& n);

    // --- Table data source and delegate
    int numberOfSectionsInTableView(ui::TableView& t) override;
    int tableViewNumberOfRowsInSection(ui::TableView& t, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView& t,
                                                                        const ui::IndexPath& ip) override;
    std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    void tableViewDidDeselectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;

    // ChatViewCellDelegate: the failed message's menu (delete, try again).
    void failButtonPressedInCell(const std::shared_ptr<TamorMessage>& message, ChatViewCell& cell) override;

    // --- Composed attachments (ChatViewControllerAttachments.cpp): what the pickers hand back.
    void placeDidSelectedLon(double latitude, double longitude) override;
    void didSelectPhoto(const std::shared_ptr<TamorPhoto>& photo) override;
    void didSelectVideo(const std::shared_ptr<TamorVideo>& video) override;
    void didSelectAudio(const std::shared_ptr<TamorAudio>& audio) override;
    void didSelectDoc(const std::shared_ptr<TamorDocument>& doc);
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void attachMessages(const std::vector<std::shared_ptr<TamorMessage>>& messages) override;
    void attachPost(const std::shared_ptr<TamorPost>& post) override;
    // The strip's static map picture of a place ("" while no map service is set).
    static std::string staticMapUrl(double latitude, double longitude);

    // --- The attachment strip (ChatViewControllerStrip.cpp)
    void updateAttachScrollForInterfaceOrientation(bool animated, core::Orientation o);
    // A tile's delete button (tag >= 0) removes its attachment; the add tile (tag -1) or none
    // opens the source sheet.
    void deleteButtonClick(ui::Button* sender);

    // --- Sending (ChatViewControllerSending.cpp)
    void SendButtonPressed();
    void uploadAttachment();
    void imageDidUploaded(const core::Notification& n);
    void videoDidUploaded(const core::Notification& n);
    void addNonUploadAttachments();
    void sendMessage();
    void messageFieldDidChange();
    bool messageFieldShouldChange(const std::string& replacement);
    void BackButtonPressed();
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override;
    void resendFailedMessage(const std::shared_ptr<TamorMessage>& message);
    // The text as it is sent: trimmed, line-feed runs at most two, space runs one space.
    static std::string cleanMessageText(const std::string& text);
    static constexpr int kFailSheetTag = 100;
    static constexpr int kAttachSheetTag = 1;

    // --- Controls (ChatViewControllerControls.cpp)
    void AttachButtonPressed(ui::Button* sender);
    void actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;
    void showAttachSheet(const ui::Rect& fromRect, const std::shared_ptr<ui::View>& inView);
    void DoneEditButtonPressed();
    void ForwardEditButtonPressed();
    void DeleteEditButtonPressed();
    void AddFriendButtonPressed();
    void didSelectFriends(const std::vector<std::int64_t>& uids);
    void ShowUsersClick();
    void keyboardWillShow(const core::Notification& n);
    void keyboardWillBeHidden(const core::Notification& n);
    void messageFieldWillChangeHeight(double height);
    // Shows a screen by both routes: beside this pane on the tablet, pushed on the phone.
    void showScreen(const ui::ViewControllerPtr& screen);

    // --- The message menu and the selection mode (ChatViewControllerMenu.cpp)
    // A long press on a bubble: the edit menu over it with "Copy" and "EditMessage".
    void longPress(ui::GestureRecognizer& g);
    // Only the menu's two actions, and only while the menu is open.
    bool canPerformActionWithSender(const std::string& action) const;
    // The menu's message text onto the pasteboard.
    void copyMessage();
    // "EditMessage": the selection mode with the menu's message selected.
    void deleteMessage();
    // Closes the menu's state; with no notification (a direct call) the menu hides too.
    void hideMenu(const core::Notification* n);
    // The selection bar while the table is editing, else the composer.
    void updateChatViewAnimated(bool animated);

    // --- The history's gestures (ChatViewControllerGestures.cpp)
    // A tap on the history puts the keyboard away, else closes the attachment panel.
    void tap();
    void closeAttachPanel(double duration);
    void scrollViewWillBeginDragging(ui::ScrollView& s) override;
    void scrollViewDidScroll(ui::ScrollView& s) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& s, bool decelerate) override;
    // How far the list is pulled before a release reloads the newest page.
    static constexpr double kRefreshPull = 50;

    // The message at a row, or null for rows that show none.
    std::shared_ptr<TamorMessage> messageAtIndexPath(const ui::IndexPath& ip) const;
    // Where a held message stands, when its day and the message are found.
    std::optional<ui::IndexPath> indexPathOfMessage(const std::shared_ptr<TamorMessage>& message) const;
    // The last-seen line's count and its three plural keys for seconds since last seen.
    struct LastSeen {
        int n = 1;
        const char* one;
        const char* two;
        const char* three;
    };
    static LastSeen lastSeenCount(double secondsAgo);

    // --- State (names as the rest of the screen's files use them)
    std::shared_ptr<TamorMessage> currentChat_;
    std::shared_ptr<TamorUser> currentUser;
    std::string guid;

    std::shared_ptr<ui::TableView> ChatTable;
    std::shared_ptr<ui::View> DownView;
    std::shared_ptr<ui::View> ClippingView;
    std::shared_ptr<ChatInput> MessageField;
    std::shared_ptr<ui::ImageView> MessageBackground;
    std::shared_ptr<ui::Button> SendButton, AttachButton, BackButton;
    std::shared_ptr<ui::ImageView> AttachButtonArrow, AttachArrow;
    std::shared_ptr<ui::View> AttachView;
    std::shared_ptr<ui::ImageView> AttachBackground;
    std::shared_ptr<ui::ScrollView> AttachScroll;
    std::shared_ptr<ui::View> UploadingView;
    std::shared_ptr<ui::Label> UploadingLabel;
    std::shared_ptr<ui::ProgressView> UploadingProgress;
    std::shared_ptr<ui::View> EditButtonsView;
    std::shared_ptr<ui::Button> DoneEditButton, ForwardEditButton, DeleteEditButton;
    std::shared_ptr<ui::Label> onlineLabel;
    std::shared_ptr<ui::ImageView> frameImage, avatarView;
    // A private dialog's add-person button, left of the online text: a third member picked
    // through it turns the dialog into a new multi-user chat.
    std::shared_ptr<ui::Button> addFriendButton;
    std::shared_ptr<ui::Button> groupBarItemView;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;
    ui::Point lastDragPoint;

    std::vector<std::string> dialogHistoryKeysArray;
    std::map<std::string, std::vector<std::shared_ptr<TamorMessage>>> dialogHistoryArray;
    std::map<std::int64_t, std::shared_ptr<TamorMessage>> loadedMessages;
    std::int64_t minMid = kNoMid;
    double minDate = 0;
    bool loading = false;
    bool endReached = false;
    bool cacheEnded = false;
    int currentLoadingDialogHistoryCount = 0;
    double dialogHistoryUpdateTime = 0;
    std::vector<std::shared_ptr<PrintingUser>> printingUsers;
    bool inTranscation = false;
    bool alreadyChangedOnlineWithinTransaction = false;
    std::vector<std::shared_ptr<TamorMessage>> markAsReadArr;
    core::RunLoop::TimerId readTimer = 0;
    bool markAsReadAvalible = true;
    bool viewOnScreen = false;
    std::optional<ui::IndexPath> selectedIndexPath;
    std::shared_ptr<TamorMessage> selectedMessage;
    std::vector<std::shared_ptr<TamorMessage>> selectedMessages;
    std::vector<std::shared_ptr<TamorAttachmentObject>> attachments;
    std::vector<std::shared_ptr<TamorAttachment>> attachmentsObjects;
    std::string attachString;
    std::string loadedMessage;
    bool isGeoSelected = false;
    bool sending = false;
    UploadSequence uploads;
    double lastSendActive = 0;
    double keyboardP = 216, keyboardL = 162;
    ui::Size keyboardSize;
    double exSpace = 0;
    double currentHeight = 34;
    bool isFieldEditing = false;
    bool isAttachMenuShowed = false;
    bool animationInProgress = false;
    bool ignoreKeyboard = false;
    bool closed = false;
    std::optional<double> lt, ln;
    std::shared_ptr<ui::AlertView> cancelAlert;
    std::shared_ptr<TamorMessage> errorMessage;
    std::optional<ui::IndexPath> errorIndexPath;
    // The sheet shown now (attach sources or the failed message's menu).
    std::shared_ptr<ui::ActionSheet> shownSheet;
    std::shared_ptr<ui::ImagePickerController> imagePicker;

private:
    void registerObservers();
    void restoreDraft();
    void saveDraft();
    // Writes the draft as it now stands (nothing once the screen has closed).
    void draftChanged();
    void configureViews();
    void buildAvatarItem();
    // Merges one message into its day; answers true when the day had to be made.
    bool mergeMessage(const std::shared_ptr<TamorMessage>& message, std::vector<std::string>& touched);
    void sortTouchedAndRebuildKeys(const std::vector<std::string>& touched);
    void clearHighlightedBubble();
    void requestServicePage(std::optional<std::int64_t> mid, bool updater);
    void requestCachePage();
    void reloadTable();
    // The add operations' common end: strip refreshed, Send enabled, strip opened.
    void attachmentAdded(bool dismissPopover);
    void setSendEnabledForContent();
    std::string trimmedText() const;
    void resetAfterFailedUpload();
    void finishUploadChainUi();
    // Files a message under its day and answers where it now stands.
    std::optional<ui::IndexPath> fileMessage(const std::shared_ptr<TamorMessage>& message, bool& newDay);
    std::shared_ptr<ui::View> buildTile(int index);
    std::shared_ptr<ui::View> buildAddTile(int index);
    ChatViewCell* visibleBubble(const std::shared_ptr<TamorMessage>& message) const;
    void updateEditButtons();
    // Row changes gather in one checked batch: the engine's transaction holds one open across
    // its notifications; outside one, each handler opens and closes its own.
    void openBatch();
    void closeBatch();
    std::unique_ptr<ChatTableBatch> batch_;
    // Owner key of the keyboard observers, which live only while the screen is shown.
    char keyboardObserver_ = 0;

    ui::TableViewCellPtr lastSeenCell(ui::TableView& t);
    ui::TableViewCellPtr typingCell(ui::TableView& t, int row);
    ui::TableViewCellPtr bubbleCell(ui::TableView& t, const std::shared_ptr<TamorMessage>& message,
                                    const ui::IndexPath& ip);
    ui::TableViewCellPtr dateCell(ui::TableView& t, const std::string& dayKey);
    ui::TableViewCellPtr historyCell(ui::TableView& t);
};
