#pragma once
// The profile page of one member or one community: a header (photo, name, online or last-seen
// line, city line, friend / message / call buttons, a sideways strip of the owner's photos, the
// write-post bar), the owner's wall with paging and pull to refresh, and an information page
// (status, counters, icon rows, relatives, title-value rows, one action row) reached through
// a two-segment control in the title bar. The same class is the member's own page in the tab
// bar (initForTabBar).
//
// The first setUser / setGroup binds the page to its owner for its life and sends the first
// requests (profile or community page, wall page 0 of 20, photo page 0 of 12), bound to the
// page's GUID; later calls with fresher records of the same owner rebuild only the header and
// the information. Answers for other screens' requests never touch the page, except fresh
// records of the same member or community. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "shell/ContainerViewController.h"
#include "shell/ScreenRoles.h"
#include "views/PullToRefreshView.h"
#include "views/UISegmentedControlMy.h"
#include "walls/BackUITableView.h"
#include "views/TabletDeleteMenu.h"
#include "walls/NewStatusViewController.h"
#include "walls/NewWallPostViewController.h"

class TamorUser;
class TamorGroup;
class TamorPost;
class TamorAudio;
class TamorPhoto;
class TamorRequest;
class WallViewCell;

class WallViewController : public ContainerViewController,
                           public WallScreen,
                           public WallTabScreen,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::AlertViewDelegate,
                           public ui::ActionSheetDelegate,
                           public ui::ImagePickerControllerDelegate,
                           public NewWallPostViewControllerDelegate,
                           public NewStatusViewControllerDelegate {
public:
    static constexpr int kWallPageSize = 20;
    static constexpr int kPhotoPageSize = 12;
    static constexpr double kLoadingRowHeight = 50;
    static constexpr int kBannedErrorCode = 18;
    // Alert tags.
    static constexpr int kAddFriendAlert = 100;
    static constexpr int kDeleteFriendAlert = 888;
    static constexpr int kCallPhoneAlert = 999;
    // The separator of a title-value row's title and value.
    static constexpr const char* kInfoSeparator = "\xC5\x93";

    // What the page opens that lives in other subsystems, installed by the program; a screen
    // not installed opens nothing.
    struct Screens {
        // The screen a counter button opens (code "f", "mut", "folu", "p", "a", "v", "g",
        // "doc", "top", "fol"), or null.
        std::function<ui::ViewControllerPtr(const std::string& code, WallViewController& page)> counter;
        // The settings screen (the own page's left bar button).
        std::function<ui::ViewControllerPtr()> settings;
        // The comments screen of a post of the wall, telling the page of its like and comment
        // counts (postCountsDidChange); null opens it through the link screens, untold.
        std::function<ui::ViewControllerPtr(const std::shared_ptr<TamorPost>& post, WallViewController& page)> postComments;
        // Plays the track a member's status names and gives the player screen to open.
        std::function<ui::ViewControllerPtr(const std::shared_ptr<TamorAudio>& track)> playStatusAudio;
    };
    static void setScreens(Screens screens);
    static const Screens& screens();

    static std::shared_ptr<WallViewController> init();
    static std::shared_ptr<WallViewController> initForTabBar();
    ~WallViewController() override;

    // --- Owner
    std::shared_ptr<TamorUser> ownerUser() const override { return ownerUser_; }
    std::shared_ptr<TamorGroup> ownerGroup() const override { return ownerGroup_; }
    void setUser(const std::shared_ptr<TamorUser>& user) override;
    void setGroup(const std::shared_ptr<TamorGroup>& group);
    void selectFirstSegment() override;
    // The member's uid, or the community's gid negated; 0 without an owner.
    std::int64_t ownerId() const;
    bool isOwnPage() const;
    const std::string& guid() const { return guid_; }

    // --- State (read by the tests and the tour)
    bool isTabBar = false;
    bool updated = false;
    bool fullInfoLoaded = false;
    bool deletedOrBanned = false;
    bool loading = false;
    bool loadingPhotos = false;
    std::vector<std::shared_ptr<TamorPost>> wallPosts;
    std::map<std::int64_t, std::shared_ptr<TamorPost>> wallPostsPids;
    int totalWallPostsCount = 0;
    bool endReached = false;
    double wallPostsUpdateTime = 0;
    std::vector<std::shared_ptr<TamorPhoto>> getPhotosArray;
    std::map<std::int64_t, std::shared_ptr<TamorPhoto>> getPhotosDict;
    int totalPhotosCount = 0;
    bool endReachedPhotos = false;
    std::vector<std::string> imagesArray;  // icon names
    std::vector<std::string> textArray;
    std::vector<std::string> imagesTypeArray;
    std::vector<std::string> infoArray;
    std::vector<std::string> counterArray;
    std::vector<std::string> counterType;
    std::string cityString;
    int statusSection = -1, contentSection = -1, infoSection = -1, relativesSection = -1, subInfoSection = -1;
    double profileHeight = 90;
    double statusHeight = 0;
    std::string callPhone;
    core::Orientation currentOrientation = core::Orientation::Portrait;
    // The wall row at the top before a rotation and the part of it scrolled out of view, so the
    // same post stays at the top in the new orientation.
    std::optional<ui::IndexPath> currentRow;
    double currentRowOffset = 0;
    // The wall's content offset that puts the row at the top with the fraction hidden, from the
    // row heights of the current orientation.
    double offsetForRow(const ui::IndexPath& row, double fraction);

    // --- Views
    std::shared_ptr<BackUITableView> WallTable;
    std::shared_ptr<BackUITableView> InfoTable;
    // The photo strip: thumbnails side by side in photosScroll, which scrolls sideways inside
    // photosScrollParent.
    std::shared_ptr<ui::View> photosScroll;
    std::shared_ptr<ui::ScrollView> photosScrollParent;
    std::shared_ptr<ui::TableViewCell> InfoViewCell;
    std::shared_ptr<ui::View> AvatarView;
    std::shared_ptr<ui::ImageView> AvatarImage;
    std::shared_ptr<ui::ImageView> Image;
    std::shared_ptr<ui::Label> NameLabel, OnlineLabel, CityLabel, NameInfoLabel, BannedLabel;
    std::shared_ptr<ui::Button> addToFriendsButton, writeMessageButton, callButton, writeNewPostButton,
        writeNewPhotoButton, BackButton, SettingsButton, ExportButton;
    std::shared_ptr<ui::View> callButtonView, writeNewPhotoButtonView, SettingsButtonView, ExportButtonView;
    std::shared_ptr<ui::ImageView> BackgroundImage;
    std::shared_ptr<ui::View> BarView;
    std::shared_ptr<UISegmentedControlMy> BarViewSegment;
    std::shared_ptr<ui::View> InfoView;
    std::shared_ptr<ui::View> backTableView;
    std::shared_ptr<ui::ImageView> backTableImageView;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    TabletDeleteMenu deleteMenu;

    // --- View life
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation, double duration) override;

    // --- Header
    // The header width: 480 on the tablet, the long side in phone landscape, else 320.
    static double headerWidth(core::Orientation orientation);
    void updateProfileCellForOrientation(core::Orientation orientation);
    void updateNameInfoLabelForOrientation(core::Orientation orientation);
    void updateAvatar();
    void updateCurrentUserOnline();
    // Whether the signed-in member may post on this wall, and which buttons the header shows.
    bool canPost() const;
    bool showsAddButton() const;
    bool showsMessageButton() const;
    bool showsCallButton() const;

    // --- Answers
    void wallDidLoaded(const std::shared_ptr<TamorRequest>& request);
    void photosAllDidFinishLoading(const std::shared_ptr<TamorRequest>& request);
    void wallPostPerformAdd(const std::shared_ptr<TamorPost>& post);
    void wallPostPerformDelete(std::int64_t postId);
    void wallPostAdded(const std::shared_ptr<TamorPost>& post);
    void postDidSended(const std::shared_ptr<TamorPost>& post) override;
    void wallPostWillDismiss() override;
    void onlineChanged(std::int64_t uid);

    // --- Tables
    static double rowHeightForPhoto(const TamorPhoto& photo, bool firstOrLast);
    double postRowHeight(const TamorPost& post) const;
    bool landscape() const { return core::isLandscape(currentOrientation); }
    int numberOfSectionsInTableView(ui::TableView& table) override;
    int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& table, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& ip) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool decelerate) override;
    void selectTab();
    // Sends the profile, wall and photo page 0 again (pull to refresh).
    void refresh();
    void scrollWallToTop();
    // Lays the strip's thumbnails out again; asks for the next photos once the last one shows.
    void reloadPhotoStrip();
    void photoStripDidScroll();
    // Whether the post may be deleted by the signed-in member on this page.
    bool canDeletePost(const TamorPost& post) const;

    // --- Information table
    // Counter grid geometry for the display: width, columns, button width and the gap.
    struct Grid {
        double width;
        int columns;
        double button;
        int gap;
    };
    static Grid counterGrid(core::Orientation orientation);
    static double counterGridHeight(std::size_t counters, int columns);
    // The status row's height for a measured text height.
    static double statusRowHeightForTextHeight(double textHeight);
    // The header picture's centre y for an information table offset, or none (it stays).
    static std::optional<double> headerPictureCentre(double offsetY);
    // The relation key of a relative's type for the sex.
    static std::string relationKey(const std::string& type, bool female);
    bool hasActionSection() const { return !isOwnPage(); }
    int actionRowCount() const;

    // --- Actions
    void profileButtonClick(int tag);
    void addToFriendsButtonPressd();
    void sendMessageButtonPressd();
    void callButtonPressed();
    void newMessageButtonPressed();
    // The composer for the page's owner, with a picked photo or video attached when given.
    void showComposer(const ui::ImagePickerMediaInfo* picked);
    // Offers the photo sources (straight to the library without a camera); the picked photo or
    // video opens the composer with it attached.
    void newMessagePhotoButtonPressed();
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    // Opens the picker for the photo sheet's button (0 camera, 1 library; others nothing).
    void openPicker(int button);
    void ExportButtonPressed();
    void settingsButtonPressed();
    void BackButtonPressed();
    void imageSelectClick(int index);
    void bigAvatarTap();
    void tapAvatar(std::int64_t ownerId);
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) override;
    void actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    // The action row: leave the community, remove a friend (asks first), withdraw a request.
    void actionRowSelected();
    void newStatusEntered(const std::string& text) override;
    // The status editor on the member's own page, with the status as its starting text.
    void showStatusEditor();
    // A post's like or comment count changed on its comments screen: its row shows the new
    // numbers. The post is matched by owner and id, whichever object the screen holds.
    void postCountsDidChange(const std::shared_ptr<TamorPost>& post);
    // What keeps the comments screens' link to the page alive while the page lives.
    std::shared_ptr<void> commentsListener;
    // The name the friends list opened from the counters is titled with: the genitive form on
    // the own page and, in Russian, on others' pages; the plain first name otherwise.
    std::string friendsListName() const;
    // The page's web link: "/id", "/club", "/public" or "/event" and the id, after the site.
    std::string shareLink() const;
    // A phone number reduced to what a dial link may carry (digits, +, *, #), percent-encoded;
    // empty when nothing dialable is left.
    static std::string dialLink(const std::string& phone);
    static void setSiteAddress(std::string address);
    // Pushes a screen next to the page (tablet pane) or on its navigation stack (phone).
    void push(const ui::ViewControllerPtr& screen);

private:
    WallViewController();
    using Handler = void (*)(WallViewController&, const core::Notification&);
    void observe(const char* name, Handler handler);
    void buildMemberInformation(const TamorUser& user);
    void buildGroupInformation(const TamorGroup& group);
    void numberSections();
    void applyTitleBarRule();
    void updateWriteButtonCaption();
    void addCounter(const char* code, const TamorValue& count, const char* none, const char* one, const char* two,
                    const char* three, bool showZero = false);
    void showPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const std::string& placeholder,
                     const std::string& filter);
    ui::TableViewCellPtr wallCell(ui::TableView& table, const ui::IndexPath& ip);
    ui::TableViewCellPtr infoCell(ui::TableView& table, const ui::IndexPath& ip);
    ui::TableViewCellPtr photoCell(ui::TableView& table, int row);
    int infoSectionCount() const;
    double infoRowHeight(int section, int row);
    void infoRowSelected(int section, int row);
    void relayoutAfterChange();
    void buildHeaderCell();
    void buildBarButtons();
    // The title bar's view: on the phone's own-page tab it goes to the tab's own item.
    void setPageTitleView(std::shared_ptr<ui::View> view);

    std::shared_ptr<TamorUser> ownerUser_;
    std::shared_ptr<TamorGroup> ownerGroup_;
    std::string guid_;
};
