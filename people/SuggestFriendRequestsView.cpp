#include "people/SuggestFriendRequestsView.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/FriendSuggestionCell.h"
#include "people/LoadingRow.h"
#include "people/PeopleHeader.h"
#include "people/PeopleListTable.h"
#include "people/PersonRow.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/AvatarURL.h"
#include "views/PullToRefreshView.h"

namespace {

std::string suggestionsLocalized(const char* key) { return core::Strings::localized(key); }

}  // namespace

std::shared_ptr<SuggestFriendRequestsView> SuggestFriendRequestsView::init() {
    auto screen = std::shared_ptr<SuggestFriendRequestsView>(new SuggestFriendRequestsView());
    screen->guid = TamorUtilities::generateGUID();
    std::weak_ptr<SuggestFriendRequestsView> weak = screen;
    core::NotificationCenter::defaultCenter().addObserver(screen.get(), kSuggestionsDidLoaded,
                                                          [weak](const core::Notification& n) {
                                                              if (auto s = weak.lock()) s->suggestionsDidLoaded(n);
                                                          });
    screen->requestPage(0);
    return screen;
}

SuggestFriendRequestsView::~SuggestFriendRequestsView() {
    if (ContactsTable) {
        ContactsTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        ContactsTable->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void SuggestFriendRequestsView::requestPage(int offset) {
    auto request = ContactsController::sharedController()->loadSuggestionsWithOffsetAndCount(offset, kPage);
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    loading = true;
}

void SuggestFriendRequestsView::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<SuggestFriendRequestsView>(shared_from_this());
    std::weak_ptr<SuggestFriendRequestsView> weak = me;
    view()->setBackgroundColor(gfx::Color::white());
    ContactsTable = people_list::makeTable(*view(), core::Device::isTablet() ? 40 : 0, me, me);
    pullToRefreshView = people_list::addPullHeader(*ContactsTable);
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
}

void SuggestFriendRequestsView::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    people_header::showBar(*this, suggestionsLocalized("People know"), BackButton);
}

void SuggestFriendRequestsView::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    navigationItem()->setHidesBackButton(true);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void SuggestFriendRequestsView::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [&] {
        people_header::layoutBackAndList(*BackButton, *ContactsTable, *view(), o);
    });
}

void SuggestFriendRequestsView::BackButtonPressed() {
    people_header::goBack(*this);
}

void SuggestFriendRequestsView::suggestionsDidLoaded(const core::Notification& n) {
    auto carrier = n.objectAs<friends_getSuggestions_req>();
    if (!carrier) return;
    loading = false;
    auto answer = carrier->responseAs<friends_getSuggestions_res>();
    bool reload = false;
    if (answer && carrier->offset.asInt64() == 0) {
        requestsArrayUpdateTime = core::Clock::now();
        suggestionsArray.clear();
        suggestionsArrayDict.clear();
        reload = true;
    }
    if (answer && answer->users) {
        bool added = false;
        auto storage = APIStorage::sharedStorage();
        for (const auto& user : *answer->users) {
            if (!user) continue;
            const std::int64_t uid = user->uid.toInt64();
            if (suggestionsArrayDict.count(uid)) continue;
            auto cached = storage->addUser(user);
            suggestionsArray.push_back(cached);
            suggestionsArrayDict[uid] = cached;
            added = true;
        }
        if (!added) endReached = true;
        reload = true;
    }
    if (ContactsTable && reload) ContactsTable->reloadData();
    if (ContactsTable && pullToRefreshView) pullToRefreshView->reloadDidEnd(*ContactsTable, requestsArrayUpdateTime.value_or(0));
}

void SuggestFriendRequestsView::addFriendSuggestion(const std::shared_ptr<TamorUser>& person) {
    if (!person) return;
    addUser = person;
    auto me = std::static_pointer_cast<SuggestFriendRequestsView>(shared_from_this());
    auto alert = std::make_shared<ui::AlertView>("", suggestionsLocalized("SendRequestAlert"), me, suggestionsLocalized("No"),
                                                 std::vector<std::string>{suggestionsLocalized("Yes")});
    alert->setTag(kSendAlertTag);
    alert->show();
}

void SuggestFriendRequestsView::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) {
    if (alert.tag() != kSendAlertTag || index != 1 || !addUser) return;
    ContactsController::sharedController()->addFriendIsRequest(addUser, false);
    requestedUids.insert(addUser->uid.toInt64());
    if (ContactsTable) ContactsTable->reloadData();
    auto sent = std::make_shared<ui::AlertView>("", suggestionsLocalized("RequestSended"), std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                std::vector<std::string>{});
    sent->show();
}

int SuggestFriendRequestsView::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    return section == 0 ? static_cast<int>(suggestionsArray.size()) : 1;
}

ui::TableViewCellPtr SuggestFriendRequestsView::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (ip.section == 0 && row < suggestionsArray.size()) {
        auto cell = std::dynamic_pointer_cast<FriendSuggestionCell>(
            table.dequeueReusableCellWithIdentifier(FriendSuggestionCell::kReuseIdentifier));
        if (!cell) {
            cell = std::make_shared<FriendSuggestionCell>();
            auto clear = std::make_shared<ui::View>();
            clear->setBackgroundColor(gfx::Color::clear());
            cell->setBackgroundView(clear);
            auto line = std::make_shared<ui::View>(ui::Rect{0, kRowHeight - 1, 668, 1});
            line->setBackgroundColor(gfx::Color::gray(224.0 / 255));
            line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
            cell->contentView()->addSubview(line);
            std::weak_ptr<SuggestFriendRequestsView> weak =
                std::static_pointer_cast<SuggestFriendRequestsView>(shared_from_this());
            std::weak_ptr<FriendSuggestionCell> weakCell = cell;
            cell->addButton->addTargetActionForControlEvents(
                [weak, weakCell](ui::Control&, ui::ControlEvents) {
                    auto s = weak.lock();
                    auto c = weakCell.lock();
                    if (s && c) s->addFriendSuggestion(c->record);
                },
                ui::ControlEventTouchUpInside);
        }
        const auto& person = suggestionsArray[row];
        cell->contentView()->setBackgroundColor(gfx::Color::white());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        cell->setFirstNameAndSecondName(person->first_name.toString(), person->last_name.toString());
        person_row::showAvatar(cell->avatarImage, avatar_url::forScreen(*person));
        cell->record = person;
        cell->addButton->setHidden(requestedUids.contains(person->uid.toInt64()));
        return cell;
    }
    auto cell = loading_row::dequeue(table, 54);
    if (!endReached || loading) {
        loading_row::show(*cell, true, "");
        if (!loading) requestPage(static_cast<int>(suggestionsArray.size()));
    } else {
        loading_row::show(*cell, false,
                          loading_row::countText(static_cast<std::int64_t>(suggestionsArray.size()), "No suggest",
                                                 "1 suggest", "2 suggest", "3 suggest"));
    }
    return cell;
}

void SuggestFriendRequestsView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPathAnimated(ip, true);
    const auto row = static_cast<std::size_t>(ip.row);
    if (ip.section != 0 || row >= suggestionsArray.size()) return;
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(view());
    engine->showUser(suggestionsArray[row]->uid.toInt64());
}

void SuggestFriendRequestsView::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (&scroll == ContactsTable.get()) pullToRefreshView->scrollViewWillBeginDragging(requestsArrayUpdateTime.value_or(0));
}

void SuggestFriendRequestsView::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == ContactsTable.get()) pullToRefreshView->scrollViewDidScroll(scroll);
}

void SuggestFriendRequestsView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll != ContactsTable.get()) return;
    if (pullToRefreshView->scrollViewDidEndDragging(scroll)) {
        requestPage(0);
        endReached = false;
    }
}
