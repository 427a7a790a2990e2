#include "people/FriendRequestsView.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/model/CellLayout.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorCountry.h"
#include "SDK/model/TamorFriendRequest.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include <algorithm>

#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/FriendRequestCell.h"
#include "people/LoadingRow.h"
#include "people/PeopleHeader.h"
#include "people/PeopleListTable.h"
#include "people/PersonRow.h"
#include "platform/core/Clock.h"
#include "platform/core/Seam.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/AvatarURL.h"
#include "views/PullToRefreshView.h"

namespace {

std::string localized(const char* key) { return core::Strings::localized(key); }

FriendRequestsView::Opener& suggestionsOpener() {
    static FriendRequestsView::Opener opener;
    return opener;
}
FriendRequestsView::Opener& favoritesOpener() {
    static FriendRequestsView::Opener opener;
    return opener;
}

constexpr double kEntryRowHeight = 54;
// The entry rows above the requests: the suggestions, then the favourite members.
constexpr int kEntryRows = 2;

}  // namespace

void FriendRequestsView::setSuggestionsOpener(Opener opener) { suggestionsOpener() = std::move(opener); }
void FriendRequestsView::setFavoritesOpener(Opener opener) { favoritesOpener() = std::move(opener); }
bool FriendRequestsView::hasSuggestionsOpener() { return static_cast<bool>(suggestionsOpener()); }
bool FriendRequestsView::hasFavoritesOpener() { return static_cast<bool>(favoritesOpener()); }

std::shared_ptr<FriendRequestsView> FriendRequestsView::init() {
    auto screen = std::shared_ptr<FriendRequestsView>(new FriendRequestsView());
    screen->guid = TamorUtilities::generateGUID();
    std::weak_ptr<FriendRequestsView> weak = screen;
    core::NotificationCenter::defaultCenter().addObserver(screen.get(), kRequestsDidLoaded,
                                                          [weak](const core::Notification& n) {
                                                              if (auto s = weak.lock()) s->requestsDidLoaded(n);
                                                          });
    screen->requestPage(0);
    return screen;
}

FriendRequestsView::~FriendRequestsView() {
    if (ContactsTable) {
        ContactsTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        ContactsTable->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void FriendRequestsView::requestPage(int offset) {
    auto request = ContactsController::sharedController()->loadRequestsWithOffsetAndCount(offset, kPage);
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    loading = true;
}

// --- View

void FriendRequestsView::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<FriendRequestsView>(shared_from_this());
    std::weak_ptr<FriendRequestsView> weak = me;
    view()->setBackgroundColor(gfx::Color::white());
    ContactsTable = people_list::makeTable(*view(), core::Device::isTablet() ? 40 : 0, me, me);
    ContactsTable->setSectionHeaderHeight(24);
    pullToRefreshView = people_list::addPullHeader(*ContactsTable);
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
}

void FriendRequestsView::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    people_header::showBar(*this, localized("Requests"), BackButton);
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void FriendRequestsView::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    currentOrientation = core::Device::orientation();
    navigationItem()->setHidesBackButton(true);
    willRotateToInterfaceOrientationDuration(currentOrientation, 0);
}

void FriendRequestsView::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [&] {
        people_header::layoutBackAndList(*BackButton, *ContactsTable, *view(), o);
    });
    currentOrientation = o;
    ContactsTable->reloadData();
}

void FriendRequestsView::BackButtonPressed() {
    people_header::goBack(*this);
}

// --- Pages

void FriendRequestsView::requestsDidLoaded(const core::Notification& n) {
    auto carrier = n.objectAs<friends_getRequests_req>();
    if (!carrier) return;
    loading = false;
    auto answer = carrier->responseAs<friends_getRequests_res>();
    if (answer) {
        if (carrier->offset.asInt64() == 0) {
            requestsArrayUpdateTime = core::Clock::now();
            requestsArray.clear();
            requestsArrayDict.clear();
        }
        bool added = false;
        if (answer->users)
            for (const auto& request : *answer->users) {
                if (!request) continue;
                const std::int64_t uid = request->uid.toInt64();
                if (requestsArrayDict.count(uid)) continue;
                requestsArray.push_back(request);
                requestsArrayDict[uid] = request;
                added = true;
            }
        if (!added) endReached = true;
        if (ContactsTable) ContactsTable->reloadData();
    }
    if (ContactsTable && pullToRefreshView) pullToRefreshView->reloadDidEnd(*ContactsTable, requestsArrayUpdateTime.value_or(0));
}

// --- Accept and decline

void FriendRequestsView::addFriendRequest(const std::shared_ptr<TamorFriendRequest>& request) {
    if (!request) return;
    requestUser = request;
    auto me = std::static_pointer_cast<FriendRequestsView>(shared_from_this());
    auto alert = std::make_shared<ui::AlertView>("", localized("AddFriendAlert"), me, localized("No"),
                                                 std::vector<std::string>{localized("Yes")});
    alert->setTag(kAcceptAlertTag);
    alert->show();
}

void FriendRequestsView::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) {
    if (alert.tag() != kAcceptAlertTag || index != 1) return;
    auto request = std::move(requestUser);
    requestUser.reset();
    auto found = std::find(requestsArray.begin(), requestsArray.end(), request);
    if (!request || found == requestsArray.end()) return;  // the list was refreshed meanwhile
    const auto position = static_cast<std::size_t>(found - requestsArray.begin());
    auto user = APIStorage::sharedStorage()->getUser(request->uid.toInt64());
    if (!user) {
        user = std::make_shared<TamorUser>();
        user->uid = request->uid;
    }
    ContactsController::sharedController()->addFriendIsRequest(user, true);
    auto done = std::make_shared<ui::AlertView>("", localized("FriendAdded"), std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                std::vector<std::string>{});
    done->show();
    requestsArrayDict.erase(request->uid.toInt64());
    removeRequestAt(position);
}

void FriendRequestsView::cancelFriendRequest(const std::shared_ptr<TamorFriendRequest>& request) {
    if (!request) return;
    auto user = APIStorage::sharedStorage()->getUser(request->uid.toInt64());
    if (!user) {
        user = std::make_shared<TamorUser>();
        user->uid = request->uid;
    }
    ContactsController::sharedController()->deleteFriendIsRequest(user, true);
    // The requester stays in the index, so a later page does not list them again before the
    // next refresh.
    auto found = std::find(requestsArray.begin(), requestsArray.end(), request);
    if (found != requestsArray.end()) removeRequestAt(static_cast<std::size_t>(found - requestsArray.begin()));
}

void FriendRequestsView::removeRequestAt(std::size_t index) {
    const int loadingRow = static_cast<int>(requestsArray.size());
    requestsArray.erase(requestsArray.begin() + static_cast<std::ptrdiff_t>(index));
    if (!ContactsTable) return;
    ContactsTable->beginUpdates();
    ContactsTable->deleteRowsAtIndexPathsWithRowAnimation({{1, static_cast<int>(index)}}, ui::TableViewRowAnimation::Fade);
    ContactsTable->reloadRowsAtIndexPathsWithRowAnimation({{1, loadingRow}}, ui::TableViewRowAnimation::Fade);
    if (!ContactsTable->endUpdates()) ContactsTable->reloadData();
}

// --- Navigation

void FriendRequestsView::openScreen(const ui::ViewControllerPtr& screen) {
    if (!screen) return;
    auto me = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    if (core::Device::isTablet()) iPadMainViewController::pushViewControllerFromController(screen, me);
    else if (auto nav = navigationController()) nav->pushViewControllerAnimated(screen, true);
}

void FriendRequestsView::openProfile(std::int64_t uid) {
    auto engine = AttachmentEngine::shared();
    if (!engine || uid == 0) return;
    engine->setShowFromView(view());
    engine->showUser(uid);
}

void FriendRequestsView::avatarTap(std::int64_t uid) { openProfile(uid); }

void FriendRequestsView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPathAnimated(ip, true);
    if (ip.section == 0) {
        auto& opener = ip.row == 0 ? suggestionsOpener() : favoritesOpener();
        if (opener) openScreen(opener());
        return;
    }
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < requestsArray.size()) openProfile(requestsArray[row]->uid.toInt64());
}

// --- Table

int FriendRequestsView::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    return section == 0 ? kEntryRows : static_cast<int>(requestsArray.size()) + 1;
}

std::string FriendRequestsView::tableViewTitleForHeaderInSection(ui::TableView&, int section) {
    return section == 1 ? localized("Friend requests") : std::string();
}

double FriendRequestsView::heightForRequest(const TamorFriendRequest& request, core::Orientation o) {
    double height = 70;
    if (auto user = APIStorage::sharedStorage()->getUser(request.uid.toInt64()))
        if (user->country.toInt64() != 0 || user->city.toInt64() != 0) height = 90;
    if (!request.message.emptyText())
        height += (core::isLandscape(o) ? request.heightLandscape : request.heightPortrait) + 3;
    if (!request.mutual.empty()) {
        if (height == 70) height += 2;
        height += 54;
    }
    return height;
}

double FriendRequestsView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (ip.section == 0 || row >= requestsArray.size()) return kEntryRowHeight;
    return heightForRequest(*requestsArray[row], currentOrientation);
}

ui::TableViewCellPtr FriendRequestsView::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("cell");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell");
            auto white = std::make_shared<ui::View>();
            white->setBackgroundColor(gfx::Color::white());
            cell->setBackgroundView(white);
            cell->contentView()->setBackgroundColor(gfx::Color::white());
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        }
        cell->textLabel()->setText(localized(ip.row == 0 ? "People know" : "Favorites"));
        return cell;
    }
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < requestsArray.size()) return requestCell(table, requestsArray[row]);
    auto cell = loading_row::dequeue(table, 54);
    if (!endReached || loading) {
        loading_row::show(*cell, true, "");
        if (!loading) requestPage(static_cast<int>(requestsArray.size()));
    } else {
        loading_row::show(*cell, false,
                          loading_row::countText(static_cast<std::int64_t>(requestsArray.size()), "No requests",
                                                 "1 request", "2 request", "3 request"));
    }
    return cell;
}

ui::TableViewCellPtr FriendRequestsView::requestCell(ui::TableView& table, const std::shared_ptr<TamorFriendRequest>& request) {
    auto cell = std::dynamic_pointer_cast<FriendRequestCell>(table.dequeueReusableCellWithIdentifier(FriendRequestCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<FriendRequestCell>();
        auto clear = std::make_shared<ui::View>();
        clear->setBackgroundColor(gfx::Color::clear());
        cell->setBackgroundView(clear);
        auto line = std::make_shared<ui::View>(ui::Rect{-60, cell->contentView()->frame().height() - 1, 668, 1});
        line->setBackgroundColor(gfx::Color::gray(224.0 / 255));
        line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        cell->contentView()->addSubview(line);
        std::weak_ptr<FriendRequestsView> weak = std::static_pointer_cast<FriendRequestsView>(shared_from_this());
        std::weak_ptr<FriendRequestCell> weakCell = cell;
        for (const auto& avatar : cell->mutualAvatars) {
            std::weak_ptr<ui::ImageView> weakAvatar = avatar;
            avatar->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak, weakAvatar](ui::GestureRecognizer&) {
                auto s = weak.lock();
                auto a = weakAvatar.lock();
                if (s && a) s->avatarTap(a->tag());
            }));
        }
        cell->addButton->addTargetActionForControlEvents(
            [weak, weakCell](ui::Control&, ui::ControlEvents) {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (s && c) s->addFriendRequest(c->req);
            },
            ui::ControlEventTouchUpInside);
        cell->declineButton->addTargetActionForControlEvents(
            [weak, weakCell](ui::Control&, ui::ControlEvents) {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (s && c) s->cancelFriendRequest(c->req);
            },
            ui::ControlEventTouchUpInside);
    }
    cell->contentView()->setBackgroundColor(gfx::Color::white());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto storage = APIStorage::sharedStorage();
    auto user = storage->getUser(request->uid.toInt64());
    cell->setFirstNameAndSecondName(user ? user->first_name.toString() : std::string(),
                                    user ? user->last_name.toString() : std::string());
    person_row::showAvatar(cell->avatarImage, user ? avatar_url::forScreen(*user) : std::string());

    std::string city, country;
    if (user && user->city.toInt64() >= 1)
        if (auto c = storage->getCity(user->city.toInt64())) city = c->name.toString();
    if (user && user->country.toInt64() >= 1)
        if (auto c = storage->getCountry(user->country.toInt64())) country = c->name.toString();
    double F = 0;
    if (city.empty() && country.empty()) {
        cell->cityLabel->setHidden(true);
    } else {
        cell->cityLabel->setHidden(false);
        cell->cityLabel->setText(!city.empty() && !country.empty() ? city + ", " + country : city.empty() ? country : city);
        F = 18;
    }
    double I = F;
    if (!request->message.emptyText()) {
        const double h = core::isLandscape(currentOrientation) ? request->heightLandscape : request->heightPortrait;
        ui::Rect f = cell->messageLabel->frame();
        cell->messageLabel->setHidden(false);
        cell->messageLabel->setText(request->message.toString());
        // As wide as the message was measured for, so that it wraps where its height says.
        const model::ColumnWidths widths = model::narrowTextWidths();
        const double w = core::isLandscape(currentOrientation) ? widths.landscape : widths.portrait;
        cell->messageLabel->setFrame({f.x(), F + 27, w, h});
        I = F + h + 3;
    } else {
        cell->messageLabel->setHidden(true);
    }
    for (const auto& avatar : cell->mutualAvatars) avatar->setHidden(true);
    if (!request->mutual.empty()) {
        ui::Rect f = cell->mutualLabel->frame();
        cell->mutualLabel->setHidden(false);
        cell->mutualLabel->setText(loading_row::countText(static_cast<std::int64_t>(request->mutual.size()), "No mutual",
                                                          "1 mutual", "2 mutual", "3 mutual"));
        cell->mutualLabel->setFrame({f.x(), I + 27, f.width(), f.height()});
        for (std::size_t k = 0; k < 4 && k < request->mutual.size(); ++k) {
            const auto& avatar = cell->mutualAvatars[k];
            ui::Rect a = avatar->frame();
            avatar->setFrame({a.x(), I + 47, a.width(), a.height()});
            avatar->setHidden(false);
            auto friendUser = storage->getUser(request->mutual[k].toInt64());
            avatar->setTag(friendUser ? friendUser->uid.toInt64() : request->mutual[k].toInt64());
            person_row::showAvatar(avatar, friendUser ? friendUser->photo_medium_rec.toString() : std::string());
        }
    } else {
        cell->mutualLabel->setHidden(true);
    }
    cell->req = request;
    return cell;
}

// --- Pull to refresh

void FriendRequestsView::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (&scroll == ContactsTable.get()) pullToRefreshView->scrollViewWillBeginDragging(requestsArrayUpdateTime.value_or(0));
}

void FriendRequestsView::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == ContactsTable.get()) pullToRefreshView->scrollViewDidScroll(scroll);
}

void FriendRequestsView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll != ContactsTable.get()) return;
    if (pullToRefreshView->scrollViewDidEndDragging(scroll)) {
        requestPage(0);
        endReached = false;
    }
}

namespace {
const core::Seam suggestionsOpenerSeam{"FriendRequestsView.Suggestions", [] { return FriendRequestsView::hasSuggestionsOpener(); }};
const core::Seam favoritesOpenerSeam{"FriendRequestsView.Favorites", [] { return FriendRequestsView::hasFavoritesOpener(); }};
}  // namespace
