#pragma once
// The news tab's three lists: the news feed (segment 0), the feedback list "Answers"
// (segment 1) and the comments feed (segment 2). Holds their items, flags and refresh headers,
// sends their first-page, refresh and older-page requests, merges every answer page, refreshes
// the feed every 60 s when it has been quiet for 10 minutes, and drives the headers from the
// tables' drags. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "news/NewsFeedSource.h"
#include "news/NewsListsDisplay.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/ui/ViewController.h"

class TamorNewsfeed;
class TamorNewsfeedComment;
class TamorNotification;
class TamorPost;
class TamorRequest;

class NewsViewController : public ui::ViewController {
public:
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
    void close();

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

private:
    explicit NewsViewController(std::shared_ptr<NewsFeedSource> source);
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
