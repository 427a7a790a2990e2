// The search bar: every change filters the list here at once and, unless the host turned it
// off, asks the service for members by the same text.
#include "people/FriendsView.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorUser.h"
#include "people/ContactsController.h"
#include "people/FriendSections.h"

void FriendsView::updateSearch(const std::string& text) {
    searchResults.clear();
    if (text.empty()) return;
    const auto forms = friend_sections::queryForms(text);
    for (const auto& user : onlineOnly_ ? friendsArrayOnline : *friendsArray)
        if (friend_sections::matchesForms(*user, forms)) searchResults.push_back(user);
    std::stable_sort(searchResults.begin(), searchResults.end(),
                     [](const auto& a, const auto& b) { return friend_sections::friendNameBefore(*a, *b); });
}

void FriendsView::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    updateSearch(text);
    if (!disableGlobalSearch) {
        globalQuery_ = text;
        auto request = ContactsController::sharedController()->searchUsersWithOffsetAndCount(text, 0, kSearchPage);
        if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    }
    if (searchController) searchController->searchResultsTableView()->reloadData();
}

void FriendsView::searchBarSearchButtonClicked(ui::SearchBar& bar) { bar.textField()->resignFirstResponder(); }

void FriendsView::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    bar.textField()->resignFirstResponder();
    bar.setText("");
}
