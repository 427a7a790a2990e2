#pragma once
// The messaging engine: one process-wide object on the main thread that owns the dialogs list,
// the long-poll connection, sending with its pending queue, read and typing state, the unread
// counters with the application badge, and the uploads of message attachments. Messages and
// users go to the local cache; everything else here is memory that lasts as long as the
// process (a logout empties it through cleanUp, the object itself stays).
//
// The implementation is split by concern: MessagesController.cpp (the instance, the dialogs
// list, the badge, cleanUp), MessagesControllerLongPoll.cpp (the event loop),
// MessagesControllerSending.cpp (new messages, sending, read marking, opening a dialog) and
// MessagesControllerHousekeeping.cpp (the one-second timer's work and the counters refresh).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "SDK/text/FastAttributedStringCustomLink.h"
#include "messaging/LinkRouter.h"
#include "messaging/NotificationView.h"
#include "platform/core/Object.h"
#include "platform/core/Timer.h"

class TamorMessage;
class TamorUser;
class TamorGroup;
class TamorPost;
class TamorAudio;
class TamorRequest;
class TamorHTTPRequestOperation;
class TamorJSONRequestOperation;
class getCounters_res;
class internal_getNotifications_res;
class audio_getById_req;
class messages_getHistory_req;
namespace ui {
class View;
class AlertView;
class AlertViewDelegate;
}

// One member typing in one dialog.
class PrintingUser : public core::Object {
public:
    double lastTime = 0;                // when the latest typing event for them came, seconds since 1970
    std::shared_ptr<TamorUser> u;       // the member
    std::optional<std::int64_t> chatId;  // the chat in a multi-user chat; none in a private dialog
};

class MessagesController : public core::Object, public NotificationViewDelegate {
public:
    // The engine, created on the first call and never destroyed.
    static std::shared_ptr<MessagesController> sharedController();
    // A separate engine with the state of a fresh start (tests and benchmarks); sharedController
    // makes its one instance the same way.
    static std::shared_ptr<MessagesController> create();
    ~MessagesController() override;

    // --- Names

    // The number naming a dialog in the engine, the cache and the notifications: the negated
    // chat id for a message of a multi-user chat, else the peer's member id.
    static std::int64_t dialogKey(const TamorMessage& message);
    // The same key as the text printingUsers is keyed by ("-" and the chat id for a chat).
    static std::string printingKey(std::int64_t dialogKey);
    // The number naming a conversation in push payloads and openChat: the member id, or
    // kPushChatBase plus the chat id.
    static std::int64_t pushPeerId(const TamorMessage& message);
    static constexpr std::int64_t kPushChatBase = 2000000000;

    // The standard member fields every script and user request of the engine asks for.
    static constexpr const char* kUserFields =
        "uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,can_write_private_message,"
        "last_seen,can_post,sex,photo_big";
    static constexpr int kDialogsPageSize = 50;

    // --- Dialogs list

    // Unless a page is in flight: starts again at offset 0, so the first page replaces the list.
    void reloadAllDialogs();
    // Requests the next page of dialogs with their members, the server time and the counters.
    void loadMoreDialogs();
    // Merges one message into the list (neither sorts nor posts).
    void insertMessageToArray(const std::shared_ptr<TamorMessage>& message);
    // True when a comes before b: the later date first.
    static bool dialogDateComparator(const std::shared_ptr<TamorMessage>& a, const std::shared_ptr<TamorMessage>& b);
    // Sorts dialogsArray by dialogDateComparator.
    void sortDialogs();
    // Sets the read state of the listed dialog whose newest message has that id, and posts the
    // list change; nothing when no listed dialog has it.
    void setDialogReadState(std::int64_t mid, int readState);
    // The logout reset: the instance stays, empty.
    void cleanUp();

    // The application badge from the unread counts, each part switched off by its setting
    // ("badgem" for messages, "badgef" for friend requests).
    static void setBadgeWithMessagesAndFriends(std::int64_t messages, std::int64_t friends);

    // --- Long poll

    void getLongPollServer();
    void connectToLongPollServer();
    // answer none: the poll gave nothing usable.
    void parseLongPollResponce(const std::optional<core::Json>& answer);
    // Polls that failed in a row (0 after a usable answer), and the seconds the next retry
    // waits: the first retry goes at once, later ones wait 1 s, doubling up to 30 s. A
    // "failed" answer and an answer of the wrong shape count as failures too.
    int longPollFailureCount() const { return longPollFailures_; }
    // The retry waiting after repeated failures, or null.
    const core::Timer* longPollRetry() const { return longPollRetry_.get(); }
    static double longPollRetryDelay(int failures);
    static constexpr double kLongPollWait = 25;     // seconds the server may hold a poll
    static constexpr double kLongPollTimeout = 60;  // idle time-out of a poll, well above the wait
    // Unusable answers in a row after which the known server is given up for a new one.
    static constexpr int kUnusableAnswersBeforeNewServer = 3;
    // Where the ids of an answer's new messages go: loadMessages, unless a handler is set
    // (tests and benchmarks watch the hand-over there).
    using NewMessagesHandler = std::function<void(const std::vector<std::int64_t>& mids)>;
    void setNewMessagesHandler(NewMessagesHandler handler) { newMessagesHandler_ = std::move(handler); }

private:
    void longPollServerDidAnswer(const std::shared_ptr<TamorRequest>& request);
    void longPollServerDidFail(const std::shared_ptr<TamorRequest>& request);
    // A failed poll retries (at once the first time, then backing off); newServer asks for a
    // new server instead of polling the known one again.
    void longPollDidFail(const std::string& reason, bool newServer = false);
    void longPollAnswerWasUnusable(const std::string& reason);

    std::shared_ptr<TamorRequest> longPollServerRequest_;  // the server request whose answer counts
    int longPollFailures_ = 0;
    int unusableAnswers_ = 0;  // answers in a row that could not be used, at one position
    std::unique_ptr<core::Timer> longPollRetry_;  // the waiting retry after repeated failures
    NewMessagesHandler newMessagesHandler_;

public:

    // --- New messages, sending and read state

    void loadMessages(const std::vector<std::int64_t>& mids);
    // attach: the attachment references as the composer joined them (may be empty);
    // forwarded: the forwarded message ids as text, or none.
    void sendMessageWithAttachWithForwarded(const std::shared_ptr<TamorMessage>& message, const std::string& attach,
                                            const std::optional<std::string>& forwarded);
    void markMessagesAsRead(const std::vector<std::shared_ptr<TamorMessage>>& messages);
    void openChat(std::int64_t peerId);
    void didTapNotificationDialog(const std::shared_ptr<TamorMessage>& message) override;
    void loadForwardedUsers(const std::vector<std::int64_t>& uids);

    // --- Operations of the other parts of the engine that the above call. Each is built, as
    // far as its callers need it, in the file of its caller until its own part arrives.

    // Housekeeping: the one-second timer's action and the unread counters refresh.
    void updatePrintingUsers();
    void updateUnreadMessages();
    // Dialog history: one page of a dialog; returns the sent request (nullptr when none went).
    std::shared_ptr<TamorRequest> loadHistoryForDialogWithOffsetAndCountAndMidAsUpdater(
        const std::shared_ptr<TamorMessage>& dialog, int offset, int count, const std::optional<std::int64_t>& mid,
        bool updater);
    // Group chats: reloads a chat's information.
    void loadChatInfo(std::int64_t chatId);

    // --- Multi-user chats, removing dialogs and messages, dialog search
    // (MessagesControllerChats.cpp). Each sends one request; the notifications are in
    // messaging/ChatNotifications.h.

    // Returns the sent request for the caller to bind to its GUID.
    std::shared_ptr<TamorRequest> loadChatUsers(std::int64_t chatId);
    void addUserToChat(const std::shared_ptr<TamorUser>& user, std::int64_t chatId);
    void removeUserFromChat(const std::shared_ptr<TamorUser>& user, std::int64_t chatId);
    void createDialogWithTitle(const std::vector<std::int64_t>& uids, const std::string& title);
    // The listed dialog is retitled at once; the service's answer is not awaited.
    void changeChatTitleToTitle(std::int64_t chatId, const std::string& title);
    // dialog: an entry of dialogsArray; anything else is ignored. It stays in dialogsByUids.
    void removeDialog(const std::shared_ptr<TamorMessage>& dialog);
    // mids: message ids joined by ",".
    void removeMessage(const std::string& mids);
    // Empty text clears the results; otherwise the answer of the latest search wins.
    void searchDialogs(const std::string& text);

    // --- Photos and videos for a composed message (MessagesControllerUploads.cpp): the upload
    // address, the multipart POST of the file, and for photos the save call.
    void uploadImage(const std::string& path);
    // dialogId: the dialog the video is for, or none for the member's own videos.
    void uploadVideoToDialog(const std::string& path, const std::optional<std::int64_t>& dialogId);
    // Forgets both uploads and cancels the running transfer: nothing more is posted for them.
    void cancelUpload();

private:
    // Starts the multipart POST of the file at path as the form part partName to url, and
    // makes it the tracked transfer. False (nothing started) when the file cannot be read.
    using UploadDone = std::function<void(const std::optional<core::Json>& json)>;
    using UploadFailed = std::function<void()>;
    bool startUploadTransfer(const std::string& url, const char* partName, const std::string& path,
                             UploadDone done, UploadFailed failed);
    void photoUploadServerDidAnswer(const std::shared_ptr<TamorRequest>& request, std::uint64_t serial);
    void photoTransferDidFinish(const std::optional<core::Json>& json, std::uint64_t serial);
    void videoSaveDidAnswer(const std::shared_ptr<TamorRequest>& request, std::uint64_t serial);
    void videoTransferDidFinish(const std::optional<core::Json>& json, std::uint64_t serial,
                                const TamorValue& ownerId, const TamorValue& vid);
    // Each upload of a kind gets the next number; a step whose number is no longer the
    // current one belongs to a replaced or cancelled upload and does nothing.
    bool photoUploadIsCurrent(std::uint64_t serial) const;
    bool videoUploadIsCurrent(std::uint64_t serial) const;
    // A failed upload: forgotten, and reported with no object.
    void photoUploadDidEnd();
    void videoUploadDidEnd();
    std::uint64_t photoUploadSerial_ = 0;
    std::uint64_t videoUploadSerial_ = 0;

public:

    // --- Tapped links and the content they open (MessagesControllerLinks.cpp). Screens open
    // through LinkScreens; each path that opens one clears showFromView.

    void setShowFromView(const std::shared_ptr<ui::View>& view) { showFromView = view; }
    // Routes the link (LinkRouter) and opens what it names.
    void processLink(const FastAttributedStringCustomLink& link);
    void showUser(std::int64_t uid);
    // gid: positive.
    void showGroup(std::int64_t gid);
    void showUserOrGroupWithDomain(const std::string& domain);
    // The comments of a post, after its authors are in the cache.
    void showWallPostWithPidWithOwnerOrPostObject(const std::shared_ptr<TamorPost>& post);
    // video: "<owner_id>_<vid>"; accessKey empty: none.
    void showVideoAccessKey(const std::string& video, const TamorValue& accessKey);
    // ids: "<owner_id>_<aid>" joined by ","; playNum: the tapped track's aid.
    void showAudioWithOwnerAndPlayNumAndArray(const std::string& ids, std::int64_t playNum,
                                              const std::map<std::string, std::shared_ptr<TamorAudio>>& byAid);
    void showPageWithGidAndTitle(const TamorValue& pid, const TamorValue& gid, const TamorValue& title);
    void showNoteWithOwner(const TamorValue& nid, const TamorValue& owner);
    // The scripts these send; a screen name enters only as a quoted, escaped string literal.
    static std::string memberScript(std::int64_t uid);
    static std::string communityScript(std::int64_t gid);
    static std::string postAuthorsScript(const std::string& uids, const std::string& gids);
    static std::string screenNameScript(const std::string& name);
    // The base address of pages and notes: the web host with its scheme.
    // Empty with no web host configured: a page then has no base address.
    std::string webBaseUrl() const { return siteAddress(linkHosts.webHost); }
    LinkHosts linkHosts = LinkHosts::configured();
    static constexpr int kCallPhoneAlertTag = 999;

private:
    void openWall(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<TamorGroup>& group);
    void openBrowser(const std::string& url);
    std::shared_ptr<ui::View> takeShowFromView();

public:

    // --- How requests leave the engine: through the API client, unless a sender is set (tests
    // record requests and answer them by hand).
    using RequestSender = std::function<void(const std::shared_ptr<TamorRequest>&)>;
    void setRequestSender(RequestSender sender) { requestSender_ = std::move(sender); }
    void sendRequest(const std::shared_ptr<TamorRequest>& request);

    // --- State (main thread only)

    // Newest first. Merges append and sortDialogs places what they appended; other code may
    // take entries out, but changes a dialog's place or date only by merging a fresher message.
    std::vector<std::shared_ptr<TamorMessage>> dialogsArray;
    std::unordered_map<std::int64_t, std::shared_ptr<TamorMessage>> dialogsByUids;  // by dialog key
    std::map<std::string, std::vector<std::shared_ptr<PrintingUser>>> printingUsers;  // by printingKey
    std::vector<std::shared_ptr<TamorMessage>> pendingMessages;  // sent, not yet answered, in order
    // Why a failed message's last send failed, in the service's or the network's words (empty
    // when it did not fail or nothing was said), for the member deciding to send it again.
    std::string sendFailureOf(const std::shared_ptr<TamorMessage>& message) const;
    std::vector<std::pair<std::weak_ptr<TamorMessage>, std::string>> sendFailures;
    std::map<std::int64_t, bool> pendingRead;                    // mid -> read, while sends are pending
    std::map<std::int64_t, std::shared_ptr<TamorMessage>> myRecievedMessages;  // own messages held back
    int currentLoadingDialogsCount = 0;  // dialogs loaded so far: the next page's offset
    std::shared_ptr<core::Object> webViewStat;  // the hidden page the statistics report loads
    double lastStatTime = 0;                    // seconds since 1970; 0 never
    std::optional<std::int64_t> dialogsCount;   // dialogs on the service; none until a page says
    double lastOnlineTime = 0;                  // seconds since 1970; 0 never
    std::optional<double> dialogsUpdateTime;    // seconds since 1970 of the last good page
    int currentLoadingDialogsStatus = 0;        // 0 failed, 1 first page, 2 further page or update
    bool currentLoadingDialogsInProgress = false;
    std::vector<std::shared_ptr<TamorUser>> searchResultUser;
    std::vector<std::shared_ptr<core::Object>> searchResultMessages;  // messages and chats
    std::shared_ptr<TamorJSONRequestOperation> longPollOperation;    // the running poll, or none
    bool connectingToLongPoll = false;
    std::optional<std::string> uploadingImage;  // file path
    std::optional<std::string> l_server;        // host and path, no scheme
    std::optional<std::string> l_key;
    TamorValue l_ts;                         // empty: none
    std::weak_ptr<ui::View> showFromView;    // not kept alive by the engine
    std::string callPhone;
    std::string openUrl;
    std::shared_ptr<internal_getNotifications_res> notificationResult;
    double timeServerDiff = 0;  // local clock minus the service's, seconds
    std::shared_ptr<getCounters_res> counters;
    double lastSearchTime = 0;
    std::shared_ptr<TamorHTTPRequestOperation> wallUploadOperation;
    std::optional<std::string> uploadingVideo;  // file path
    std::map<std::string, std::shared_ptr<core::Object>> audioDictionary;
    std::shared_ptr<audio_getById_req> lastAudioQuery;

    // The one-second housekeeping timer (runs for the life of the engine).
    const core::Timer* housekeepingTimer() const { return timer_.get(); }

    // --- Dialog history, service notices, online reports and typing reports

    // The senders of forwarded messages that the memory cache lacks, each once, in order.
    // Removes the messages of a service answer whose id is not above 0: those ids belong to
    // failed messages kept here, and the service's copy must not overwrite one. Logs how many.
    static void dropMessagesWithoutServiceIds(std::vector<std::shared_ptr<TamorMessage>>& messages);
    static std::vector<std::int64_t> missingForwardedSenders(const std::vector<std::shared_ptr<TamorMessage>>& messages);
    // Tells the service the member is typing in a chat (chatId) or a private dialog (uid).
    void setActivityInChatToUser(const std::optional<std::int64_t>& chatId, const std::optional<std::int64_t>& uid);
    // The answer to an alert the engine showed (the notice alert has kNoticeAlertTag).
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex);
    // The full-screen movie player closed: the screen under it appears again.
    void controllerWillClose();
    // The setting that counts how often the notice was shown (3 once followed).
    static std::string noticeKey(const std::string& link, const std::string& message);
    static constexpr double kStatisticsInterval = 43200;  // seconds between statistics reports
    static constexpr double kOnlineInterval = 600;        // seconds between online reports
    static constexpr int kNoticeAlertTag = 123;
    static constexpr std::int64_t kNoticeFollowed = 3;
    // Where the statistics page is fetched (its answer is never read): through the transport,
    // unless a loader is set (tests record the address).
    using PageLoader = std::function<void(const std::string& url)>;
    void setStatisticsPageLoader(PageLoader loader) { statisticsPageLoader_ = std::move(loader); }

private:
    void historyPageDidLoad(const std::shared_ptr<TamorRequest>& request,
                            const std::shared_ptr<messages_getHistory_req>& carrier);
    void sendStatistics();
    void noticeDidLoad(const std::shared_ptr<TamorRequest>& request);
    void reportOnline(std::int64_t me);
    PageLoader statisticsPageLoader_;
    std::shared_ptr<ui::AlertViewDelegate> alertDelegate_;  // forwards the engine's alert answers

public:

protected:
    MessagesController();

private:
    void init();
    void dialogsPageDidLoad(const std::shared_ptr<TamorRequest>& request);
    void dialogsPageDidFail();
    // New messages, sending and read state.
    void newMessagesDidLoad(const std::shared_ptr<TamorRequest>& request);
    void alertForNewMessage(const std::shared_ptr<TamorMessage>& message, std::int64_t sender, bool forOpenChat);
    void messageDidSend(const std::shared_ptr<TamorMessage>& message, std::int64_t mid);
    // why: the service's or the transport's words for the failure, shown with the message.
    void messageDidFail(const std::shared_ptr<TamorMessage>& message, const std::string& why);
    void removePendingMessage(const std::shared_ptr<TamorMessage>& message);
    // Releases the held messages; false when none were held.
    bool releaseHeldMessages();
    void pushedChatDidLoad(const std::shared_ptr<TamorRequest>& request);
    // The next id for a message whose send failed, counting down from -1 across restarts.
    static std::int64_t takeLocalMessageId();

    RequestSender requestSender_;
    std::unique_ptr<core::Timer> timer_;

    // How much of the front of dialogsArray is known to be in order, and the entry that ends
    // that stretch (to notice when the list was changed other than through the merge).
    std::size_t sortedHead_ = 0;
    std::shared_ptr<TamorMessage> sortedHeadLast_;
    std::size_t trustedSortedHead() const;
    void setSortedHead(std::size_t count);
    void removeListedDialog(const std::shared_ptr<TamorMessage>& listed);
};
