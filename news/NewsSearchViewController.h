#pragma once
// The posts the service finds for a search text (a tapped hashtag), newest first, with
// pull-to-refresh and paging through a loading row at the end. A tapped post opens its
// comments, a tapped avatar its author's wall. Paging ends with a page that brings nothing new
// or that names no next page. Every request is bound to the screen's GUID and cancelled when
// it goes. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "news/CommentsViewControllerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "shell/ScreenRoles.h"
#include "views/PullToRefreshView.h"

class TamorPost;
class TamorRequest;

class NewsSearchViewController : public CContainerViewController,
                                 public NewsSearchScreen,
                                 public CommentsViewControllerDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr int kPageSize = 20;

    static std::shared_ptr<NewsSearchViewController> initWithString(const std::string& text);
    ~NewsSearchViewController() override;

    // Starts a new search on this screen.
    void setString(const std::string& text);
    void searchNewsForStringWithOffsetAndCountWithStartTimeAndEndTimeAndLastId(
        const std::string& text, const TamorValue& offset, const TamorValue& count, const TamorValue& startTime,
        const TamorValue& endTime, const TamorValue& lastId);
    static bool comparePostsByDateDescending(const std::shared_ptr<TamorPost>& a, const std::shared_ptr<TamorPost>& b);

    std::string guid;
    std::vector<std::shared_ptr<TamorPost>> newsfeeds;
    std::map<std::string, std::shared_ptr<TamorPost>> newsfeedsIds;
    std::string q;
    bool endReached = false;
    bool loading = false;
    double newsfeedsUpdateTime = 0;
    TamorValue nw_offset;
    int currentOrientation = 1;
    std::optional<ui::IndexPath> currentRow;
    double currentRowOffset = 0;

    std::shared_ptr<ui::TableView> WallTable;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override;
    void BackButtonPressed();
    void tapAvatar(ui::View& avatar);

    void postLikeCountDidChanged(const std::shared_ptr<TamorPost>& post) override;
    void postCommentCountDidChanged(const std::shared_ptr<TamorPost>& post) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool decelerate) override;

    // A post row's height for the orientation: a cut text counts its cut height plus the line
    // of the button that shows it in full.
    static double rowHeight(const TamorPost& post, int orientation);

private:
    NewsSearchViewController() = default;
    void searchDidFinish(const std::shared_ptr<TamorRequest>& request);
    void searchDidFail();
    void finishHeader();
};
