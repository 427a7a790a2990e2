#include "media/AlbumListViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/util/TamorUtilities.h"
#include "media/ListPagingCell.h"
#include "media/ListScreen.h"
#include "media/PickerReturn.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "views/UIButtonCustom.h"
#include "shell/ScreenExit.h"

namespace {
constexpr const char* kAlbumCell = "cell";
constexpr const char* kNetworkAvailable = "networkAvailable";
}  // namespace

void AlbumListViewController::start(const TamorValue& owner) {
    setContentSizeForViewInPopover({480, 480});
    guid = TamorUtilities::generateGUID();
    ownerId = owner;
    std::weak_ptr<AlbumListViewController> weak = std::static_pointer_cast<AlbumListViewController>(self());
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(this, kind_.notification, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->albumsDidFinishLoadingWithStatus(n);
    });
    center.addObserver(this, ui::kApplicationDidBecomeActiveNotification, [weak](const core::Notification&) {
        core::RunLoop::main().addTimer(0.5, 0, [weak] {
            if (auto s = weak.lock()) s->checkData();
        });
    });
    center.addObserver(this, kNetworkAvailable, [weak](const core::Notification&) {
        if (auto s = weak.lock()) s->checkData();
    });
    requestPage(0);
}

AlbumListViewController::~AlbumListViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    list_screen::detach(table.get(), nullptr);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
}

void AlbumListViewController::requestPage(int offset) {
    loading = true;
    if (auto request = sendPage(offset)) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

void AlbumListViewController::checkData() {
    if (!getAlbumsArray.empty() || loading || ownerId.empty()) return;
    requestPage(0);
    if (pullToRefreshView) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void AlbumListViewController::albumsDidFinishLoadingWithStatus(const core::Notification& n) {
    auto request = n.objectAs<TamorRequest>();
    if (!request || request->senderGUID != guid) return;
    loading = false;
    bool changed = false;
    if (request->response) {
        TamorValue count;
        auto albums = albumsOf(*request, count);
        const TamorParam* offset = nullptr;
        for (const auto* p : request->params())
            if (std::string(p->wireName() ? p->wireName() : "") == "offset") offset = p;
        if (!offset || offset->asInt64() == 0) {
            albumsUpdateTime = core::Clock::now();
            changed = !getAlbumsArray.empty();
            getAlbumsArray.clear();
            getAlbumsDict.clear();
            totalAlbumsCount = count.toInt();
        }
        if (albums) {
            std::size_t added = 0;
            for (const auto& album : *albums) {
                if (!album || !getAlbumsDict.emplace(album->album_id.toString(), album).second) continue;
                getAlbumsArray.push_back(album);
                ++added;
            }
            if (added == 0) endReached = true;
            changed = true;
        }
    }
    if (!table) return;
    // A service error on a first page empties the list, and the table follows it.
    if (changed) table->reloadData();
    if (pullToRefreshView) pullToRefreshView->reloadDidEnd(*table, albumsUpdateTime);
}

void AlbumListViewController::openAlbumAtRow(int row) {
    if (row < 0 || row >= static_cast<int>(getAlbumsArray.size())) return;
    auto list = listForAlbum(getAlbumsArray[static_cast<std::size_t>(row)]);
    openScreenFromList(list, *this, nullptr);
}

void AlbumListViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

void AlbumListViewController::loadView() {
    table = list_screen::loadTableView(*this);
    std::weak_ptr<AlbumListViewController> weak = std::static_pointer_cast<AlbumListViewController>(self());
    BackButton = list_screen::headerButton(core::Strings::localized("Back"), header_button::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
}

void AlbumListViewController::viewDidLoad() {
    if (core::Device::isTablet() && !delegateScreen.expired()) setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<AlbumListViewController>(self());
    table->setDataSource(me);
    table->setDelegate(me);
    updateSizeForTitle(*BackButton, true);
    setTitleHeader(core::Strings::localized(kind_.titleKey));
    auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -320, view()->bounds().width(), 320});
    backdrop->setBackgroundColor(gfx::Color::rgb255(233, 237, 240));
    backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    auto line = std::make_shared<ui::View>(ui::Rect{0, 319, view()->bounds().width(), 1});
    line->setBackgroundColor(gfx::Color::rgb255(209, 213, 220));
    line->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    backdrop->addSubview(line);
    table->insertSubviewAtIndex(backdrop, 0);
    pullToRefreshView = list_screen::pullToRefresh(*table);
    table->reloadData();
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void AlbumListViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    if (!list_screen::isStackBottom(*this))
        setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(BackButton), false);
    navigationItem()->setHidesBackButton(true);
    list_screen::layoutHeaderButtons(BackButton.get(), nullptr);
    if (core::Device::isTablet() && headerBar()) {
        const double top = withoutOffset() ? 44 : 40;
        table->setFrame({0, top, view()->bounds().width(), view()->bounds().height() - top});
    }
    table->reloadData();
}

int AlbumListViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    cancelEditing();
    return static_cast<int>(getAlbumsArray.size()) + 1;
}

double AlbumListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.row < static_cast<int>(getAlbumsArray.size()) ? kAlbumRowHeight : ListPagingCell::kHeight;
}

ui::TableViewCellPtr AlbumListViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const int count = static_cast<int>(getAlbumsArray.size());
    if (ip.row >= count) {
        auto cell = ListPagingCell::dequeue(t);
        if (endReached || (count >= totalAlbumsCount && !loading)) {
            cell->showCount(count, kind_.pagingKeys[0], kind_.pagingKeys[1], kind_.pagingKeys[2], kind_.pagingKeys[3]);
        } else {
            cell->showSpinner();
            if (!loading) requestPage(count);
        }
        return cell;
    }
    auto cell = t.dequeueReusableCellWithIdentifier(kAlbumCell);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kAlbumCell);
        auto white = std::make_shared<ui::View>(cell->bounds());
        white->setBackgroundColor(gfx::Color::white());
        cell->setBackgroundView(white);
        cell->contentView()->setBackgroundColor(gfx::Color::white());
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->textLabel()->setBackgroundColor(gfx::Color::clear());
        cell->textLabel()->setFont(gfx::Font("Helvetica-Bold", 17));
        auto line = std::make_shared<ui::View>(ui::Rect{0, 43, 568, 1});
        line->setBackgroundColor(gfx::Color::rgb255(224, 224, 224));
        line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        cell->contentView()->addSubview(line);
    }
    cell->textLabel()->setText(getAlbumsArray[static_cast<std::size_t>(ip.row)]->title.toString());
    return cell;
}

void AlbumListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    openAlbumAtRow(ip.row);
    t.deselectRowAtIndexPathAnimated(ip, true);
}

void AlbumListViewController::scrollViewDidScroll(ui::ScrollView& s) {
    if (pullToRefreshView) pullToRefreshView->scrollViewDidScroll(s);
}

void AlbumListViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (pullToRefreshView) pullToRefreshView->scrollViewWillBeginDragging(albumsUpdateTime);
}

void AlbumListViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& s, bool) {
    if (!pullToRefreshView || !pullToRefreshView->scrollViewDidEndDragging(s)) return;
    endReached = false;
    requestPage(0);
}
