// Both tables of the friends list: the main table (Important, letters, footer; or the online
// list and its footer) and the search results (friends found here, then the service's), their
// rows, taps, deleting a friend and the tablet's delete menu.
#include "people/FriendsView.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorUser.h"
#include "people/ContactsController.h"
#include "people/ContactsListCell.h"
#include "people/FriendSections.h"
#include "people/PeoplePalette.h"
#include "people/PersonRow.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/MenuController.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/AvatarURL.h"
#include "views/StatusRow.h"

namespace {

std::int64_t tableSignedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

std::string localized(const char* key) { return core::Strings::localized(key); }

}  // namespace

void showCheck(ui::ImageView& mark, bool chosen) {
    gfx::Image image = people_palette::named(chosen ? "FriendSelectCheck_Selected" : "FriendSelectCheck");
    mark.setImage(image);
    if (image.isNull()) {
        mark.setBackgroundColor(chosen ? people_palette::kCheck : people_palette::kUncheck);
        mark.setCornerRadius(15);
    }
}

bool FriendsView::isResultsTable(const ui::TableView& table) const {
    return searchController && &table == searchController->searchResultsTableView().get();
}

int FriendsView::letterSectionCount() const {
    return static_cast<int>(sectionsArray.size()) - 1 - (needImportant ? 1 : 0);
}

const FriendsView::Users* FriendsView::letterSection(int section) const {
    // Section s shows entry s + 1 of the index (entry 0 is the search symbol).
    const std::size_t entry = static_cast<std::size_t>(section) + 1;
    if (section < 0 || entry >= sectionsArray.size()) return nullptr;
    if (needImportant && section == 0) return nullptr;
    auto found = sectionsDict.find(sectionsArray[entry]);
    return found == sectionsDict.end() ? nullptr : &found->second;
}

int FriendsView::globalRowCount() const {
    auto controller = ContactsController::sharedController();
    const int held = static_cast<int>(controller->searchUsersArray.size());
    const bool more = held < controller->totalUsersSearchCount || controller->searching || controller->searchFailed;
    return held + (more ? 1 : 0);
}

int FriendsView::numberOfSectionsInTableView(ui::TableView& table) {
    if (isResultsTable(table)) return disableGlobalSearch ? 1 : 2;
    if (onlineOnly_) return 2;
    return static_cast<int>(sectionsArray.size());
}

int FriendsView::tableViewNumberOfRowsInSection(ui::TableView& table, int section) {
    if (isResultsTable(table)) return section == 0 ? static_cast<int>(searchResults.size()) : globalRowCount();
    cancelEditing();
    if (onlineOnly_) return section == 0 ? static_cast<int>(friendsArrayOnline.size()) : 1;
    if (section == static_cast<int>(sectionsArray.size()) - 1) return 1;
    if (needImportant && section == 0)
        return loadingFriends ? 1 : std::min<int>(kImportantCount, static_cast<int>(friendsArray->size()));
    const Users* list = letterSection(section);
    return list ? static_cast<int>(list->size()) : 0;
}

std::string FriendsView::tableViewTitleForHeaderInSection(ui::TableView& table, int section) {
    if (isResultsTable(table)) {
        if (section == 0) return searchResults.empty() ? "" : localized("Friends");
        return globalRowCount() > 0 ? localized("Global search") : "";
    }
    if (onlineOnly_ || section >= static_cast<int>(sectionsArray.size()) - 1) return {};
    if (needImportant && section == 0) return localized("Important");
    return sectionsArray[static_cast<std::size_t>(section) + 1];
}

double FriendsView::tableViewHeightForHeaderInSection(ui::TableView& table, int section) {
    return tableViewTitleForHeaderInSection(table, section).empty() ? 0 : 22;
}

std::shared_ptr<TamorUser> FriendsView::userAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (isResultsTable(table)) {
        if (ip.section == 0) return row < searchResults.size() ? searchResults[row] : nullptr;
        const auto& global = ContactsController::sharedController()->searchUsersArray;
        return row < global.size() ? global[row] : nullptr;
    }
    if (onlineOnly_) return ip.section == 0 && row < friendsArrayOnline.size() ? friendsArrayOnline[row] : nullptr;
    if (needImportant && ip.section == 0) return !loadingFriends && row < friendsArray->size() ? (*friendsArray)[row] : nullptr;
    const Users* list = letterSection(ip.section);
    return list && row < list->size() ? (*list)[row] : nullptr;
}

// --- Rows

ui::TableViewCellPtr FriendsView::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (auto user = userAtIndexPath(table, ip)) return personCell(table, user);
    if (isResultsTable(table)) return globalPagingCell(table);
    const bool footer = onlineOnly_ ? ip.section == 1 : ip.section == static_cast<int>(sectionsArray.size()) - 1;
    return footer ? footerCell(table) : loadingCell(table);
}

ui::TableViewCellPtr FriendsView::personCell(ui::TableView& table, const std::shared_ptr<TamorUser>& user) {
    auto cell = std::dynamic_pointer_cast<ContactsListCell>(table.dequeueReusableCellWithIdentifier(ContactsListCell::kReuseIdentifier));
    if (!cell) {
        cell = ContactsListCell::create();
        cell->textLabel()->setHidden(true);
        auto line = std::make_shared<ui::View>(ui::Rect{0, 53, 568, 1});
        line->setBackgroundColor(gfx::Color::rgb255(224, 224, 224));
        line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        cell->contentView()->addSubview(line);
        auto white = std::make_shared<ui::View>();
        white->setBackgroundColor(gfx::Color::white());
        cell->setBackgroundView(white);
        cell->contentView()->setBackgroundColor(gfx::Color::white());
        if (core::Device::isTablet()) {
            std::weak_ptr<FriendsView> weak = std::static_pointer_cast<FriendsView>(shared_from_this());
            std::weak_ptr<ui::TableViewCell> weakCell = cell;
            cell->contentView()->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>(
                [weak, weakCell](ui::GestureRecognizer& g) {
                    auto view = weak.lock();
                    auto row = weakCell.lock();
                    if (!view || !row || g.state() != ui::GestureRecognizer::State::Began) return;
                    auto path = view->ContactsTable->indexPathForCell(row.get());
                    if (!path) return;
                    const ui::Point at = g.locationInView(row.get());
                    view->performEditAt(*path, {at.x + row->frame().x(), at.y + row->frame().y()});
                }));
        }
    }
    const std::int64_t uid = user->uid.toInt64();
    const bool own = uid == tableSignedInUser();
    cell->setSelectionStyle(canSelectFriends_ || own ? ui::TableViewCellSelectionStyle::None
                                                     : ui::TableViewCellSelectionStyle::Blue);
    cell->checkMarkImage->setHidden(!canSelectFriends_);
    if (canSelectFriends_) {
        const bool chosen = std::find(SelectedFriends.begin(), SelectedFriends.end(), uid) != SelectedFriends.end();
        showCheck(*cell->checkMarkImage, chosen);
    }
    cell->setFirstNameAndSecondNameWithIndex(user->first_name.toString(), user->last_name.toString(), !onlineOnly_);
    person_row::showOnlineMark(*cell->onlineImage, *user);
    person_row::showAvatar(cell->avatarImage, avatar_url::forScreen(*user));
    cell->setNeedsLayout();
    return cell;
}

namespace {

ui::TableViewCellPtr makeStatusCell(ui::TableView& table, const char* identifier, bool clear) {
    status_row::Style style;
    style.spinnerY = 17;
    style.labelHeight = 54;
    style.wordWrap = true;
    style.background = clear ? gfx::Color::clear() : gfx::Color::white();
    return status_row::dequeue(table, identifier, style);
}

// Running spinner and no text, or the text and no spinner.
void showStatus(ui::TableViewCell& cell, bool spinning, const std::string& text) { status_row::show(cell, spinning, text); }

}  // namespace

ui::TableViewCellPtr FriendsView::footerCell(ui::TableView& table) {
    auto cell = makeStatusCell(table, kFooterCellIdentifier, true);
    const std::size_t count = onlineOnly_ ? friendsArrayOnline.size() : friendsArray->size();
    showStatus(*cell, loadingFriends,
               loadingFriends ? "" : MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(
                                         static_cast<std::int64_t>(count), localized("No friend"), localized("1 friend"),
                                         localized("2 friend"), localized("3 friend")));
    return cell;
}

ui::TableViewCellPtr FriendsView::loadingCell(ui::TableView& table) {
    auto cell = makeStatusCell(table, kLoadingCellIdentifier, false);
    showStatus(*cell, true, "");
    return cell;
}

ui::TableViewCellPtr FriendsView::globalPagingCell(ui::TableView& table) {
    auto cell = makeStatusCell(table, kLoadingCellIdentifier, false);
    auto controller = ContactsController::sharedController();
    const int held = static_cast<int>(controller->searchUsersArray.size());
    const bool more = held < controller->totalUsersSearchCount;
    if (controller->searchFailed && !controller->searching) {
        // A failed search says so; the next change of the text tries again.
        showStatus(*cell, false, localized(kSearchFailedKey));
        return cell;
    }
    showStatus(*cell, more || controller->searching, "");
    if (more && !controller->searching && !globalQuery_.empty()) {
        auto request = controller->searchUsersWithOffsetAndCount(globalQuery_, held, kSearchPage);
        if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    }
    return cell;
}

// --- Taps

void FriendsView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto user = userAtIndexPath(table, ip);
    if (user) {
        user = APIStorage::sharedStorage()->addUser(user);
        const std::int64_t uid = user->uid.toInt64();
        if (auto d = delegate_.lock()) {
            auto found = std::find(SelectedFriends.begin(), SelectedFriends.end(), uid);
            if (found != SelectedFriends.end()) SelectedFriends.erase(found);
            else SelectedFriends.push_back(uid);
            d->selectedFriendsDidChanged();
            table.reloadData();
            if (isResultsTable(table) && ContactsTable) ContactsTable->reloadData();
        } else if (uid != tableSignedInUser()) {
            openProfile(user);
        }
    }
    if (table.numberOfSections() > ip.section && table.numberOfRowsInSection(ip.section) > ip.row)
        table.deselectRowAtIndexPathAnimated(ip, true);
}

void FriendsView::openProfile(const std::shared_ptr<TamorUser>& user) {
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    auto host = parent_.lock();
    engine->setShowFromView(host ? host->view() : std::static_pointer_cast<ui::View>(shared_from_this()));
    engine->showUser(user->uid.toInt64());
}

// --- Deleting

bool FriendsView::tableViewCanEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    return tableViewEditingStyleForRowAtIndexPath(table, ip) == ui::TableViewCellEditingStyle::Delete;
}

ui::TableViewCellEditingStyle FriendsView::tableViewEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& ip) {
    const bool allowed = !isResultsTable(table) && ownList() && !onlineOnly_ &&
                         !(needImportant && ip.section == 0 && loadingFriends) &&
                         static_cast<std::size_t>(ip.section) + 1 < sectionsArray.size() && userAtIndexPath(table, ip);
    return allowed ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::None;
}

void FriendsView::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                               const ui::IndexPath& ip) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    if (tableViewEditingStyleForRowAtIndexPath(table, ip) != ui::TableViewCellEditingStyle::Delete) return;
    deletingUser = userAtIndexPath(table, ip);
    if (!deletingUser) return;
    auto me = std::static_pointer_cast<ui::AlertViewDelegate>(std::static_pointer_cast<FriendsView>(shared_from_this()));
    deleteAlert = std::make_shared<ui::AlertView>("", localized("DeleteFriendAlert"), me, localized("No"),
                                                  std::vector<std::string>{localized("Yes")});
    deleteAlert->setTag(1);
    deleteAlert->show();
}

void FriendsView::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) {
    if (&alert == deleteAlert.get()) deleteAlert.reset();
    if (alert.tag() == 1 && buttonIndex == 1) confirmDeletion();
    else deletingUser.reset();
}

bool FriendsView::confirmDeletion() {
    auto user = deletingUser;
    if (!user || !ContactsTable) return false;
    const std::int64_t uid = user->uid.toInt64();
    auto& table = *ContactsTable;
    table.beginUpdates();
    auto at = std::find_if(friendsArray->begin(), friendsArray->end(), [&](const auto& u) { return u->uid.toInt64() == uid; });
    if (at != friendsArray->end()) {
        const int i = static_cast<int>(at - friendsArray->begin());
        friendsArray->erase(at);
        if (i < kImportantCount && needImportant) {
            if (friendsArray->size() >= static_cast<std::size_t>(kImportantCount))
                table.reloadSectionsWithRowAnimation({0}, ui::TableViewRowAnimation::Fade);
            else
                table.deleteRowsAtIndexPathsWithRowAnimation({{0, i}}, ui::TableViewRowAnimation::Fade);
        }
    }
    const std::string key = friend_sections::sectionKey(user->last_name.toString());
    Users oldList = sectionsDict[key];
    const auto inList = std::find_if(oldList.begin(), oldList.end(), [&](const auto& u) { return u->uid.toInt64() == uid; });
    // Where the letter stood before the lists are rebuilt below.
    const auto entry = std::find(sectionsArray.begin(), sectionsArray.end(), key);
    const bool lettered = entry != sectionsArray.end();
    const int e = static_cast<int>(entry - sectionsArray.begin());
    const int footer = static_cast<int>(sectionsArray.size()) - 1;
    table.reloadRowsAtIndexPathsWithRowAnimation({{footer, 0}}, ui::TableViewRowAnimation::Fade);
    ContactsController::sharedController()->deleteFriendIsRequest(user, false);
    updateArrays(false);
    if (inList != oldList.end() && lettered) {
        const int d = static_cast<int>(inList - oldList.begin());
        oldList.erase(oldList.begin() + d);
        if (!oldList.empty()) table.deleteRowsAtIndexPathsWithRowAnimation({{e - 1, d}}, ui::TableViewRowAnimation::Fade);
        else table.deleteSectionsWithRowAnimation({e - 1}, ui::TableViewRowAnimation::Fade);
    }
    reloadOnlineFriends();
    friendsArrayUids.erase(uid);
    deletingUser.reset();
    return table.endUpdates();
}

// --- The tablet's delete menu

void FriendsView::performEditAt(const ui::IndexPath& ip, ui::Point point) {
    if (!ContactsTable || tableViewEditingStyleForRowAtIndexPath(*ContactsTable, ip) != ui::TableViewCellEditingStyle::Delete)
        return;
    selectedRow = ip;
    becomeFirstResponder();
    auto& menu = ui::MenuController::sharedMenuController();
    std::weak_ptr<FriendsView> weak = std::static_pointer_cast<FriendsView>(shared_from_this());
    menu.setMenuItems({ui::MenuItem{localized("Delete"), [weak] {
                                        if (auto view = weak.lock()) view->deleteRow();
                                    }}});
    menu.setTargetRectInView(ui::Rect{point.x - 5, point.y - 5, 10, 10}, ContactsTable);
    menu.setMenuVisibleAnimated(true, true);
}

void FriendsView::deleteRow() {
    if (selectedRow && ContactsTable)
        tableViewCommitEditingStyleForRowAtIndexPath(*ContactsTable, ui::TableViewCellEditingStyle::Delete, *selectedRow);
    cancelEditing();
}

void FriendsView::cancelEditing() {
    if (!selectedRow) return;
    ui::MenuController::sharedMenuController().setMenuVisibleAnimated(false, true);
    selectedRow.reset();
}
