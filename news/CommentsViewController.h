#pragma once
// The screen of one commented object (a wall post, a photo or a video) with its comment
// thread. It loads the newest page of comments, pages back through older ones, refreshes when
// pulled up past the last row, keeps the object's like count current and, for a post with a
// poll, shows the poll. Exactly one of currentPost(), currentPhoto() and currentVideo() is set; it
// decides the object kind everywhere (tested in that order).
//
// Every request the screen sends is bound to its GUID and cancelled when it goes away. Main
// thread only. Make it with one of the three initialisers; the view is loaded on first use,
// and answers that arrive before it act on the model alone.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPoll.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorVideo.h"
#include "news/CommentsViewControllerDelegate.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GrowingTextView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shell/CContainerViewController.h"
#include "shell/ScreenRoles.h"
#include "views/CommentInputHost.h"
#include "views/PullToRefreshView.h"

class TamorRequest;
class execute_req;
class VideoViewCell;
class CommentReplyViewController;
class CommentReplyViewControllerDelegate;

class CommentsViewController : public CContainerViewController,
                               public CommentsScreen,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public CommentInputHost,
                               public ui::ActionSheetDelegate,
                               public ui::AlertViewDelegate {
public:
    static constexpr int kPageSize = 20;
    // The paging row's height while older comments can be fetched.
    static constexpr double kPagingRowHeight = 38;

    static std::shared_ptr<CommentsViewController> initWithPost(const std::shared_ptr<TamorPost>& post);
    static std::shared_ptr<CommentsViewController> initWithPhoto(const std::shared_ptr<TamorPhoto>& photo);
    static std::shared_ptr<CommentsViewController> initWithVideo(const std::shared_ptr<TamorVideo>& video);
    ~CommentsViewController() override;

    // --- The object and its comments (the shell finds an open screen by its object)
    std::shared_ptr<TamorPost> currentPost() const override { return currentPost_; }
    std::shared_ptr<TamorPhoto> currentPhoto() const override { return currentPhoto_; }
    std::shared_ptr<TamorVideo> currentVideo() const override { return currentVideo_; }
    std::shared_ptr<TamorPoll> poll;
    // Newest first, as the service pages them; the table shows them oldest at the top.
    std::vector<std::shared_ptr<TamorComment>> comments;
    // Every comment of `comments` whose id is known, by id.
    std::map<std::int64_t, std::shared_ptr<TamorComment>> commentCids;
    int totalCommentsCount = 0;
    bool endReached = false;
    bool loading = false;
    bool reloading = false;
    double commentsUpdateTime = 0;
    // After the first page arrives, scroll once to the newest comment (set by the opener).
    bool scrollToDown = false;
    // Not kept alive by the screen.
    std::weak_ptr<CommentsViewControllerDelegate> delegate;
    std::string guid;
    std::shared_ptr<TamorComment> selectedComment;
    std::optional<ui::IndexPath> selectedRow;
    // The reply target chosen from a comment's menu: the answered comment, the object's owner
    // and the answered author (a member id, or a group id negated).
    TamorValue replyToCid, replyTyUid, replyToOwnerUid;
    bool loadingOwner = false;

    // --- Where the photo viewer that opened the screen was (set by that viewer)
    bool oppenedFromPhoto = false;
    std::vector<std::shared_ptr<TamorPhoto>> restorePhotosArray;
    int restorePhotoNum = 0;
    int restoreCount = 0;
    TamorValue restoreAlbumId, restoreOwnerId;
    std::weak_ptr<ui::View> restoreShowFromView;

    // --- Views
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    std::shared_ptr<ui::Button> LikeButton;
    std::shared_ptr<ui::Button> NewMessageButton;
    std::shared_ptr<ui::Button> RepostButton;
    std::shared_ptr<ui::View> pollView;
    // The input bar: the growing field in its clipping view over its background, the send
    // button; the tablet's button bar (like, repost, new comment) stands where the bar hides.
    std::shared_ptr<ui::View> DownView;
    std::shared_ptr<ui::View> ButtonsView;
    std::shared_ptr<ui::View> ClippingView;
    std::shared_ptr<ui::ImageView> MessageBackground;
    std::shared_ptr<ui::GrowingTextView> MessageField;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::Button> ExportButton;
    std::shared_ptr<ui::View> ExportButtonView;
    std::shared_ptr<ui::View> TopView;
    // The one video row, kept so that a video playing in it keeps playing through reloads.
    std::shared_ptr<VideoViewCell> videoCell;
    // The repost alert's field, while that alert is up.
    std::shared_ptr<ui::TextField> enterStatusField;
    ui::Size enterStatusFieldSize;

    // --- Layout state
    core::Orientation currentOrientation = core::Orientation::Portrait;
    double videoHeight = 0;
    std::optional<ui::IndexPath> currentRow;
    double currentRowOffset = 0;

    // --- Layout (reason 0: rotation or keyboard hidden; 1: the field's height; 2: keyboard shown
    // or, on the tablet, editing began or ended)
    void updateInterfaceForOrientationFromTextChange(core::Orientation orientation, int reason) override;
    void placePullToRefreshView();

    // --- Composer
    void SendButtonPressed();
    void cancelButtonPressed();
    void newMessageButtonPressed();
    // The answer item of a comment's menu: pre-fills the author's name and raises the keyboard.
    void enterReplyStateForComment(const std::shared_ptr<TamorComment>& comment);
    // The text as it is sent: trimmed, runs of line feeds cut to two, runs of spaces to one.
    static std::string normalizedCommentText(const std::string& text);
    // The mention markup for an answer to owner (member id, or group id negated) whose cached
    // name begins the text; the text unchanged otherwise.
    static std::string mentionMarkup(const std::string& text, std::int64_t owner);
    // Also moves the pull-to-refresh footer under the list again.
    void keyboardWillBeHidden(const core::Notification& n) override;

    // --- Actions on comments and on the object
    // Tags of the sheets and the alert, told apart in one delegate method each.
    enum SheetTag { kPostCommentMenu = 1, kPostCommentMenuNoAnswer, kObjectCommentMenu, kObjectCommentMenuNoAnswer,
                    kVideoShareMenu, kPostShareMenu };
    static constexpr int kRepostAlert = 2;
    void openCommentMenuForRow(int row);
    bool canDeleteCommentAtRow(int row) const;
    void deleteCommentAtRow(int row);
    void RepostButtonPressed();
    void ExportButtonPressed();
    void BackButtonPressed();
    // The reply form for a comment, presented over the screen.
    void openReplyFormForComment(const std::shared_ptr<TamorComment>& comment);

    // --- Gestures
    void tap();
    void tapAvatar(std::int64_t owner, const std::shared_ptr<ui::View>& from);
    void likeTap();
    void likeTapComment(std::int64_t cid);
    void photoTap();
    void press(ui::Point at, bool repost);
    void performEdit(const ui::TableViewCell& cell, ui::Point at);
    void copyText();
    void copyRepost();
    void deleteRow();
    void cancelEditing();

    // --- Loading
    // The next older page (offset = loaded comments, count 20), when more can be fetched and
    // no page is in flight; what the paging row does when tapped.
    void loadOlderComments();
    // The like button: likes or unlikes the object here at once, then tells the service.
    void likeButtonPressed();
    // Redraws the like button and the header for the object's like state.
    void likesDidUpdated();
    bool moreCanBeFetched() const;
    bool pagingRowPresent() const;

    // --- Video requests (the screen talks to the service itself for a video)
    std::shared_ptr<execute_req> loadVideoCommentsForVidAndOwnerWithOffsetAndCount(const TamorValue& vid,
                                                                                   const TamorValue& owner,
                                                                                   int offset, int count);
    void loadVideoLikes();
    void addVideoCommentForVidAndOwnerWithComment(const TamorValue& vid, const TamorValue& owner,
                                                  const std::shared_ptr<TamorComment>& comment);
    void deleteVideoCommentForCidAndOwner(const TamorValue& cid, const TamorValue& owner);
    void updateVideoHeight();
    // The scripts, filled with the given numbers.
    static std::string videoCommentsScript(std::int64_t vid, std::int64_t owner, int offset, int count);
    static std::string videoLikesScript(std::int64_t vid, std::int64_t owner);

    // --- Poll block
    void generatePollView();
    // What a vote button does: counts the vote locally, sends it and shows the results.
    void voteForAnswerAtIndex(size_t index);

    // --- Notification handlers
    void wallCommentsDidLoaded(const core::Notification& n);
    void photosCommentsDidLoaded(const core::Notification& n);
    void wallCommentAdded(const core::Notification& n);
    void likeListDidLoaded(const core::Notification& n);
    void userBecomeOnline(const core::Notification& n);
    void userBecomeOffline(const core::Notification& n);
    void pollInfoDidLoaded(const core::Notification& n);

    // --- View
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void didRotateFromInterfaceOrientation(core::Orientation old) override;

    // --- Field, sheets, alert
    void actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override;

    // --- Table
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double tableViewHeightForFooterInSection(ui::TableView&, int) override { return 0; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool decelerate) override;

    // The comment a row of section 2 shows (oldest at the top).
    std::shared_ptr<TamorComment> commentForRow(int row) const;

private:
    ui::TableView* inputList() override { return table.get(); }
    CommentsViewController();
    void observeCommonNotifications();
    void observe(const char* name, void (CommentsViewController::*handler)(const core::Notification&));
    // One page of comments, from whichever request brought it; response null when it failed.
    void mergeCommentsPage(std::int64_t offset, const TamorValue* count,
                           const TamorList<TamorComment>* pageComments, bool hasResponse);
    void mergeCommentsRequest(const std::shared_ptr<TamorRequest>& request);
    void refreshByPullingUp();
    bool pulledPastEnd() const;
    void buildInputBar();
    void restoreReadingPosition();
    ui::TableViewCellPtr authorCell(ui::TableView& t);
    ui::TableViewCellPtr objectCell(ui::TableView& t);
    ui::TableViewCellPtr pagingCell(ui::TableView& t);
    ui::TableViewCellPtr commentCell(ui::TableView& t, int row);
    void openAuthorPage(std::int64_t owner);
    std::int64_t objectOwner() const;
    void likeComment(const std::shared_ptr<TamorComment>& comment);
    // The reply form open over the screen, until it closes.
    std::shared_ptr<CommentReplyViewController> replyForm_;
    std::shared_ptr<CommentReplyViewControllerDelegate> replyFormListener_;
    void reloadTable();
    bool isPortrait() const;
    // The first page again, or an older one: bound to the GUID, loading set.
    void requestCommentsPage(int offset);
    // The offset of the page last asked for, until its answer is merged; -1 when none is
    // awaited. Answers to earlier page requests may still arrive (opening asks more than
    // once, a refresh overtakes an older page): they are dropped, so the thread is never
    // reset by an answer the member has moved past.
    std::int64_t awaitedPageOffset_ = -1;
    void requestLikeCount();
    void videoCommentsDidLoad(const std::shared_ptr<TamorRequest>& request, const std::shared_ptr<TamorRequest>& carrier);
    double objectRowHeight();

    std::shared_ptr<TamorPost> currentPost_;
    std::shared_ptr<TamorPhoto> currentPhoto_;
    std::shared_ptr<TamorVideo> currentVideo_;
};
