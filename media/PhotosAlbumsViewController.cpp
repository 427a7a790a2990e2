#include "media/PhotosAlbumsViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/CountString.h"
#include "SDK/util/TamorUtilities.h"
#include "media/ListPagingCell.h"
#include "media/ListScreen.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "media/PhotoAlbumCreateViewController.h"
#include "media/PhotosSelectViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/TamorImageLoader.h"

namespace {

constexpr const char* kAlbumCell = "cellPlay";
constexpr const char* kNetworkAvailable = "networkAvailable";

// The navigation stack a screen opens the next one on: its own, else the phone root's.
std::shared_ptr<ui::NavigationController> stackOf(const ui::ViewController& screen) {
    if (auto navigation = screen.navigationController()) return navigation;
    return MainViewController::Instance();
}

struct AlbumCell : ui::TableViewCell {
    using ui::TableViewCell::TableViewCell;
    std::shared_ptr<ui::ImageView> cover;
    std::shared_ptr<ui::Label> title, count;
};

}  // namespace

std::shared_ptr<PhotosAlbumsViewController> PhotosAlbumsViewController::initWithUid(const TamorValue& ownerId) {
    std::shared_ptr<PhotosAlbumsViewController> screen(new PhotosAlbumsViewController());
    screen->setContentSizeForViewInPopover({480, 480});
    screen->guid = TamorUtilities::generateGUID();
    screen->ownerId = ownerId;
    std::weak_ptr<PhotosAlbumsViewController> weak = std::static_pointer_cast<PhotosAlbumsViewController>(screen->self());
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(screen.get(), kPhotoAlbumsDidFinishLoadingWithStatus, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->photoAlbumsDidFinishLoadingWithStatus(n);
    });
    center.addObserver(screen.get(), kNetworkAvailable, [weak](const core::Notification&) {
        if (auto s = weak.lock()) s->checkData();
    });
    screen->requestAlbums();
    return screen;
}

PhotosAlbumsViewController::~PhotosAlbumsViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    list_screen::detach(table.get(), nullptr);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
}

void PhotosAlbumsViewController::requestAlbums() {
    auto request = MediaController::sharedController()->loadMorePhotoAlbumsForUid(ownerId);
    TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    loading = true;
}

void PhotosAlbumsViewController::checkData() {
    if (!getAlbumsArray.empty() || loading || ownerId.empty()) return;
    requestAlbums();
    if (pullToRefreshView) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

bool PhotosAlbumsViewController::isOwnerOrAdmin() const {
    return ownerId.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id) || isAdmin;
}

bool PhotosAlbumsViewController::canDeleteRow(int row) const {
    return isOwnerOrAdmin() && row >= 0 && row < static_cast<int>(getAlbumsArray.size()) &&
           getAlbumsArray[static_cast<size_t>(row)]->aid.toInt64() > 0;
}

void PhotosAlbumsViewController::photoAlbumsDidFinishLoadingWithStatus(const core::Notification& n) {
    auto request = n.objectAs<TamorRequest>();
    if (!request || request->senderGUID != guid) return;
    loading = false;
    auto answer = request->responseAs<photos_getAlbums_res>();
    if (answer && answer->albums && !answer->albums->empty()) {
        albumsUpdateTime = core::Clock::now();
        getAlbumsArray.clear();
        for (const auto& album : *answer->albums)
            if (album) getAlbumsArray.push_back(album);
    }
    if (!table) return;
    table->reloadData();
    pullToRefreshView->reloadDidEnd(*table, albumsUpdateTime);
}

std::string PhotosAlbumsViewController::titleForAlbum(const std::shared_ptr<TamorPhotoAlbum>& album) const {
    if (album->aid.toInt64() != MediaController::kTaggedAlbum ||
        ownerId.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id))
        return album->title.toString();
    std::string name;
    if (auto user = APIStorage::sharedStorage()->getUser(ownerId.toInt64()))
        name = (core::Strings::preferredLanguage() == "ru" && !user->first_name_ins.emptyText() ? user->first_name_ins
                                                                                                : user->first_name)
                   .toString();
    std::string format = core::Strings::localized("PhotosWith");
    if (auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, name);
    album->title = format;
    return format;
}

// --- View

void PhotosAlbumsViewController::loadView() {
    table = list_screen::loadTableView(*this);
    std::weak_ptr<PhotosAlbumsViewController> weak = std::static_pointer_cast<PhotosAlbumsViewController>(self());
    BackButton = list_screen::headerButton(core::Strings::localized("Back"), header_button::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
    plusButton = list_screen::headerButton("+", header_button::Kind::Plain, [weak] {
        if (auto s = weak.lock()) s->plusButtonPressed();
    });
}

void PhotosAlbumsViewController::viewDidLoad() {
    const bool picking = !delegate.expired();
    if (picking && core::Device::isTablet()) setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<PhotosAlbumsViewController>(self());
    table->setDataSource(me);
    table->setDelegate(me);
    if (!(picking && core::Device::isTablet() && list_screen::isStackBottom(*this)))
        setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(BackButton), false);
    setTitleHeader(core::Strings::localized("Photo albums"));
    // Embedded in the Media tab, the tab's header carries the + instead: in this list's own
    // (hidden) header bar its layout would take the button back from the tab's.
    if (isOwnerOrAdmin() && !picking && !parentViewController())
        setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(plusButton), false);
    if (!loaded) {
        loaded = true;
        auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -320, table->bounds().width(), 320});
        backdrop->setBackgroundColor(gfx::Color::rgb255(233, 237, 240));
        backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        table->addSubview(backdrop);
        pullToRefreshView = list_screen::pullToRefresh(*table);
        table->reloadData();
        if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
    }
}

void PhotosAlbumsViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    navigationItem()->setHidesBackButton(true);
    list_screen::layoutHeaderButtons(BackButton.get(), plusButton.get());
    list_screen::fitBelowHeaderBar(*this, *table);
    table->reloadData();
}

// --- Table

int PhotosAlbumsViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    // Any reload closes the tablet's delete menu.
    deleteMenu.cancelEditing();
    return static_cast<int>(getAlbumsArray.size()) + 1;
}

double PhotosAlbumsViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.row < static_cast<int>(getAlbumsArray.size()) ? kAlbumRowHeight : kLastRowHeight;
}

ui::TableViewCellPtr PhotosAlbumsViewController::tableViewCellForRowAtIndexPath(ui::TableView& t,
                                                                                const ui::IndexPath& ip) {
    if (ip.row >= static_cast<int>(getAlbumsArray.size())) {
        auto cell = ListPagingCell::dequeue(t);
        if (loading) {
            cell->showSpinner();
        } else {
            cell->showCount(static_cast<int>(getAlbumsArray.size()), "No photoalbums", "1 photoalbum", "2 photoalbum",
                            "3 photoalbum");
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<AlbumCell>(t.dequeueReusableCellWithIdentifier(kAlbumCell));
    if (!cell) {
        cell = std::make_shared<AlbumCell>(ui::TableViewCellStyle::Default, kAlbumCell);
        deleteMenu.attachToCell(*cell);
        auto white = std::make_shared<ui::View>(cell->bounds());
        white->setBackgroundColor(gfx::Color::white());
        cell->setBackgroundView(white);
        auto shadow = std::make_shared<ui::ImageView>(ui::Rect{3, 6, 64, 50});
        shadow->setImage(gfx::Image::named("photo_shadow"));
        auto cover = std::make_shared<ui::ImageView>(ui::Rect{6, 6, 58, 46});
        cover->setContentMode(ui::ContentMode::ScaleAspectFill);
        cover->setClipsToBounds(true);
        auto title = std::make_shared<ui::Label>(ui::Rect{72, 4, 214, 30});
        title->setFont(gfx::Font("Helvetica-Bold", 14));
        title->setLineBreakMode(ui::LineBreakMode::TailTruncation);
        title->setBackgroundColor(gfx::Color::clear());
        title->setHighlightedTextColor(gfx::Color::white());
        title->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        auto count = std::make_shared<ui::Label>(ui::Rect{72, 23, 230, 30});
        count->setFont(gfx::Font("Helvetica", 14));
        count->setTextColor(gfx::Color::rgb255(119, 126, 137));
        count->setShadowColor(gfx::Color::white(0.6));
        count->setShadowOffset({0, 1});
        count->setBackgroundColor(gfx::Color::clear());
        count->setHighlightedTextColor(gfx::Color::white());
        count->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        auto separator = std::make_shared<ui::View>(ui::Rect{0, 58, 568, 1});
        separator->setBackgroundColor(gfx::Color::gray(224 / 255.0));
        separator->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        auto arrow = std::make_shared<ui::ImageView>(ui::Rect{300, 23, 9, 14});
        arrow->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
        arrow->setImage(gfx::Image::named("arrow_2"));
        arrow->setHighlightedImage(gfx::Image::named("arrow_white"));
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{shadow, cover, title, count, separator, arrow})
            cell->contentView()->addSubview(v);
        cell->textLabel()->setHidden(true);
        cell->cover = cover;
        cell->title = title;
        cell->count = count;
    }
    auto album = getAlbumsArray[static_cast<size_t>(ip.row)];
    auto cover = cell->cover;
    auto title = cell->title;
    auto count = cell->count;
    auto loader = TamorImageLoader::Instance();
    const std::string url = album->thumb_src.toString();
    gfx::Image image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, cover, kCoverFilter, true);
    if (!image.isNull()) {
        cover->setImage(image);
    } else {
        cover->setImage(gfx::Image::named("ImageLoading"));
        loader->loadImageAndImageViewAndFilterCancel(url, cover, kCoverFilter, true);
    }
    title->setText(titleForAlbum(album));
    count->setText(CountString::getCountStringForNumber(album->size, core::Strings::localized("No photos"),
                                                        core::Strings::localized("1 photo"),
                                                        core::Strings::localized("2 photo"),
                                                        core::Strings::localized("3 photo")));
    return cell;
}

ui::TableViewCellEditingStyle PhotosAlbumsViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                                                 const ui::IndexPath& ip) {
    return canDeleteRow(ip.row) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::None;
}

void PhotosAlbumsViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                              ui::TableViewCellEditingStyle style,
                                                                              const ui::IndexPath& ip) {
    if (style == ui::TableViewCellEditingStyle::Delete) commitDeleteRow(ip.row);
}

void PhotosAlbumsViewController::commitDeleteRow(int row) {
    if (!canDeleteRow(row)) return;
    deletingAlbum = getAlbumsArray[static_cast<size_t>(row)];
    auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized("DeleteAlbum"),
                                                 std::static_pointer_cast<PhotosAlbumsViewController>(self()),
                                                 core::Strings::localized("No"),
                                                 std::vector<std::string>{core::Strings::localized("Yes")});
    alert->show();
}

void PhotosAlbumsViewController::deleteRow() { deleteMenu.deleteRow(); }

void PhotosAlbumsViewController::alertViewDidDismissWithButtonIndex(ui::AlertView&, int index) {
    auto album = std::move(deletingAlbum);
    if (index != 1 || !album) return;
    for (size_t i = 0; i < getAlbumsArray.size(); ++i) {
        if (getAlbumsArray[i]->aid.toInt64() != album->aid.toInt64()) continue;
        MediaController::sharedController()->deletePhotoAlbumWithAid(getAlbumsArray[i]->aid);
        const int lastRow = static_cast<int>(getAlbumsArray.size());
        getAlbumsArray.erase(getAlbumsArray.begin() + static_cast<std::ptrdiff_t>(i));
        if (table) {
            table->beginUpdates();
            table->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{0, lastRow}}, ui::TableViewRowAnimation::None);
            table->deleteRowsAtIndexPathsWithRowAnimation({ui::IndexPath{0, static_cast<int>(i)}},
                                                          ui::TableViewRowAnimation::None);
            table->endUpdates();
        }
        return;
    }
}

void PhotosAlbumsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (ip.row < static_cast<int>(getAlbumsArray.size())) openAlbumAtRow(ip.row);
    t.deselectRowAtIndexPathAnimated(ip, true);
}

void PhotosAlbumsViewController::openAlbumAtRow(int row) {
    auto album = getAlbumsArray[static_cast<size_t>(row)];
    auto screen = PhotosSelectViewController::initWithAlbum(album);
    auto grid = PhotosView::create(ui::Screen::mainScreen().bounds());
    screen->setPhotosView(grid);
    grid->delegate = delegate;
    grid->delegateScreen = delegateScreen;
    grid->isAdmin = isAdmin;
    grid->needProfile = album->aid.toInt64() == MediaController::kTaggedAlbum;
    grid->setOwnerIdAndAlbumId(ownerId, album->aid);
    // A tablet pane has no navigation stack: the album opens as the pane beside this list, or
    // beside the media tab when the list is embedded there.
    if (core::Device::isTablet() && !navigationController()) {
        iPadMainViewController::pushViewControllerFromController(screen, opener());
        return;
    }
    if (auto navigation = stackOf(*this)) navigation->pushViewControllerAnimated(screen, true);
}

ui::ViewControllerPtr PhotosAlbumsViewController::opener() {
    if (auto parent = parentViewController()) return parent;
    return std::static_pointer_cast<ui::ViewController>(self());
}

void PhotosAlbumsViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

void PhotosAlbumsViewController::plusButtonPressed() {
    auto form = PhotoAlbumCreateViewController::create();
    form->delegate = std::static_pointer_cast<PhotosAlbumsViewController>(self());
    if (ownerId.toInt64() < 0) form->gid = -ownerId.toInt64();
    if (core::Device::isTablet()) {
        // The + sits in a header (this list's, or the media tab's when the list is embedded
        // there): the popover points at it where it is drawn.
        auto in = opener()->view();
        const ui::Rect at = plusButton->superview() ? plusButton->superview()->convertRectToView(plusButton->frame(), in.get())
                                                    : plusButton->frame();
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(form, {320, 480}, at, in);
        return;
    }
    if (auto navigation = stackOf(*this)) navigation->pushViewControllerAnimated(form, true);
}

void PhotosAlbumsViewController::photoAlbumDidCreated(const std::shared_ptr<TamorPhotoAlbum>& album) {
    if (!album) return;
    getAlbumsArray.push_back(album);
    if (table) table->reloadData();
}

// --- Pull to refresh

void PhotosAlbumsViewController::scrollViewDidScroll(ui::ScrollView& s) {
    if (pullToRefreshView) pullToRefreshView->scrollViewDidScroll(s);
}

void PhotosAlbumsViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (pullToRefreshView) pullToRefreshView->scrollViewWillBeginDragging(albumsUpdateTime);
}

void PhotosAlbumsViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& s, bool) {
    if (!pullToRefreshView || loading || !pullToRefreshView->scrollViewDidEndDragging(s)) return;
    requestAlbums();
}
