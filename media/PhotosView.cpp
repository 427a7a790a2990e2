#include "media/PhotosView.h"

#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/util/CountString.h"
#include "SDK/util/TamorUtilities.h"
#include "media/ImageViewer.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "media/PhotoAnswers.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/MainViewController.h"
#include "views/LoadingView.h"
#include "views/TamorImageLoader.h"

namespace {

constexpr const char* kPhotoCell = "cellPlay";
constexpr const char* kStatusCell = "LoadingCell";
constexpr const char* kPhotosNetworkAvailable = "networkAvailable";

// A row of thumbnails, reused with its seven image views.
struct PhotoRowCell : ui::TableViewCell {
    using ui::TableViewCell::TableViewCell;
    std::vector<std::shared_ptr<ui::ImageView>> thumbs;
};

// The last row: a spinner while a page loads, else the number of photos.
struct StatusCell : ui::TableViewCell {
    using ui::TableViewCell::TableViewCell;
    std::shared_ptr<ui::ActivityIndicator> spinner;
    std::shared_ptr<ui::Label> label;
};

}  // namespace

std::shared_ptr<PhotosView> PhotosView::create(const ui::Rect& frame) {
    std::shared_ptr<PhotosView> view(new PhotosView(frame));
    view->setUp();
    return view;
}

PhotosView::PhotosView(const ui::Rect& frame) : ui::View(frame), guid(TamorUtilities::generateGUID()) {}

PhotosView::~PhotosView() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
}

void PhotosView::setUp() {
    auto me = self<PhotosView>();
    table = std::make_shared<ui::TableView>(bounds());
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    table->setExclusiveTouch(true);
    table->setDataSource(me);
    table->setDelegate(me);
    addSubview(table);
    auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -320, bounds().width(), 320});
    backdrop->setBackgroundColor(gfx::Color::rgb255(233, 237, 240));
    backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    auto line = std::make_shared<ui::View>(ui::Rect{0, 319, bounds().width(), 1});
    line->setBackgroundColor(gfx::Color::rgb255(209, 213, 220));
    line->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    backdrop->addSubview(line);
    table->addSubview(backdrop);
    pullToRefreshView = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    pullToRefreshView->placeAboveContentOf(*table);
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
    orientation = core::Device::orientation();

    std::weak_ptr<PhotosView> weak = me;
    auto observe = [&](const char* name, void (PhotosView::*handler)(const core::Notification&)) {
        core::NotificationCenter::defaultCenter().addObserver(this, name, [weak, handler](const core::Notification& n) {
            if (auto view = weak.lock()) ((*view).*handler)(n);
        });
    };
    observe(kPhotosDidFinishLoadingWithStatus, &PhotosView::photosDidFinishLoadingWithStatus);
    observe(kPhotosAllDidFinishLoadingWithStatus, &PhotosView::photosAllDidFinishLoadingWithStatus);
    observe(kPhotosUserDidFinishLoadingWithStatus, &PhotosView::photosAllDidFinishLoadingWithStatus);
    observe(kPhotoAlbumDidFinishUploading, &PhotosView::photoAlbumDidFinishUploading);
    core::NotificationCenter::defaultCenter().addObserver(this, kPhotosNetworkAvailable, [weak](const core::Notification&) {
        if (auto view = weak.lock()) view->checkData();
    });
}

void PhotosView::setOwnerIdAndAlbumId(const TamorValue& owner, const TamorValue& album) {
    ownerId = owner;
    albumId = album.toInt64() == MediaController::kTaggedAlbum ? TamorValue() : album;
    requestPage(0);
    if (pullToRefreshView) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void PhotosView::requestPage(int offset) {
    auto media = MediaController::sharedController();
    auto request = needProfile ? media->loadPhotosUserForUidWithOffsetAndCount(ownerId, offset, kPageSize)
                               : media->loadPhotosForUidInAlbumWithOffsetAndCount(ownerId, albumId, offset, kPageSize);
    TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    loading = true;
}

void PhotosView::setOrientation(core::Orientation o) {
    orientation = o;
    table->reloadData();
}

int PhotosView::perRow() const {
    if (core::Device::isTablet()) return 6;
    if (!core::isLandscape(orientation)) return 4;
    return core::Device::profile()->screenHeight <= 480 ? 6 : 7;
}

double PhotosView::gap() const {
    if (core::Device::isTablet() || !core::isLandscape(orientation) || core::Device::profile()->screenHeight <= 480) return 4;
    return (core::Device::profile()->screenHeight - 525) / 8;
}

// --- Answers

void PhotosView::photosDidFinishLoadingWithStatus(const core::Notification& n) {
    // Any album answer ends the wait, whichever screen asked.
    loading = false;
    auto request = n.objectAs<TamorRequest>();
    if (!request || request->senderGUID != guid) return;
    mergeAnswer(request);
}

void PhotosView::photosAllDidFinishLoadingWithStatus(const core::Notification& n) {
    auto request = n.objectAs<TamorRequest>();
    if (!request || request->senderGUID != guid) return;
    loading = false;
    mergeAnswer(request);
}

void PhotosView::mergeAnswer(const std::shared_ptr<TamorRequest>& request) {
    PhotoPage page = PhotoPage::of(request);
    if (page.hasCount) totalPhotosCount = page.count;
    if (!page.photos) {
        endReached = true;
    } else if (page.offset != 0) {
        bool added = false;
        for (const auto& photo : **page.photos) {
            if (!photo || getPhotosDict.count(photo->pid.toInt64())) continue;
            getPhotosDict[photo->pid.toInt64()] = photo;
            getPhotosArray.push_back(photo);
            added = true;
        }
        if (!added) endReached = true;
    } else {
        getPhotosArray.clear();
        getPhotosDict.clear();
        for (const auto& photo : **page.photos) {
            if (!photo || !getPhotosDict.emplace(photo->pid.toInt64(), photo).second) continue;
            getPhotosArray.push_back(photo);
        }
        getPhotosUpdateTime = core::Clock::now();
        if (getPhotosArray.empty()) endReached = true;
    }
    table->reloadData();
    pullToRefreshView->reloadDidEnd(*table, getPhotosUpdateTime);
}

void PhotosView::photoAlbumDidFinishUploading(const core::Notification& n) {
    auto saved = n.objectAs<photos_save_res>();
    if (saved && saved->isSuccess() && saved->photos && !saved->photos->empty()) {
        auto photo = saved->photos->front();
        if (photo && photo->owner_id.toInt64() == ownerId.toInt64() &&
            (albumId.empty() || photo->aid.toInt64() == albumId.toInt64())) {
            if (getPhotosDict.emplace(photo->pid.toInt64(), photo).second) getPhotosArray.push_back(photo);
            ++totalPhotosCount;
            table->reloadData();
        }
    }
    LoadingView::sharedLoadingView()->hide();
}

void PhotosView::checkData() {
    if (!getPhotosArray.empty() || loading || ownerId.empty()) return;
    requestPage(0);
    pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

// --- Table

int PhotosView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    const int n = perRow();
    return static_cast<int>((getPhotosArray.size() + n - 1) / n) + 1;
}

double PhotosView::tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (getPhotosArray.empty()) return kPhotoRowHeight;
    return ip.row == tableViewNumberOfRowsInSection(t, 0) - 1 ? kStatusRowHeight : kPhotoRowHeight;
}

ui::TableViewCellPtr PhotosView::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (ip.row == tableViewNumberOfRowsInSection(t, 0) - 1) return statusCell(t);
    return photoCell(t, ip.row);
}

ui::TableViewCellPtr PhotosView::photoCell(ui::TableView& t, int row) {
    auto cell = std::dynamic_pointer_cast<PhotoRowCell>(t.dequeueReusableCellWithIdentifier(kPhotoCell));
    const double g = gap();
    auto frameAt = [g](int k) { return ui::Rect{g + (g + kThumbSize) * k, 3, kThumbSize, kThumbSize}; };
    if (!cell) {
        cell = std::make_shared<PhotoRowCell>(ui::TableViewCellStyle::Subtitle, kPhotoCell);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto white = std::make_shared<ui::View>(cell->bounds());
        white->setBackgroundColor(gfx::Color::white());
        cell->setBackgroundView(white);
        cell->contentView()->setBackgroundColor(gfx::Color::white());
        std::weak_ptr<PhotosView> weak = self<PhotosView>();
        for (int k = 0; k < kMaxPerRow; ++k) {
            auto thumb = std::make_shared<ui::ImageView>(frameAt(k));
            thumb->setHidden(true);
            thumb->setContentMode(ui::ContentMode::ScaleAspectFill);
            thumb->setClipsToBounds(true);
            thumb->setUserInteractionEnabled(true);
            std::weak_ptr<ui::ImageView> weakThumb = thumb;
            thumb->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak, weakThumb](ui::GestureRecognizer&) {
                auto view = weak.lock();
                auto thumbView = weakThumb.lock();
                if (view && thumbView) view->tapPhotoAtIndex(thumbView->tag());
            }));
            auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak, weakThumb](ui::GestureRecognizer& g) {
                auto view = weak.lock();
                auto thumbView = weakThumb.lock();
                if (!view || !thumbView || g.state() != ui::GestureRecognizer::State::Began) return;
                auto cellView = thumbView->superview();
                ui::Rect inTable = thumbView->frame();
                if (cellView) inTable = cellView->convertRectToView(thumbView->frame(), view->table.get());
                view->pressPhotoAtIndex(thumbView->tag(), inTable);
            });
            press->minimumPressDuration = 0.5;
            thumb->addGestureRecognizer(press);
            cell->contentView()->addSubview(thumb);
            cell->thumbs.push_back(thumb);
        }
    }
    auto loader = TamorImageLoader::Instance();
    const int n = perRow();
    for (int k = 0; k < kMaxPerRow; ++k) {
        const auto& thumb = cell->thumbs[static_cast<size_t>(k)];
        thumb->setImage({});
        thumb->setHidden(true);
        thumb->setFrame(frameAt(k));
        const int index = row * n + k;
        if (k >= n || index >= static_cast<int>(getPhotosArray.size())) {
            loader->cancelLoadingForImageView(thumb);
            continue;
        }
        thumb->setTag(index);
        const std::string url = getPhotosArray[static_cast<size_t>(index)]->src.toString();
        gfx::Image image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, thumb, kThumbFilter, true);
        if (!image.isNull()) {
            thumb->setImage(image);
        } else {
            thumb->setImage(gfx::Image::named("ImageLoading"));
            loader->loadImageAndImageViewAndFilterCancel(url, thumb, kThumbFilter, true);
        }
        thumb->setHidden(false);
    }
    return cell;
}

ui::TableViewCellPtr PhotosView::statusCell(ui::TableView& t) {
    auto cell = std::dynamic_pointer_cast<StatusCell>(t.dequeueReusableCellWithIdentifier(kStatusCell));
    if (!cell) {
        cell = std::make_shared<StatusCell>(ui::TableViewCellStyle::Default, kStatusCell);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
        spinner->setFrame({(cell->bounds().width() - 20) / 2, 15, 20, 20});
        spinner->setHidesWhenStopped(true);
        spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, 50});
        label->setLineBreakMode(ui::LineBreakMode::WordWrap);
        label->setHighlightedTextColor(gfx::Color::white());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextColor(gfx::Color::gray(0.5));
        label->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        label->setFont(gfx::Font("HelveticaNeue", 16));
        cell->contentView()->addSubview(spinner);
        cell->contentView()->addSubview(label);
        cell->contentView()->setBackgroundColor(gfx::Color::clear());
        cell->spinner = spinner;
        cell->label = label;
    }
    auto spinner = cell->spinner;
    auto label = cell->label;
    label->setFrame({(t.bounds().width() - 320) / 2, 0, 320, 50});
    const int held = static_cast<int>(getPhotosArray.size());
    if (endReached || (held >= totalPhotosCount && !loading)) {
        spinner->stopAnimating();
        label->setHidden(false);
        label->setText(CountString::getCountStringForNumber(
            held, core::Strings::localized("No photos"), core::Strings::localized("1 photo"),
            core::Strings::localized("2 photo"), core::Strings::localized("3 photo")));
    } else {
        spinner->startAnimating();
        label->setHidden(true);
        // Drawing the status row is what asks for the next page.
        if (!loading) requestPage(held);
    }
    return cell;
}

void PhotosView::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
}

void PhotosView::scrollViewDidScroll(ui::ScrollView& s) { pullToRefreshView->scrollViewDidScroll(s); }

void PhotosView::scrollViewWillBeginDragging(ui::ScrollView&) {
    pullToRefreshView->scrollViewWillBeginDragging(getPhotosUpdateTime);
}

void PhotosView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& s, bool) {
    if (!pullToRefreshView->scrollViewDidEndDragging(s)) return;
    endReached = false;
    requestPage(0);
}

// --- Gestures

void PhotosView::tapPhotoAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(getPhotosArray.size())) return;
    auto photo = getPhotosArray[static_cast<size_t>(index)];
    auto parent = parentViewController.lock();
    auto navigation = parent ? parent->navigationController() : nullptr;
    if (auto picker = delegate.lock()) {
        picker->didSelectPhoto(photo);
        if (!navigation) return;
        // Back to the composer: the screens opened on the way (the albums list) go too.
        auto stack = navigation->viewControllers();
        auto target = delegateScreen.lock();
        if (stack.size() > 2 && target) {
            for (size_t i = stack.size() - 2; i >= 1; --i) {
                if (stack[i] == target) break;
                stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
            }
            navigation->setViewControllers(stack);
        }
        navigation->popViewControllerAnimated(true);
        return;
    }
    TamorValue album = albumId;
    if (album.empty() && !needProfile) album = 0;
    auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(getPhotosArray, index,
                                                                                           totalPhotosCount, album,
                                                                                           ownerId);
    viewer->showFromView = self<ui::View>();
    ImageViewer::present(viewer, parent);
}

bool PhotosView::mayDelete(const TamorPhoto& photo) const {
    const std::int64_t me = core::jsonToInt64(TamorAPIController::Instance()->user_id);
    return photo.owner_id.toInt64() == me || isAdmin || (!photo.user_id.empty() && photo.user_id.toInt64() == me);
}

void PhotosView::pressPhotoAtIndex(int index, const ui::Rect& thumbInTable) {
    if (!delegate.expired() || index < 0 || index >= static_cast<int>(getPhotosArray.size())) return;
    auto photo = getPhotosArray[static_cast<size_t>(index)];
    if (!mayDelete(*photo)) return;
    deletingPhoto = photo;
    auto sheet = std::make_shared<ui::ActionSheet>(core::Strings::localized("DeletePhoto"), self<PhotosView>(),
                                                   core::Strings::localized("Cancel"),
                                                   core::Strings::localized("Delete"), std::vector<std::string>{});
    if (core::Device::isTablet()) sheet->showFromRectInViewAnimated(thumbInTable, table, true);
    else sheet->showInView(self<ui::View>());
}

void PhotosView::actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) {
    auto photo = std::move(deletingPhoto);
    if (index == 0 && photo) deletePhoto(photo);
}

void PhotosView::deletePhoto(const std::shared_ptr<TamorPhoto>& photo) {
    MediaController::sharedController()->deletePhotoWithPidAndOid(photo->pid, photo->owner_id);
    std::erase(getPhotosArray, photo);
    if (!photo->pid.empty()) getPhotosDict.erase(photo->pid.toInt64());
    --totalPhotosCount;
    table->reloadData();
}
