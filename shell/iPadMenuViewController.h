#pragma once
// The tablet's left column: nine rows, each opening one of the main screens as the first and
// only pane. Screens are made the first time their row is chosen and kept, so a row chosen
// again brings back the same screen (News and Answers share the news screen; Photos, Music and
// Video share the media screen, each on its own segment). The Messages and Friends rows carry
// the engine's unread counters as badges. Main thread only.
#include <array>
#include <memory>
#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shell/ShellNeighbours.h"

class ContainerViewController;
class PanestackViewController;

class iPadMenuViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int kRowCount = 9;
    static constexpr double kRowHeight = 45;
    static constexpr double kPaneWidth = 480;
    static constexpr int kMessagesRow = 3;
    static constexpr int kFriendsRow = 5;
    static constexpr double kBadgeCenter = 50;

    struct Row {
        const char* icon;
        const char* titleKey;
        ShellNeighbours::Tab screen;
        int segment;  // -1: none
    };
    static const std::array<Row, kRowCount>& rows();

    // Builds the view in frame and opens row 0 in panes.
    static std::shared_ptr<iPadMenuViewController> initWithFrame(const ui::Rect& frame,
                                                                 std::weak_ptr<PanestackViewController> panes);
    ~iPadMenuViewController() override;

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return kRowCount; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    // "userDidLoaded": the own profile goes to the page, once it exists.
    void mySelfDidLoaded(const core::Notification& notification);
    // "countersDidChanged": the badges are drawn again, the chosen row stays chosen.
    void unreadMessagesDidChanged();

    // The badge of a count: its background and label frames (x centred on kBadgeCenter).
    struct BadgeFrames {
        ui::Rect background;
        ui::Rect label;
    };
    static BadgeFrames badgeFramesForTextWidth(double textWidth, double screenScale);
    // The counter a row shows, 0 for none.
    static long long counterForRow(int row);

    const std::shared_ptr<ui::TableView>& table() const { return table_; }
    const std::shared_ptr<ContainerViewController>& newsView() const { return newsView_; }
    const std::shared_ptr<ContainerViewController>& wallView() const { return wallView_; }
    const std::shared_ptr<ContainerViewController>& messagesView() const { return messagesView_; }
    const std::shared_ptr<ContainerViewController>& mediaView() const { return mediaView_; }
    const std::shared_ptr<ContainerViewController>& contactsView() const { return contactsView_; }
    const std::shared_ptr<ContainerViewController>& groupsView() const { return groupsView_; }

protected:
    iPadMenuViewController() = default;

private:
    void build(const ui::Rect& frame);
    std::shared_ptr<ContainerViewController>& screenFor(ShellNeighbours::Tab tab);

    std::weak_ptr<PanestackViewController> panes_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ContainerViewController> newsView_, wallView_, messagesView_, mediaView_, contactsView_,
        groupsView_;
};
