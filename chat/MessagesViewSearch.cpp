// Searching dialogs by name: every change of the bar's text goes to the engine whole (the
// latest answer wins there); the results table shows the engine's members, then its chats.
#include "SDK/model/TamorChat.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/GroupSearchCell.h"
#include "chat/MessagesView.h"
#include "messaging/MessagesController.h"
#include "platform/core/Json.h"
#include "views/AvatarURL.h"
#include "views/TamorImageLoader.h"

namespace {

std::shared_ptr<MessagesController> searchEngine() { return MessagesController::sharedController(); }

constexpr const char* kMemberCellIdentifier = "GroupListCell";

// The chat as a result: a chat record, or a message of a chat.
std::shared_ptr<TamorMessage> chatDescriptor(const std::shared_ptr<core::Object>& result) {
    auto descriptor = std::make_shared<TamorMessage>();
    if (auto chat = std::dynamic_pointer_cast<TamorChat>(result)) {
        descriptor->chat_id = chat->chat_id;
        descriptor->admin_id = chat->admin_id;
        descriptor->title = chat->title;
        descriptor->users_count = static_cast<std::int64_t>(chat->users.is_array() ? chat->users.size() : 0);
        return descriptor;
    }
    if (auto message = std::dynamic_pointer_cast<TamorMessage>(result)) {
        descriptor->chat_id = message->chat_id;
        descriptor->uid = message->uid;
        descriptor->title = message->title;
        descriptor->admin_id = message->admin_id;
        descriptor->users_count = message->users_count;
        return descriptor;
    }
    return nullptr;
}

}  // namespace

bool MessagesView::isResultsTable(const ui::TableView& table) const {
    return searchController && searchController->searchResultsTableView().get() == &table;
}

int MessagesView::searchRowCount() const {
    auto list = searchEngine();
    return static_cast<int>(list->searchResultUser.size() + list->searchResultMessages.size());
}

void MessagesView::resignSearchKeyboard() {
    if (MessagesSearchBar) MessagesSearchBar->textField()->resignFirstResponder();
}

void MessagesView::closeSearch() {
    if (searchController) searchController->setActiveAnimated(false, false);
}

void MessagesView::searchBarTextDidChange(ui::SearchBar&, const std::string& text) { searchEngine()->searchDialogs(text); }

void MessagesView::searchBarSearchButtonClicked(ui::SearchBar&) { resignSearchKeyboard(); }

void MessagesView::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    resignSearchKeyboard();
    bar.setText("");
    searchEngine()->searchDialogs("");
}

void MessagesView::searchResultsUpdated(int value) {
    // A failed search (negative) keeps the last results on screen.
    if (value > 0 && searchController) searchController->searchResultsTableView()->reloadData();
}

ui::TableViewCellPtr MessagesView::searchResultCell(ui::TableView& table, int row) {
    auto list = searchEngine();
    const std::size_t members = list->searchResultUser.size();
    auto loader = TamorImageLoader::Instance();
    auto show = [&](const std::shared_ptr<ui::ImageView>& view, const std::shared_ptr<TamorUser>& user) {
        if (!user) {
            view->setImage(gfx::Image::named("AvatarLoading_4"));
            return;
        }
        const std::string url = avatar_url::forScreen(*user);
        if (auto image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, view, "4", true)) {
            view->setImage(image);
            return;
        }
        view->setImage(gfx::Image::named("AvatarLoading_4"));
        loader->loadImageAndImageViewAndFilterCancel(url, view, "4", true);
    };
    if (static_cast<std::size_t>(row) < members) {
        auto cell = table.dequeueReusableCellWithIdentifier(kMemberCellIdentifier);
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kMemberCellIdentifier);
            cell->setAccessoryView(std::make_shared<ui::ImageView>(ui::Rect{0, 0, 7, 10}));
        }
        const auto& user = list->searchResultUser[static_cast<std::size_t>(row)];
        cell->textLabel()->setText(user->first_name.toString() + " " + user->last_name.toString());
        show(cell->imageView(), user);
        // The online mark: the phone's for a member online from a phone.
        if (auto mark = std::dynamic_pointer_cast<ui::ImageView>(cell->accessoryView())) {
            const bool mobile = user->online_mobile.toBool();
            mark->setImage(gfx::Image::named(mobile ? "mobileonline_blue" : "Online"));
            mark->setHighlightedImage(gfx::Image::named(mobile ? "mobileonline_white" : "Online_selected"));
            mark->setHidden(!user->online.toBool());
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<GroupSearchCell>(table.dequeueReusableCellWithIdentifier(GroupSearchCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<GroupSearchCell>();
    const std::size_t index = static_cast<std::size_t>(row) - members;
    const auto result = index < list->searchResultMessages.size() ? list->searchResultMessages[index] : nullptr;
    auto descriptor = result ? chatDescriptor(result) : nullptr;
    std::vector<std::int64_t> faces;
    if (auto chat = std::dynamic_pointer_cast<TamorChat>(result); chat && chat->users.is_array()) {
        for (const auto& uid : chat->users) faces.push_back(core::jsonToInt64(uid));
    }
    cell->showChat(descriptor ? descriptor->title.toString() : "", faces);
    return cell;
}

void MessagesView::openSearchResultAtRow(int row) {
    resignSearchKeyboard();
    auto list = searchEngine();
    const std::size_t members = list->searchResultUser.size();
    if (row < 0) return;
    if (static_cast<std::size_t>(row) < members) {
        auto descriptor = std::make_shared<TamorMessage>();
        descriptor->uid = list->searchResultUser[static_cast<std::size_t>(row)]->uid;
        openChat(descriptor);
        return;
    }
    const std::size_t index = static_cast<std::size_t>(row) - members;
    if (index >= list->searchResultMessages.size()) return;
    if (auto descriptor = chatDescriptor(list->searchResultMessages[index])) openChat(descriptor);
}
