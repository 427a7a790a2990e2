#pragma once
// The news tab: three lists, the news feed (segment 0), the feedback list "Answers" (segment 1)
// and the comments feed (segment 2), one shown at a time under a segment bar. Holds their
// items, flags and refresh headers, sends their first-page, refresh and older-page requests,
// merges every answer page, refreshes the feed every 60 s when it has been quiet for 10
// minutes, and drives the headers from the tables' drags. The tables open what a row names
// (comments, walls, the people of a feedback item), delete the member's own posts, keep their
// reading position across a rotation, and the first news row writes a post or posts a photo.
// The lists work without the view (the tests drive them so). Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "news/CommentsViewControllerDelegate.h"
#include "news/NewsFeedSource.h"
#include "news/NewsListsDisplay.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TableView.h"
#include "shell/ContainerViewController.h"
#include "shell/ScreenRoles.h"
#include "views/PullToRefreshView.h"
#include "views/UISegmentedControlMy.h"
#include "walls/TopicDelegates.h"

class TamorNewsfeed;
class TamorNewsfeedComment;
class TamorNotification;
class TamorPost;
class TamorRequest;
class TamorUser;

class NewsViewController : public ContainerViewController,
                           public NewsTabScreen,
                           public SegmentedTabScreen,
                           public NewsListsDisplay,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::ActionSheetDelegate,
                           public ui::ImagePickerControllerDelegate,
                           public CommentsViewControllerDelegate,
                           public TopicCommentsViewControllerDelegate {
public:
    static constexpr double kInfoRowHeight = 45;
    // Observes the notifications, sends the first news page and starts the refresh timer.
    static std::shared_ptr<NewsViewController> create(std::shared_ptr<NewsFeedSource> source);
    ~NewsViewController() override;

    // The news feed, newest first, and every item merged since the last reset by key.
    std::vector<std::shared_ptr<TamorNewsfeed>> newsfeeds;
    std::map<std::string, std::shared_ptr<TamorNewsfeed>> newsfeedsIds;
    bool loading = true;
    bool endReached = false;
    double newsfeedsUpdateTime = 0;
    NewsRefreshHeader pullToRefreshView;

    // The comments feed, in the order of the answers.
    std::vector<std::shared_ptr<TamorNewsfeedComment>> newsfeedsComments;
    std::map<std::string, std::shared_ptr<TamorNewsfeedComment>> newsfeedsCommentsIds;
    bool newsfeedsCommentsLoading = false;
    bool newsfeedsCommentsendReached = true;
    double newsfeedsCommentsUpdateTime = 0;
    NewsRefreshHeader pullToRefreshViewComments;

    // Every feedback item received, the shown ones, and all by key.
    std::vector<std::shared_ptr<TamorNotification>> feedbacks;
    std::vector<std::shared_ptr<TamorNotification>> feedbacksFiltered;
    std::map<std::string, std::shared_ptr<TamorNotification>> feedbacksIds;
    bool feedbackLoading = false;
    bool feedbackEndReached = true;
    double feedbackUpdateTime = 0;
    NewsRefreshHeader pullToRefreshViewFeedback;

    // The orientation rows are measured for, and the segment shown (kept by the screen).
    int currentOrientation = 1;
    int selectedSegment = 0;

    // Tables that show the lists (weak; may be none).
    void setDisplay(std::weak_ptr<NewsListsDisplay> display) { display_ = std::move(display); }

    // Item keys and order.
    static std::string newsKey(const TamorNewsfeed& item);
    static std::string commentsKey(const TamorNewsfeedComment& item);
    static std::string feedbackKey(const TamorNotification& item);
    static bool newsDateComparator(const std::shared_ptr<TamorNewsfeed>& a, const std::shared_ptr<TamorNewsfeed>& b);
    // A post's row height; a collapsed post shows its cut text plus the 17-pt "more" line.
    static double newsRowHeight(const TamorPost& post, int orientation);
    // Whether the Answers list shows a feedback item of this type.
    static bool isShownFeedbackType(const std::string& type);

    // Events.
    void checkData();
    void updateNews();
    void applicationDidBecomeActive();
    void wallPostAdded();
    void wallPostPerformDeleteFromWall(const std::shared_ptr<TamorPost>& post);
    void userBecomeOnlineOrOffline();
    void newsDidLoaded(const std::shared_ptr<TamorRequest>& request);
    void newsCommentsDidLoaded(const std::shared_ptr<TamorRequest>& request);
    void feedbackDidLoaded(const std::shared_ptr<TamorRequest>& request);
    // Stops the refresh timer (the root is going).
    void close() override;

    // A table's drags, by the list it shows.
    void scrollViewWillBeginDragging(NewsList list);
    void scrollViewDidScroll(NewsList list, double contentOffsetY);
    void scrollViewDidEndDragging(NewsList list, double contentOffsetY);
    // The loading row at the end of a list asks for the page before its last item.
    void loadOlderPage(NewsList list);

    // The first-page and refresh requests, as the screen's segment switch sends them too.
    void sendNewsFirstPage();
    void sendNewsRefresh();
    void sendCommentsFirstPage();
    void sendFeedbackFirstPage();

    // --- The screen
    std::shared_ptr<ui::TableView> WallTable, WallTableComments, WallTableFeedback;
    std::shared_ptr<ui::TableViewCell> InfoViewCell;
    std::shared_ptr<ui::View> BarView, iPadBarView, writeNewPhotoButtonView;
    std::shared_ptr<UISegmentedControlMy> BarViewSegment, iPadBarViewSegment;
    std::shared_ptr<ui::Button> writeNewPostButton, writeNewPhotoButton;
    std::shared_ptr<PullToRefreshView> refreshView, refreshViewComments, refreshViewFeedback;
    // The news row whose delete menu is open (tablet).
    std::optional<ui::IndexPath> selectedRow;
    // Reading positions kept across a rotation.
    std::optional<ui::IndexPath> currentRow, currentRowComments, currentRowFeedbacks;
    double currentRowOffset = 0, currentRowOffsetComments = 0, currentRowOffsetFeedbacks = 0;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override;

    // The segment bars' actions.
    void selectTab();
    void iPadSelectTab();
    void setSelectedSegmentIndex(int index) override;

    // The post composer for the member's own wall, starting with a picked photo or video when
    // one is given; it tells the news screen postDidSended and wallPostWillDismiss. With none
    // installed the first row's buttons open nothing.
    using ComposerFactory = std::function<ui::ViewControllerPtr(
        const std::shared_ptr<TamorUser>& owner, const std::shared_ptr<NewsViewController>& news,
        const ui::ImagePickerMediaInfo* picked)>;
    static void setComposerFactory(ComposerFactory factory);
    static bool hasComposerFactory();
    void postDidSended(const std::shared_ptr<TamorPost>& post);
    void wallPostWillDismiss();

    // Posting from the first news row.
    void newMessageButtonPressed();
    void newMessagePhotoButtonPressed();
    void actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    // The table of a list and the list of a table.
    std::shared_ptr<ui::TableView> tableFor(NewsList list) const;
    std::optional<NewsList> listFor(const ui::TableView& table) const;

    // --- Tables
    int numberOfSectionsInTableView(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool decelerate) override;
    // Opens the wall of the owner id the tapped avatar carries as its tag.
    void tapAvatar(ui::View& avatar);
    // A long press on a news row (tablet): the delete menu at point (in the table).
    void performEditAt(const ui::IndexPath& ip, ui::Point point);
    void deleteRow();
    void cancelEditing();
    // Heights of the Comments and Answers rows.
    double commentsRowHeight(std::size_t index) const;
    double feedbackRowHeight(std::size_t index) const;

    // --- Screens opened from the rows
    void postLikeCountDidChanged(const std::shared_ptr<TamorPost>& post) override;
    void postCommentCountDidChanged(const std::shared_ptr<TamorPost>& post) override;
    void topicCommentCountDidChanged(const std::shared_ptr<TamorTopic>& topic) override;
    void replyControllerDidClosed();

    // --- What the lists ask of the tables
    void reloadList(NewsList list) override;
    double contentOffsetY(NewsList list) const override;
    void setContentOffsetY(NewsList list, double y) override;
    void animateTopInset(NewsList list, double inset, double seconds, std::function<void()> done) override;
    void showHeader(NewsList list) override;

private:
    explicit NewsViewController(std::shared_ptr<NewsFeedSource> source);
    void setHeaderStatus(NewsList list, int status);
    std::shared_ptr<PullToRefreshView> headerView(NewsList list) const;
    ui::TableViewCellPtr newsPostCell(ui::TableView& table, const ui::IndexPath& ip);
    ui::TableViewCellPtr commentsCell(ui::TableView& table, const ui::IndexPath& ip);
    ui::TableViewCellPtr feedbackCell(ui::TableView& table, const ui::IndexPath& ip);
    ui::TableViewCellPtr pagingCell(ui::TableView& table, NewsList list);
    void selectFeedback(std::size_t index);
    void selectComments(std::size_t index);
    ui::ViewControllerPtr topicThread(const std::shared_ptr<TamorTopic>& topic, std::int64_t gid);
    void keepAnchor(ui::TableView& table, std::optional<ui::IndexPath>& row, double& fraction);
    void restoreAnchor(NewsList list, std::optional<ui::IndexPath>& row, double& fraction);
    double rowTop(NewsList list, const ui::IndexPath& ip);
    double rowHeight(NewsList list, const ui::IndexPath& ip);
    void showComposer(const ui::ImagePickerMediaInfo* picked);
    std::shared_ptr<ui::TableView> makeTable(NewsList list);
    void init();
    NewsRefreshHeader& header(NewsList list);
    double updateTime(NewsList list) const;
    void reload(NewsList list);
    void finishLoading(NewsList list);
    void sendRefresh(NewsList list);

    std::shared_ptr<NewsFeedSource> source_;
    std::weak_ptr<NewsListsDisplay> display_;
    std::unique_ptr<core::Timer> updateTimer_;
    core::RunLoop::TimerId activeDelay_ = 0;
};
