#include "audio/AudioView.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AudioMethods.h"
#include "SDK/util/TamorUtilities.h"
#include "audio/AudioCacheIndex.h"
#include "audio/AudioPlayerController.h"
#include "audio/AudioPlayerViewController.h"
#include "media/AlbumsViewController.h"
#include "media/ListPagingCell.h"
#include "media/ListScreen.h"
#include "media/ListSearch.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "media/PickerReturn.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"

namespace {

constexpr const char* kTrackCell = "AudioViewCell";
constexpr const char* kLinkCell = "cell";
constexpr const char* kNetworkAvailable = "networkAvailable";
constexpr const char* kListAudioDidRemove = "audioDidRemoveFromList";

std::shared_ptr<ui::NavigationController> stackOf(const ui::ViewController& screen) {
    if (auto navigation = screen.navigationController()) return navigation;
    return MainViewController::Instance();
}

bool sameTrack(const TamorAudio& a, const TamorAudio& b) {
    return a.aid.toInt64() == b.aid.toInt64() && a.owner_id.toInt64() == b.owner_id.toInt64();
}

struct TrackCell : ui::TableViewCell {
    using ui::TableViewCell::TableViewCell;
    std::shared_ptr<ui::Label> nameLabel, artistLabel;
    std::shared_ptr<ui::ImageView> playImage, cacheImage;
};

}  // namespace

std::shared_ptr<AudioView> AudioView::init() {
    std::shared_ptr<AudioView> screen(new AudioView());
    screen->setContentSizeForViewInPopover({480, 480});
    screen->guid = TamorUtilities::generateGUID();
    std::weak_ptr<AudioView> weak = std::static_pointer_cast<AudioView>(screen->self());
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(screen.get(), kAudiosDidFinishLoadingWithStatus, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->requestFinished(n, false);
    });
    center.addObserver(screen.get(), kAudioRecomendationDidFinishLoadingWithStatus, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->requestFinished(n, true);
    });
    center.addObserver(screen.get(), kAudioDidLoadedFromCache, [weak](const core::Notification& n) {
        auto s = weak.lock();
        auto page = n.objectAs<AudioCachePage>();
        if (s && s->isCache && page) s->mergePage(true, static_cast<int>(page->offset), page->result);
    });
    center.addObserver(screen.get(), kAudioSearchResultsUpdated, [weak](const core::Notification&) {
        if (auto s = weak.lock()) s->reload();
    });
    for (const char* name : {kAudioDidStartPlaying, kAudioDidStopPlaying, kAudioCacheUpdatedLink}) {
        center.addObserver(screen.get(), name, [weak](const core::Notification&) {
            if (auto s = weak.lock()) s->reload();
        });
    }
    center.addObserver(screen.get(), kListAudioDidRemove, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->removedByPlayer(n);
    });
    center.addObserver(screen.get(), kNetworkAvailable, [weak](const core::Notification&) {
        if (auto s = weak.lock()) s->checkData();
    });
    // Back in front, a list that is still empty tries again, a moment after the application
    // has settled.
    center.addObserver(screen.get(), ui::kApplicationDidBecomeActiveNotification, [weak](const core::Notification&) {
        core::DispatchQueue::main().after(0.5, [weak] {
            if (auto s = weak.lock()) s->checkData();
        });
    });
    return screen;
}

AudioView::~AudioView() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    list_screen::detach(table.get(), searchBar.get());
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
}

AudioPlayerController& AudioView::player() const {
    return playerController ? *playerController : *AudioPlayerController::sharedController();
}

std::string AudioView::keyOf(const TamorAudio& track) {
    return std::to_string(track.owner_id.toInt64()) + "_" + std::to_string(track.aid.toInt64());
}

bool AudioView::isOwnList() const {
    return !ownerId.empty() && ownerId.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id);
}

bool AudioView::canDelete() const { return isOwnList() || isCache || isAdmin; }

int AudioView::linkRowCount() const {
    if (!needAlbums || searching() || ownerId.empty()) return 0;
    if (ownerId.toInt64() <= 0) return 1;
    return isOwnList() ? 3 : 2;
}

void AudioView::setNeedAlbums(bool on) {
    needAlbums = on;
    reload();
}

void AudioView::open(const ui::ViewControllerPtr& screen) {
    if (screen) openScreenFromList(screen, *this, nullptr);
}

void AudioView::openLink(int row) {
    if (row < 0 || row >= linkRowCount()) return;
    if (row == 0) {
        auto albums = AlbumsViewController::initWithUid(ownerId);
        albums->isAdmin = isAdmin;
        albums->delegateScreen = delegateScreen;
        // The album's list picks for this list's delegate, and returns to the same screen.
        auto picker = delegate;
        auto pickerScreen = delegateScreen;
        auto player = playerController;
        auto playerView = playerScreen;
        const TamorValue owner = ownerId;
        const bool admin = isAdmin;
        albums->albumScreen = [=](const std::shared_ptr<TamorAlbum>& album) -> ui::ViewControllerPtr {
            auto list = AudioView::init();
            list->needAlbums = false;
            list->isAdmin = admin;
            list->delegate = picker;
            list->delegateScreen = pickerScreen;
            list->playerController = player;
            list->playerScreen = playerView;
            list->setOwnerIdAndAlbumId(owner, album->album_id);
            return list;
        };
        open(albums);
        return;
    }
    auto list = AudioView::init();
    list->needAlbums = false;
    list->isAdmin = isAdmin;
    list->delegate = delegate;
    list->delegateScreen = delegateScreen;
    list->playerController = playerController;
    list->playerScreen = playerScreen;
    if (row == 1) list->isRecomendation = true;
    else list->isCache = true;
    list->setOwnerIdAndAlbumId(ownerId, TamorValue());
    open(list);
}

void AudioView::setOwnerIdAndAlbumId(const TamorValue& owner, const TamorValue& album) {
    ownerId = owner;
    albumId = album;
    if (isCache && searchBar && table) table->setTableHeaderView(nullptr);
    loadPage(0);
    if (pullToRefreshView) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void AudioView::loadPage(int offset) {
    loading = true;
    pendingOffset_ = offset;
    if (isCache) {
        player().loadAudioWithOffsetAndCount(offset, kPageCount);
        return;
    }
    auto media = MediaController::sharedController();
    auto request = isRecomendation
                       ? media->loadAudioRecomentationForUidWithOffsetAndCount(
                             ownerId, offset, offset == 0 ? kFirstRecommendationsCount : kPageCount)
                       : media->loadAudiosForUidInAlbumWithOffsetAndCount(ownerId, albumId, offset, kPageCount);
    pendingRequest_ = request;
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

void AudioView::checkData() {
    if (!getAudiosArray.empty() || loading || ownerId.empty()) return;
    loadPage(0);
    if (pullToRefreshView) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void AudioView::requestFinished(const core::Notification& n, bool recommendations) {
    if (isCache || recommendations != isRecomendation) return;
    auto request = n.objectAs<TamorRequest>();
    if (!request || request->senderGUID != guid) return;
    if (auto pending = pendingRequest_.lock(); pending && pending != request) return;
    std::vector<std::shared_ptr<TamorAudio>> tracks;
    bool answered = request->response != nullptr;
    if (recommendations) {
        if (auto res = request->responseAs<audio_getRecommendations_res>(); res && res->audios) tracks = *res->audios;
    } else if (auto res = request->responseAs<audio_get_res>(); res && res->audios) {
        tracks = *res->audios;
    }
    mergePage(answered, pendingOffset_, tracks);
}

void AudioView::mergePage(bool answered, int offset, const std::vector<std::shared_ptr<TamorAudio>>& tracks) {
    loading = false;
    if (answered && offset == 0) {
        getAudiosUpdateTime = core::Clock::now();
        getAudiosArray.clear();
        getAudioDict.clear();
        endReached = false;
    }
    if (answered) {
        std::size_t added = 0;
        for (const auto& track : tracks) {
            if (!track) continue;
            auto [at, fresh] = getAudioDict.emplace(keyOf(*track), track);
            if (!fresh) continue;
            getAudiosArray.push_back(track);
            ++added;
        }
        if (added == 0) endReached = true;
    }
    if (searching()) searchResults = filter(searchText_);
    if (!table) return;
    table->reloadData();
    if (pullToRefreshView) pullToRefreshView->reloadDidEnd(*table, getAudiosUpdateTime);
}

void AudioView::removedByPlayer(const core::Notification& n) {
    auto track = n.objectAs<TamorAudio>();
    if (!track || !isOwnList()) return;
    auto it = getAudioDict.find(keyOf(*track));
    if (it == getAudioDict.end()) return;
    auto listed = it->second;
    getAudioDict.erase(it);
    std::erase(getAudiosArray, listed);
    reload();
}

void AudioView::reload() {
    if (table) table->reloadData();
}

// --- Search

std::vector<std::shared_ptr<TamorAudio>> AudioView::filter(const std::string& text) const {
    std::vector<std::shared_ptr<TamorAudio>> out;
    const ListSearch search(text);
    if (search.empty()) return out;
    for (const auto& track : getAudiosArray) {
        // The artist or the title, or both together in either order ("artist title").
        const std::string a = track->artist.toString();
        const std::string t = track->title.toString();
        if (search.matches(a) || search.matches(t) || search.matches(a + " " + t) || search.matches(t + " " + a))
            out.push_back(track);
    }
    return out;
}

void AudioView::setSearchText(const std::string& text) {
    searchText_ = text;
    if (text.empty()) searchResults.clear();
    else searchResults = filter(text);
    MediaController::sharedController()->searchAudiosWithOffsetAndCount(text, 0, kSearchCount);
    reload();
}

void AudioView::searchBarSearchButtonClicked(ui::SearchBar& bar) { bar.textField()->resignFirstResponder(); }

void AudioView::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    list_screen::clearSearch(bar);
    setSearchText("");
}

// --- Choosing, deleting, adding

void AudioView::selectTrack(int section, int row) {
    const auto& global = MediaController::sharedController()->searchAudiosArray;
    const bool fromGlobal = searching() && section == 1;
    const auto& source = !searching() ? getAudiosArray : fromGlobal ? global : searchResults;
    if (row < 0 || row >= static_cast<int>(source.size())) return;
    auto track = source[static_cast<std::size_t>(row)];

    if (auto picker = delegate.lock()) {
        picker->didSelectAudio(track);
        auto navigation = navigationController();
        auto target = delegateScreen.lock();
        if (navigation && target) {
            auto stack = navigation->viewControllers();
            auto at = std::find(stack.begin(), stack.end(), target);
            if (at != stack.end()) {
                stack.erase(at + 1, stack.end());
                stack.push_back(std::static_pointer_cast<ui::ViewController>(self()));
                navigation->setViewControllersAnimated(stack, false);
            }
            navigation->popViewControllerAnimated(true);
        } else if (navigation) {
            navigation->popViewControllerAnimated(true);
        }
        return;
    }

    auto& p = player();
    const auto& playing = p.playingAudio();
    const bool current = playing && sameTrack(*playing, *track);
    if (fromGlobal) {
        p.setAudioListAndSongNumber(global, row);
    } else if (!current) {
        int index = row;
        if (searching()) {
            auto at = std::find(getAudiosArray.begin(), getAudiosArray.end(), track);
            index = static_cast<int>(at - getAudiosArray.begin());
        }
        p.setAudioListAndSongNumber(getAudiosArray, index);
    }
    auto screen = playerScreen ? playerScreen : AudioPlayerViewController::shared();
    if (auto navigation = stackOf(*this); navigation && navigation->topViewController() == screen) return;
    // A tablet pane has no navigation stack: the player opens as the pane beside this list.
    openScreenFromList(screen, *this, nullptr);
}

void AudioView::deleteRow(int row) {
    if (!canDelete() || searching() || row < 0 || row >= static_cast<int>(getAudiosArray.size())) return;
    auto track = getAudiosArray[static_cast<std::size_t>(row)];
    if (isCache)
        player().deleteAudioFromCacheWithOidAndAid(track->owner_id.toInt64(), track->aid.toInt64());
    else
        MediaController::sharedController()->deleteAudioWithAidAndOid(track->aid, track->owner_id);
    getAudioDict.erase(keyOf(*track));
    getAudiosArray.erase(getAudiosArray.begin() + row);
    if (!table) return;
    const int pagingRow = static_cast<int>(getAudiosArray.size()) + 1;
    const int section = listSection();
    table->beginUpdates();
    table->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{section, pagingRow}}, ui::TableViewRowAnimation::Fade);
    table->deleteRowsAtIndexPathsWithRowAnimation({ui::IndexPath{section, row}}, ui::TableViewRowAnimation::Fade);
    table->endUpdates();
}

void AudioView::addTrack(const std::shared_ptr<TamorAudio>& track) {
    if (!track) return;
    MediaController::sharedController()->addAudioWithAidAndOidToGroup(track->aid, track->owner_id, TamorValue());
}

void AudioView::BackButtonPressed() {
    screen_exit::leave(*this);
}

// --- View

void AudioView::loadView() {
    table = list_screen::loadTableView(*this);
    // The screen's bounds stand upright; a list opened on a turned phone starts at the turned
    // width, so its first rows are not laid out for the upright one.
    if (!core::Device::isTablet())
        view()->setFrame(ui::Screen::mainScreen().boundsForInterfaceOrientation(
            ui::Application::sharedApplication().statusBarOrientation()));
    std::weak_ptr<AudioView> weak = std::static_pointer_cast<AudioView>(self());
    BackButton = list_screen::headerButton(core::Strings::localized("Back"), header_button::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
}

void AudioView::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<AudioView>(self());
    table->setDataSource(me);
    table->setDelegate(me);
    if (!list_screen::isStackBottom(*this))
        setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(BackButton), false);
    std::string title = isCache ? "Cache" : isRecomendation ? "Recommendations" : "AudioTitle";
    setTitleHeader(core::Strings::localized(title));
    if (!isCache) searchBar = list_screen::searchHeader(*table, me);
    pullToRefreshView = list_screen::pullToRefresh(*table);
    table->reloadData();
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void AudioView::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    navigationItem()->setHidesBackButton(true);
    list_screen::layoutHeaderButtons(BackButton.get(), nullptr);
    list_screen::fitBelowHeaderBar(*this, *table);
    table->reloadData();
}

// --- Table

int AudioView::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    // Any reload closes the tablet's delete menu.
    deleteMenu.cancelEditing();
    if (!searching()) return section < listSection() ? linkRowCount() : static_cast<int>(getAudiosArray.size()) + 1;
    if (section == 0) return static_cast<int>(searchResults.size());
    auto media = MediaController::sharedController();
    const int count = static_cast<int>(media->searchAudiosArray.size());
    // A failed search keeps its last row, which says so.
    return count + (count < media->totalAudioSearchCount || media->searchingAudio || media->audioSearchFailed ? 1 : 0);
}

std::string AudioView::tableViewTitleForHeaderInSection(ui::TableView& t, int section) {
    if (!searching()) return section == 1 && listSection() == 1 ? core::Strings::localized("All audios") : std::string();
    if (!searching() || section != 1 || tableViewNumberOfRowsInSection(t, 1) == 0) return {};
    return core::Strings::localized("Global search");
}

ui::TableViewCellPtr AudioView::pagingCell(ui::TableView& t, bool global) {
    auto cell = ListPagingCell::dequeue(t);
    if (global && MediaController::sharedController()->audioSearchFailed &&
        !MediaController::sharedController()->searchingAudio) {
        // Asked again when the text changes, not each time the row shows.
        cell->showText(core::Strings::localized("SearchFailed"));
    } else if (global) {
        auto media = MediaController::sharedController();
        cell->showSpinner();
        if (!media->searchingAudio)
            media->searchAudiosWithOffsetAndCount(searchText_, static_cast<int>(media->searchAudiosArray.size()),
                                                  kSearchCount);
    } else if (!endReached || loading) {
        cell->showSpinner();
        if (!loading) loadPage(static_cast<int>(getAudiosArray.size()));
    } else {
        cell->showCount(static_cast<int>(getAudiosArray.size()), "No audio", "1 audio", "2 audio", "3 audio");
    }
    return cell;
}

ui::TableViewCellPtr AudioView::linkCell(ui::TableView& t, int row) {
    auto cell = t.dequeueReusableCellWithIdentifier(kLinkCell);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kLinkCell);
        auto white = std::make_shared<ui::View>(cell->bounds());
        white->setBackgroundColor(gfx::Color::white());
        cell->setBackgroundView(white);
        // As the videos list's albums row.
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->textLabel()->setFont(gfx::Font("Helvetica-Bold", 17));
        auto separator = std::make_shared<ui::View>(ui::Rect{0, 43, 568, 1});
        separator->setBackgroundColor(gfx::Color::rgb255(224, 224, 224));
        separator->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        cell->contentView()->addSubview(separator);
    }
    static constexpr const char* kTitles[] = {"Audio albums", "Recommendations", "Cache"};
    cell->textLabel()->setText(core::Strings::localized(kTitles[std::clamp(row, 0, 2)]));
    return cell;
}

ui::TableViewCellPtr AudioView::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (!searching() && ip.section < listSection()) return linkCell(t, ip.row);
    const auto& global = MediaController::sharedController()->searchAudiosArray;
    const auto& source = !searching() ? getAudiosArray : ip.section == 1 ? global : searchResults;
    if (ip.row >= static_cast<int>(source.size())) return pagingCell(t, searching());
    auto cell = std::dynamic_pointer_cast<TrackCell>(t.dequeueReusableCellWithIdentifier(kTrackCell));
    if (!cell) {
        cell = std::make_shared<TrackCell>(ui::TableViewCellStyle::Default, kTrackCell);
        auto white = std::make_shared<ui::View>(cell->bounds());
        white->setBackgroundColor(gfx::Color::white());
        cell->setBackgroundView(white);
        cell->playImage = std::make_shared<ui::ImageView>(ui::Rect{10, 17, 16, 16});
        cell->nameLabel = std::make_shared<ui::Label>(ui::Rect{34, 5, 250, 22});
        cell->nameLabel->setFont(gfx::Font("Helvetica-Bold", 15));
        cell->nameLabel->setBackgroundColor(gfx::Color::clear());
        cell->nameLabel->setHighlightedTextColor(gfx::Color::white());
        cell->nameLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        cell->artistLabel = std::make_shared<ui::Label>(ui::Rect{34, 26, 250, 18});
        cell->artistLabel->setFont(gfx::Font("Helvetica", 13));
        cell->artistLabel->setTextColor(gfx::Color::rgb255(119, 126, 137));
        cell->artistLabel->setBackgroundColor(gfx::Color::clear());
        cell->artistLabel->setHighlightedTextColor(gfx::Color::white());
        cell->artistLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        cell->cacheImage = std::make_shared<ui::ImageView>(ui::Rect{292, 17, 16, 16});
        cell->cacheImage->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
        cell->cacheImage->setImage(gfx::Image::named("AudioList_Cached"));
        auto separator = std::make_shared<ui::View>(ui::Rect{0, 49, 568, 1});
        separator->setBackgroundColor(gfx::Color::rgb255(224, 224, 224));
        separator->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
                 cell->playImage, cell->nameLabel, cell->artistLabel, cell->cacheImage, separator})
            cell->contentView()->addSubview(v);
        cell->textLabel()->setHidden(true);
        deleteMenu.attachToCell(*cell);
    }
    const auto& track = source[static_cast<std::size_t>(ip.row)];
    cell->nameLabel->setText(track->title.toString());
    cell->artistLabel->setText(track->artist.toString());
    auto& p = player();
    const auto& playing = p.playingAudio();
    if (playing && sameTrack(*playing, *track) && p.progress() < 0.999) {
        const bool on = p.isPlaying();
        cell->playImage->setImage(gfx::Image::named(on ? "AudioList_Playing" : "AudioList_Paused"));
        cell->playImage->setHighlightedImage(
            gfx::Image::named(on ? "AudioList_Playing_highlighted" : "AudioList_Paused_highlighted"));
        cell->playImage->setHidden(false);
    } else {
        cell->playImage->setHidden(true);
    }
    cell->cacheImage->setHidden(!p.isCached(*track));
    return cell;
}

bool AudioView::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return canDelete() && !searching() && ip.section == listSection() && ip.row < static_cast<int>(getAudiosArray.size());
}

ui::TableViewCellEditingStyle AudioView::tableViewEditingStyleForRowAtIndexPath(ui::TableView& t,
                                                                               const ui::IndexPath& ip) {
    return tableViewCanEditRowAtIndexPath(t, ip) ? ui::TableViewCellEditingStyle::Delete
                                                 : ui::TableViewCellEditingStyle::None;
}

void AudioView::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                             const ui::IndexPath& ip) {
    if (style == ui::TableViewCellEditingStyle::Delete && !searching() && ip.section == listSection()) deleteRow(ip.row);
}

void AudioView::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
    if (!searching() && ip.section < listSection()) openLink(ip.row);
    else selectTrack(ip.section, ip.row);
}

// --- Pull to refresh

void AudioView::scrollViewDidScroll(ui::ScrollView& s) {
    if (pullToRefreshView) pullToRefreshView->scrollViewDidScroll(s);
}

void AudioView::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (searchBar) searchBar->textField()->resignFirstResponder();
    if (pullToRefreshView) pullToRefreshView->scrollViewWillBeginDragging(getAudiosUpdateTime);
}

void AudioView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& s, bool) {
    if (!pullToRefreshView || loading || !pullToRefreshView->scrollViewDidEndDragging(s)) return;
    loadPage(0);
}
