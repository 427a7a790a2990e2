#include "media/VideoView.h"

#include <algorithm>
#include <cstdio>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/util/TamorUtilities.h"
#include "media/ListPagingCell.h"
#include "media/ListScreen.h"
#include "media/ListSearch.h"
#include "media/MediaController.h"
#include "media/MediaListNotifications.h"
#include "media/MediaNotifications.h"
#include "media/MyMovieViewController.h"
#include "media/PickerReturn.h"
#include "media/VideoAlbumsViewController.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Seam.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "views/ImagePickerSource.h"
#include "views/LoadingView.h"
#include "views/TamorImageLoader.h"

namespace {

constexpr const char* kVideoCell = "cellPlay";
constexpr const char* kAlbumsCell = "cell";
constexpr const char* kVideosNetworkAvailable = "networkAvailable";
// The files the movie player takes, best first.
constexpr const char* kPlayableKeys[] = {"mp4_720", "mp4_480", "mp4_360", "mp4_1080", "external"};

VideoView::CommentsScreenFactory& commentsFactory() {
    static VideoView::CommentsScreenFactory factory;
    return factory;
}

// The row's views, in the order a reused row finds them.
struct VideoCell : ui::TableViewCell {
    using ui::TableViewCell::TableViewCell;
    std::shared_ptr<ui::ImageView> preview;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Button> play;
    std::shared_ptr<ui::Label> duration;
    std::shared_ptr<ui::Label> description;
    std::shared_ptr<TamorVideo> video;
};

std::shared_ptr<ui::View> separatorAt(double y) {
    auto line = std::make_shared<ui::View>(ui::Rect{0, y, 568, 1});
    line->setBackgroundColor(gfx::Color::rgb255(224, 224, 224));
    line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    return line;
}

}  // namespace

void VideoView::setCommentsScreenFactory(CommentsScreenFactory factory) { commentsFactory() = std::move(factory); }

std::shared_ptr<VideoView> VideoView::init() {
    std::shared_ptr<VideoView> screen(new VideoView());
    screen->setContentSizeForViewInPopover({480, 480});
    screen->guid = TamorUtilities::generateGUID();
    std::weak_ptr<VideoView> weak = screen;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(screen.get(), kVideosDidFinishLoadingWithStatus, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->videosDidFinishLoadingWithStatus(n, false);
    });
    center.addObserver(screen.get(), kVideosProfileDidFinishLoadingWithStatus, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->videosDidFinishLoadingWithStatus(n, true);
    });
    // 1: new results; 0: the search failed, and its row says so in place of the spinner.
    center.addObserver(screen.get(), kVideoSearchResultsUpdated, [weak](const core::Notification&) {
        if (auto s = weak.lock()) s->reload();
    });
    center.addObserver(screen.get(), ui::kApplicationDidBecomeActiveNotification, [weak](const core::Notification&) {
        core::RunLoop::main().addTimer(0.5, 0, [weak] {
            if (auto s = weak.lock()) s->checkData();
        });
    });
    center.addObserver(screen.get(), kVideosNetworkAvailable, [weak](const core::Notification&) {
        if (auto s = weak.lock()) s->checkData();
    });
    center.addObserver(screen.get(), kVideoDidUploaded, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->videoDidUploaded(n);
    });
    center.addObserver(screen.get(), kPhotoMessageUploadingProgressChanged, [weak](const core::Notification& n) {
        if (auto s = weak.lock(); s && s->uploading)
            LoadingView::sharedLoadingView()->setProgress(core::jsonToDouble(n.value));
    });
    center.addObserver(screen.get(), kVideoDidDeleted, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->removedElsewhere(n);
    });
    return screen;
}

VideoView::~VideoView() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    list_screen::detach(table.get(), searchBar.get());
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
}

std::string VideoView::keyOf(const TamorVideo& video) {
    return video.owner_id.toString() + "_" + video.vid.toString();
}

bool VideoView::isOwnList() const {
    return !ownerId.empty() && ownerId.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id);
}

bool VideoView::canDeleteVideo(const TamorVideo& video) const {
    return isOwnList() || isAdmin || video.owner_id.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id);
}

std::string VideoView::durationText(std::int64_t s) {
    s = std::max<std::int64_t>(0, s);
    const auto h = s / 3600, m = (s % 3600) / 60, r = s % 60;
    char text[32];
    if (h == 0) std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(m), static_cast<int>(r));
    else std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(h), static_cast<int>(m), static_cast<int>(r));
    return text;
}

std::optional<std::string> VideoView::playableFile(const TamorVideo& video) {
    if (!video.files.is_object()) return std::nullopt;
    for (const char* key : kPlayableKeys) {
        auto it = video.files.find(key);
        if (it != video.files.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    }
    return std::nullopt;
}

// --- Loading

void VideoView::setOwnerIdAndAlbumId(const TamorValue& owner, const std::shared_ptr<TamorAlbum>& album) {
    ownerId = owner;
    albumId = album;
    loadPage(0);
    if (pullToRefreshView) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void VideoView::setNeedAlbums(bool on) {
    needAlbums_ = on;
    reload();
}

void VideoView::loadPage(int offset) {
    loading = true;
    auto media = MediaController::sharedController();
    auto request = needProfile ? media->loadVideosProfileForUidWithOffsetAndCount(ownerId, offset, kPageCount)
                               : media->loadVideosForUidInAlbumWithOffsetAndCount(
                                     ownerId, albumId ? albumId->album_id : TamorValue(), offset, kPageCount);
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

void VideoView::checkData() {
    if (!getVideosArray.empty() || loading || ownerId.empty()) return;
    loadPage(0);
    if (pullToRefreshView) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void VideoView::videosDidFinishLoadingWithStatus(const core::Notification& n, bool profile) {
    auto request = n.objectAs<TamorRequest>();
    if (!request || request->senderGUID != guid) return;
    loading = false;
    TamorList<TamorVideo> videos;
    TamorValue count;
    if (auto res = request->responseAs<video_get_res>()) videos = res->videos, count = res->count;
    else if (auto res = request->responseAs<video_getUserVideos_res>()) videos = res->videos, count = res->count;
    bool changed = false;
    if (request->response) {
        int offset = 0;
        if (auto get = std::dynamic_pointer_cast<video_get_req>(request)) offset = static_cast<int>(get->offset.asInt64());
        else if (auto user = std::dynamic_pointer_cast<video_getUserVideos_req>(request)) offset = static_cast<int>(user->offset.asInt64());
        if (offset == 0) {
            getVideosUpdateTime = core::Clock::now();
            changed = !getVideosArray.empty();
            getVideosArray.clear();
            getVideoDict.clear();
            totalVideoCount = count.toInt();
        }
        if (videos) {
            std::size_t added = 0;
            for (const auto& video : *videos) {
                if (!video || !getVideoDict.emplace(keyOf(*video), video).second) continue;
                getVideosArray.push_back(video);
                ++added;
            }
            if (added == 0) endReached = true;
        }
    }
    if (searching()) searchResults = filter(searchText_);
    if (!table) return;
    // A service error on a first page empties the list: the table shows that too, so that no
    // row stands for a video no longer held.
    if (!profile || videos || changed) table->reloadData();
    if (pullToRefreshView) pullToRefreshView->reloadDidEnd(*table, getVideosUpdateTime);
}

void VideoView::reload() {
    if (table) table->reloadData();
}

// --- Search

std::vector<std::shared_ptr<TamorVideo>> VideoView::filter(const std::string& text) const {
    std::vector<std::shared_ptr<TamorVideo>> out;
    ListSearch search(text);
    if (search.empty()) return out;
    for (const auto& video : getVideosArray)
        if (search.matches(video->title.toString())) out.push_back(video);
    return out;
}

void VideoView::setSearchText(const std::string& text) {
    searchText_ = text;
    if (text.empty()) searchResults.clear();
    else searchResults = filter(text);
    auto request = MediaController::sharedController()->searchVideosWithOffsetAndCount(text, 0, kSearchCount);
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    reload();
}

void VideoView::searchBarSearchButtonClicked(ui::SearchBar& bar) { bar.textField()->resignFirstResponder(); }

void VideoView::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    list_screen::clearSearch(bar);
    setSearchText("");
}

// --- Choosing

void VideoView::open(const ui::ViewControllerPtr& screen) { openScreenFromList(screen, *this, ownerViewController.lock()); }

void VideoView::selectRow(const ui::IndexPath& ip) {
    std::shared_ptr<TamorVideo> video;
    if (searching()) {
        const auto& global = MediaController::sharedController()->searchVideosArray;
        const auto& source = ip.section == 1 ? global : searchResults;
        if (ip.row < 0 || ip.row >= static_cast<int>(source.size())) return;  // the loading row
        video = source[static_cast<std::size_t>(ip.row)];
    } else {
        if (needAlbums_ && ip.section == 0) {
            auto albums = VideoAlbumsViewController::initWithUid(ownerId);
            albums->delegate = delegate;
            albums->delegateScreen = delegateScreen;
            albums->isAdmin = isAdmin;
            open(albums);
            return;
        }
        if (ip.row < 0 || ip.row >= static_cast<int>(getVideosArray.size())) return;  // the paging row
        video = getVideosArray[static_cast<std::size_t>(ip.row)];
    }
    if (auto picker = delegate.lock()) {
        picker->didSelectVideo(video);
        returnToDelegateScreen(*this, delegateScreen.lock());
        return;
    }
    ui::ViewControllerPtr comments = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(nullptr, nullptr, video);
    if (!comments && commentsFactory()) comments = commentsFactory()(video);
    open(comments);
}

void VideoView::playVideo(const ui::IndexPath& ip) {
    std::shared_ptr<TamorVideo> video;
    const auto& global = MediaController::sharedController()->searchVideosArray;
    const auto& source = !searching() ? getVideosArray : ip.section == 1 ? global : searchResults;
    if (ip.row >= 0 && ip.row < static_cast<int>(source.size())) video = source[static_cast<std::size_t>(ip.row)];
    auto file = video ? playableFile(*video) : std::nullopt;
    if (!file || !delegate.expired()) return selectRow(ip);
    // The player is full screen: it goes over the window's root, whatever holds this list (a
    // pane, or the media tab's pane when the list is embedded there).
    ui::ViewControllerPtr opener = MainViewController::Instance();
    if (core::Device::isTablet()) opener = iPadMainViewController::Instance();
    if (!opener) opener = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    while (opener && opener->presentedViewController()) opener = opener->presentedViewController();
    struct EngineDelegate : MyMovieViewControllerDelegate {
        void controllerWillClose() override { MessagesController::sharedController()->controllerWillClose(); }
    };
    static auto engineDelegate = std::make_shared<EngineDelegate>();
    MyMovieViewController::presentMovie(*file, opener, engineDelegate);
}

// --- Deleting

void VideoView::deleteRow(int row) {
    if (searching() || row < 0 || row >= static_cast<int>(getVideosArray.size())) return;
    auto video = getVideosArray[static_cast<std::size_t>(row)];
    if (!canDeleteVideo(*video)) return;
    MediaController::sharedController()->deleteVideoWithVidAndOid(video->vid, video->owner_id);
    getVideoDict.erase(keyOf(*video));
    getVideosArray.erase(getVideosArray.begin() + row);
    totalVideoCount = std::max(0, totalVideoCount - 1);
    if (table) {
        const int section = videoSection();
        table->beginUpdates();
        table->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{section, static_cast<int>(getVideosArray.size()) + 1}},
                                                      ui::TableViewRowAnimation::Fade);
        table->deleteRowsAtIndexPathsWithRowAnimation({ui::IndexPath{section, row}}, ui::TableViewRowAnimation::Fade);
        table->endUpdates();
    }
    core::NotificationCenter::defaultCenter().post(kVideoDidDeleted, video);
}

void VideoView::removedElsewhere(const core::Notification& n) {
    auto video = n.objectAs<TamorVideo>();
    if (!video) return;
    auto it = getVideoDict.find(keyOf(*video));
    if (it == getVideoDict.end() || it->second == video) return;  // not here, or removed by this list
    auto held = it->second;
    getVideoDict.erase(it);
    std::erase(getVideosArray, held);
    std::erase(searchResults, held);
    totalVideoCount = std::max(0, totalVideoCount - 1);
    reload();
}

// --- Upload

void VideoView::plusButtonPressed() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<VideoView>(self()), core::Strings::localized("Cancel"), "",
        std::vector<std::string>{core::Strings::localized("FromCameraTake"), core::Strings::localized("FromLibrary")});
    if (core::Device::isTablet() && plusButton) sheet->showFromRectInViewAnimated(plusButton->frame(), view(), true);
    else sheet->showInView(view());
}

void VideoView::actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) {
    const auto source = imagePickerSourceForButton(index);
    if (!source) return;
    picker = std::make_shared<ui::ImagePickerController>();
    picker->setSourceType(*source);
    picker->setMediaTypes({ui::kMediaTypeMovie});
    picker->setDelegate(std::static_pointer_cast<VideoView>(self()));
    presentViewControllerAnimatedCompletion(picker, true);
}

void VideoView::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                                   const ui::ImagePickerMediaInfo& info) {
    uploading = true;
    std::string path = info.mediaURL;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    MessagesController::sharedController()->uploadVideoToDialog(path, std::nullopt);
    LoadingView::sharedLoadingView()->show();
    dismissViewControllerAnimatedCompletion(true);
    picker.reset();
    if (isViewLoaded()) viewWillAppear(false);
}

void VideoView::imagePickerControllerDidCancel(ui::ImagePickerController&) {
    uploading = false;
    dismissViewControllerAnimatedCompletion(true);
    picker.reset();
    if (isViewLoaded()) viewWillAppear(false);
}

void VideoView::videoDidUploaded(const core::Notification& n) {
    if (!uploading) return;
    const bool ok = n.object != nullptr;
    auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized(ok ? "VideoUploaded" : "VideoUploadedError"),
                                                 std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{});
    alert->show();
    uploading = false;
    LoadingView::sharedLoadingView()->hide();
    // The new video belongs in the member's own list: ask for the first page again.
    if (ok && isOwnList() && !albumId && !loading) loadPage(0);
}

void VideoView::BackButtonPressed() {
    screen_exit::leave(*this);
}

// --- View

void VideoView::loadView() {
    table = list_screen::loadTableView(*this);
    std::weak_ptr<VideoView> weak = std::static_pointer_cast<VideoView>(self());
    BackButton = list_screen::headerButton(core::Strings::localized("Back"), header_button::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
    plusButton = list_screen::headerButton("+", header_button::Kind::Plain, [weak] {
        if (auto s = weak.lock()) s->plusButtonPressed();
    });
}

void VideoView::viewDidLoad() {
    if (core::Device::isTablet() && !delegate.expired()) setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<VideoView>(self());
    table->setDataSource(me);
    table->setDelegate(me);
    searchBar = list_screen::searchHeader(*table, me);
    searchBar->setExclusiveTouch(true);
    table->setBounces(true);
    auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -600, searchBar->bounds().width(), 601});
    backdrop->setBackgroundColor(gfx::Color::rgb255(232, 237, 243));
    backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    table->insertSubviewAtIndex(backdrop, 0);
    pullToRefreshView = list_screen::pullToRefresh(*table);
    table->reloadData();
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void VideoView::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    list_screen::showBackButton(*this, BackButton);
    navigationItem()->setHidesBackButton(true);
    setTitleHeader(albumId ? albumId->title.toString() : core::Strings::localized("VideoTitle"));
    list_screen::layoutHeaderButtons(BackButton.get(), plusButton.get());
    // The upload button: only on the member's own list, outside an album and a picker.
    const bool upload = !albumId && isOwnList() && delegate.expired();
    setRightBarButtonItemAnimated(upload ? std::make_shared<ui::BarButtonItem>(plusButton) : nullptr, false);
    list_screen::fitBelowHeaderBar(*this, *table);
    table->reloadData();
}

// --- Table

int VideoView::numberOfSectionsInTableView(ui::TableView&) {
    if (searching()) return 2;
    return needAlbums_ ? 2 : 1;
}

int VideoView::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    // Any reload closes the tablet's delete menu.
    deleteMenu.cancelEditing();
    if (searching()) {
        if (section == 0) return static_cast<int>(searchResults.size());
        auto media = MediaController::sharedController();
        const int count = static_cast<int>(media->searchVideosArray.size());
        // A failed search keeps its last row, which says so.
        return count + (media->totalVideoSearchCount != 0 || media->searchingVideo || media->videoSearchFailed ? 1 : 0);
    }
    if (needAlbums_ && section == 0) return 1;
    return static_cast<int>(getVideosArray.size()) + 1;
}

std::string VideoView::tableViewTitleForHeaderInSection(ui::TableView& t, int section) {
    if (searching()) {
        if (section == 1 && tableViewNumberOfRowsInSection(t, 1) > 0) return core::Strings::localized("Global search");
        return {};
    }
    if (needAlbums_ && section == 1) return core::Strings::localized("All videos");
    return {};
}

double VideoView::tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (!searching() && needAlbums_ && ip.section == 0) return kAlbumsRowHeight;
    const int rows = tableViewNumberOfRowsInSection(t, ip.section);
    const bool last = searching() ? (ip.section == 1 &&
                                     ip.row >= static_cast<int>(MediaController::sharedController()->searchVideosArray.size()))
                                  : ip.row == rows - 1;
    return last ? ListPagingCell::kHeight : kVideoRowHeight;
}

ui::TableViewCellPtr VideoView::videoCell(ui::TableView& t, const std::shared_ptr<TamorVideo>& video) {
    auto cell = std::dynamic_pointer_cast<VideoCell>(t.dequeueReusableCellWithIdentifier(kVideoCell));
    if (!cell) {
        cell = std::make_shared<VideoCell>(ui::TableViewCellStyle::Subtitle, kVideoCell);
        auto white = std::make_shared<ui::View>(cell->bounds());
        white->setBackgroundColor(gfx::Color::white());
        cell->setBackgroundView(white);
        cell->contentView()->setBackgroundColor(gfx::Color::white());
        cell->preview = std::make_shared<ui::ImageView>(ui::Rect{2, 2, 100, 80});
        cell->preview->setContentMode(ui::ContentMode::ScaleAspectFit);
        cell->title = std::make_shared<ui::Label>(ui::Rect{106, 4, 210, 21});
        cell->title->setFont(gfx::Font::boldSystemFont(17));
        cell->title->setHighlightedTextColor(gfx::Color::white());
        cell->title->setBackgroundColor(gfx::Color::clear());
        cell->title->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        cell->play = ui::Button::buttonWithType(ui::ButtonType::Custom);
        cell->play->setFrame({2, 2, 100, 80});
        cell->duration = std::make_shared<ui::Label>(ui::Rect{0, 0, 10, 10});
        cell->duration->setFont(gfx::Font("Helvetica-Bold", 12));
        cell->duration->setTextColor(gfx::Color::white());
        cell->duration->setBackgroundColor(gfx::Color::gray(0.2).withAlpha(0.2));
        cell->description = std::make_shared<ui::Label>(ui::Rect{106, 25, 210, 51});
        cell->description->setNumberOfLines(0);
        cell->description->setFont(gfx::Font::systemFont(13));
        cell->description->setHighlightedTextColor(gfx::Color::white());
        cell->description->setBackgroundColor(gfx::Color::clear());
        cell->description->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
                 cell->preview, cell->title, cell->play, cell->duration, cell->description,
                 // On the content view's bottom edge: it keeps to that edge as the row takes its height.
                 separatorAt(cell->contentView()->bounds().height() - 1)})
            cell->contentView()->addSubview(v);
        cell->textLabel()->setHidden(true);
        deleteMenu.attachToCell(*cell);
        std::weak_ptr<VideoView> weak = std::static_pointer_cast<VideoView>(self());
        std::weak_ptr<VideoCell> weakCell = cell;
        cell->play->addTargetActionForControlEvents(
            [weak, weakCell](ui::Control&, ui::ControlEvents) {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (!s || !c || !s->table) return;
                if (auto ip = s->table->indexPathForCell(c.get())) s->playVideo(*ip);
            },
            ui::ControlEventTouchUpInside);
    }
    cell->video = video;
    cell->title->setText(video->title.toString());
    cell->description->setText(video->description.toString());
    cell->duration->setText(durationText(video->duration.toInt64()));
    const ui::Size size = cell->duration->sizeThatFits({0, 0});
    cell->duration->setFrame({102 - size.width, 80 - size.height, size.width, size.height});
    cell->play->setImageForState(gfx::Image::named(playableFile(*video) ? "button_play" : "button_cannot_play"),
                                 ui::ControlStateNormal);
    std::string url = video->image.emptyText() ? video->thumb.toString() : video->image.toString();
    auto loader = TamorImageLoader::Instance();
    gfx::Image image = url.empty() ? gfx::Image()
                                   : loader->getImageFromMemoryForImageViewAndFilterCancel(url, cell->preview, kPreviewFilter, true);
    if (!image.isNull()) {
        cell->preview->setImage(image);
    } else {
        cell->preview->setImage(gfx::Image::named("NoThumbNail"));
        if (!url.empty()) loader->loadImageAndImageViewAndFilterCancel(url, cell->preview, kPreviewFilter, true);
        else loader->cancelLoadingForImageView(cell->preview);
    }
    return cell;
}

ui::TableViewCellPtr VideoView::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (searching()) {
        auto media = MediaController::sharedController();
        const auto& source = ip.section == 1 ? media->searchVideosArray : searchResults;
        if (ip.row < static_cast<int>(source.size())) return videoCell(t, source[static_cast<std::size_t>(ip.row)]);
        auto cell = ListPagingCell::dequeue(t);
        if (media->videoSearchFailed && !media->searchingVideo) {
            // Asked again when the text changes, not each time the row shows.
            cell->showText(core::Strings::localized("SearchFailed"));
            return cell;
        }
        cell->showSpinner();
        if (!media->searchingVideo) {
            auto request = media->searchVideosWithOffsetAndCount(searchText_, static_cast<int>(media->searchVideosArray.size()),
                                                                 kSearchCount);
            if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
        }
        return cell;
    }
    if (needAlbums_ && ip.section == 0) {
        auto cell = t.dequeueReusableCellWithIdentifier(kAlbumsCell);
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kAlbumsCell);
            auto white = std::make_shared<ui::View>(cell->bounds());
            white->setBackgroundColor(gfx::Color::white());
            cell->setBackgroundView(white);
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            cell->textLabel()->setFont(gfx::Font("Helvetica-Bold", 17));
            cell->contentView()->addSubview(separatorAt(43));
        }
        cell->textLabel()->setText(core::Strings::localized("Video albums"));
        return cell;
    }
    if (ip.row < static_cast<int>(getVideosArray.size())) return videoCell(t, getVideosArray[static_cast<std::size_t>(ip.row)]);
    auto cell = ListPagingCell::dequeue(t);
    const int count = static_cast<int>(getVideosArray.size());
    if (endReached || (count >= totalVideoCount && !loading)) {
        cell->showCount(count, "No video", "1 video", "2 video", "3 video");
    } else {
        cell->showSpinner();
        if (!loading) loadPage(count);
    }
    return cell;
}

bool VideoView::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (searching() || ip.section != videoSection() || ip.row >= static_cast<int>(getVideosArray.size())) return false;
    return canDeleteVideo(*getVideosArray[static_cast<std::size_t>(ip.row)]);
}

ui::TableViewCellEditingStyle VideoView::tableViewEditingStyleForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    return tableViewCanEditRowAtIndexPath(t, ip) ? ui::TableViewCellEditingStyle::Delete
                                                 : ui::TableViewCellEditingStyle::None;
}

void VideoView::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                            const ui::IndexPath& ip) {
    if (style == ui::TableViewCellEditingStyle::Delete && ip.section == videoSection()) deleteRow(ip.row);
}

void VideoView::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
    selectRow(ip);
}

// --- Pull to refresh

void VideoView::scrollViewDidScroll(ui::ScrollView& s) {
    if (pullToRefreshView) pullToRefreshView->scrollViewDidScroll(s);
}

void VideoView::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (searchBar) searchBar->textField()->resignFirstResponder();
    if (pullToRefreshView) pullToRefreshView->scrollViewWillBeginDragging(getVideosUpdateTime);
}

void VideoView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& s, bool) {
    if (!pullToRefreshView || !pullToRefreshView->scrollViewDidEndDragging(s)) return;
    endReached = false;
    loadPage(0);
}

namespace {
const core::Seam videoCommentsSeam{"VideoView.CommentsScreen", [] { return static_cast<bool>(commentsFactory()); }};
}  // namespace
