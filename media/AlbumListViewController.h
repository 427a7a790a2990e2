#pragma once
// The albums of one owner (a member, or a group as its negated id), audio or video: their
// titles in pages of 100 with a paging row and pull to refresh; a row opens the album's list,
// which gets the picker delegate and the admin flag of this screen. Albums are not deleted here.
// The two kinds differ only in their Kind. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/api/TamorRequest.h"
#include "SDK/model/TamorAlbum.h"
#include "SDK/model/TamorValue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "views/PullToRefreshView.h"

class AlbumListViewController : public CContainerViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr int kPageCount = 100;
    static constexpr double kAlbumRowHeight = 44;

    struct Kind {
        const char* notification;
        const char* titleKey;
        const char* pagingKeys[4];  // no, 1, 2, 3
    };

    ~AlbumListViewController() override;

    TamorValue ownerId;
    std::string guid;
    std::vector<std::shared_ptr<TamorAlbum>> getAlbumsArray;
    std::map<std::string, std::shared_ptr<TamorAlbum>> getAlbumsDict;
    int totalAlbumsCount = 0;
    bool loading = true;
    bool endReached = false;
    double albumsUpdateTime = 0;
    bool isAdmin = false;
    std::weak_ptr<ui::ViewController> delegateScreen;
    std::optional<ui::IndexPath> selectedRow;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;

    void requestPage(int offset);
    void checkData();
    void openAlbumAtRow(int row);
    void BackButtonPressed();
    void cancelEditing() { selectedRow.reset(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCellEditingStyle::None;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;

protected:
    explicit AlbumListViewController(const Kind& kind) : kind_(kind) {}
    // Starts observing and asks for the first page; called once by the subclass's maker.
    void start(const TamorValue& owner);
    virtual std::shared_ptr<TamorRequest> sendPage(int offset) = 0;
    // The page a finished request carries: nullopt without a list; count the total reported.
    virtual TamorList<TamorAlbum> albumsOf(const TamorRequest& request, TamorValue& count) const = 0;
    virtual ui::ViewControllerPtr listForAlbum(const std::shared_ptr<TamorAlbum>& album) = 0;

private:
    void albumsDidFinishLoadingWithStatus(const core::Notification& n);
    const Kind& kind_;
};
