#pragma once
// A community's discussion board: one section per topic, its title and comment count above
// the avatar, name, text and time of the last comment. 20 topics a page, the next asked for
// when the last topic's title row is drawn; a pull reloads from the first page. The add button
// (when the member may add topics) opens the new topic form; the title row opens the thread at
// its first page, the last-comment row at its newest. A topic's author and the community's
// administrators may delete it.
//
// Every board open for the same community takes each answer for it. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "views/PullToRefreshView.h"
#include "views/TabletDeleteMenu.h"
#include "walls/TopicDelegates.h"

class TamorGroup;
class TamorTopic;

class GroupTopicsViewController : public CContainerViewController,
                                  public TopicCommentsViewControllerDelegate,
                                  public TopicCreateViewControllerDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr int kPage = 20;
    static constexpr double kTitleRowHeight = 44;
    static constexpr double kLastCommentRowHeight = 64;

    static std::shared_ptr<GroupTopicsViewController> initWithGid(const std::shared_ptr<TamorGroup>& group);
    ~GroupTopicsViewController() override;

    std::string guid;
    std::shared_ptr<TamorGroup> gid;
    std::map<std::int64_t, std::shared_ptr<TamorTopic>> getGroupDict;
    std::vector<std::shared_ptr<TamorTopic>> getGroupsArray;
    bool loading = false;
    double getGroupsUpdateTime = 0;
    int totalGroupCount = 0;
    bool endReached = false;
    TabletDeleteMenu deleteMenu;

    std::shared_ptr<ui::Button> BackButton, plusButton;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::View> loadingView;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    // Whether the header shows the add button.
    bool showsPlusButton() const { return plusShown_; }

    void BackButtonPressed();
    void plusButtonPressed();
    void groupTopicsDidFinishLoading(const core::Notification& n);
    void topicDidCreated(const std::shared_ptr<TamorTopic>& topic) override;
    void topicCommentCountDidChanged(const std::shared_ptr<TamorTopic>& topic) override;
    // The table's footer is the loading view while a page is due.
    void updateLoadingView();
    // The member wrote the topic, or administers the community.
    bool canDeleteTopic(const TamorTopic& topic) const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;

    int numberOfSectionsInTableView(ui::TableView& t) override;
    int tableViewNumberOfRowsInSection(ui::TableView& t, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double tableViewHeightForFooterInSection(ui::TableView&, int) override { return 0; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& t, ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool decelerate) override;

private:
    GroupTopicsViewController() = default;
    void requestPage(int offset);
    void setPlusButtonShown(bool shown);
    ui::TableViewCellPtr titleCell(ui::TableView& t, int section);
    ui::TableViewCellPtr lastCommentCell(ui::TableView& t, const TamorTopic& topic);
    bool plusShown_ = false;
};
