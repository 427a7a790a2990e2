#include "people/GroupListViewController.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "people/FriendsSelectViewController.h"
#include "people/GroupListCell.h"
#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "shell/MainViewController.h"
#include "shell/ScreenRoles.h"
#include "shell/ShellNeighbours.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/LoadingView.h"
#include "views/StatusRow.h"

namespace {

std::int64_t membersSignedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }
std::string membersLocalized(const char* key) { return core::Strings::localized(key); }

}  // namespace

std::shared_ptr<GroupListViewController> GroupListViewController::initWithChat(const std::shared_ptr<TamorMessage>& chat) {
    auto screen = std::shared_ptr<GroupListViewController>(new GroupListViewController());
    screen->guid = TamorUtilities::generateGUID();
    screen->currentChat = chat ? chat : std::make_shared<TamorMessage>();
    std::weak_ptr<GroupListViewController> weak = screen;
    auto& center = core::NotificationCenter::defaultCenter();
    auto on = [&](const char* name, void (*handler)(GroupListViewController&, const core::Notification&)) {
        center.addObserver(screen.get(), name, [weak, handler](const core::Notification& n) {
            if (auto s = weak.lock()) handler(*s, n);
        });
    };
    on(kChatListDidFinishLoading, [](GroupListViewController& s, const core::Notification& n) { s.chatListDidFinishLoading(n); });
    on(kChatInfoDidLoaded, [](GroupListViewController& s, const core::Notification& n) { s.chatInfoDidLoaded(n); });
    on(kChatDidCreated, [](GroupListViewController& s, const core::Notification& n) { s.chatDidCreated(n); });
    auto reload = [](GroupListViewController& s, const core::Notification&) {
        if (s.GroupListTable) s.GroupListTable->reloadData();
    };
    on(kUserBecomeOnline, reload);
    on(kUserBecomeOffline, reload);

    if (screen->isChatMode()) {
        auto request = MessagesController::sharedController()->loadChatUsers(screen->currentChat->chat_id.toInt64());
        if (request) TamorAPIController::Instance()->bindRequestToGuid(request, screen->guid);
    } else {
        auto storage = APIStorage::sharedStorage();
        auto own = storage->getUser(membersSignedInUser());
        auto peer = storage->getUser(screen->currentChat->uid.toInt64());
        if (own) screen->chatUsersArray.push_back(own);
        if (peer) screen->chatUsersArray.push_back(peer);
        screen->currentChat->title = (own ? own->first_name.toString() : "") + ", " + (peer ? peer->first_name.toString() : "");
    }
    screen->setContentSizeForViewInPopover({480, 480});
    return screen;
}

GroupListViewController::~GroupListViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    if (GroupListTable) {
        GroupListTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        GroupListTable->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
}

bool GroupListViewController::isChatMode() const { return currentChat && currentChat->chat_id.toInt64() != 0; }

// --- View

void GroupListViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<GroupListViewController>(shared_from_this());
    std::weak_ptr<GroupListViewController> weak = me;
    const ui::Rect b = view()->bounds();
    view()->setBackgroundColor(gfx::Color::white());
    const double top = core::Device::isTablet() ? 40 : 0;
    ToolBar = std::make_shared<ui::View>(ui::Rect{0, top, b.width(), 44});
    ToolBar->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    gfx::Image toolbar = gfx::Image::named("Toolbar");
    ToolBar->setBackgroundColor(gfx::Color::rgb255(232, 237, 243));
    if (!toolbar.isNull()) ToolBar->setBackgroundPatternImage(toolbar);
    titleLabel = std::make_shared<ui::Label>(ui::Rect{10, 7, b.width() - 20, 30});
    titleLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    titleLabel->setFont(gfx::Font::boldSystemFont(17));
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setBackgroundColor(gfx::Color::clear());
    titleField = std::make_shared<ui::TextField>(ui::Rect{10, 7, b.width() - 20, 30});
    titleField->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    titleField->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    titleField->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(me));
    ToolBar->addSubview(titleLabel);
    ToolBar->addSubview(titleField);
    view()->addSubview(ToolBar);

    GroupListTable = std::make_shared<ui::TableView>(ui::Rect{0, top + 44, b.width(), b.height() - top - 44});
    GroupListTable->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    GroupListTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    GroupListTable->setAllowsSelectionDuringEditing(true);
    GroupListTable->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    GroupListTable->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    view()->addSubview(GroupListTable);

    using people_header::Kind;
    const bool chat = isChatMode();
    BackButton = people_header::button(chat ? "Back" : "Cancel", Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
    EditButton = people_header::button(chat ? "Change" : "Create", Kind::Plain, [weak] {
        if (auto s = weak.lock()) s->EditButtonClick();
    });
    DoneButton = people_header::button("Done", Kind::Done, [weak] {
        if (auto s = weak.lock()) s->doneButtonClick();
    });
}

void GroupListViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    setTitleHeader(membersLocalized("Members"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(EditButton), false);
    const bool chat = isChatMode();
    GroupListTable->setEditing(!chat);
    titleField->setAlpha(chat ? 0 : 1);
    titleLabel->setAlpha(chat ? 1 : 0);
    titleField->setText(currentChat->title.toString());
    titleLabel->setText(currentChat->title.toString());
    GroupListTable->reloadData();
}

void GroupListViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    navigationItem()->setHidesBackButton(true);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void GroupListViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [&] {
        using people_header::Kind;
        people_header::layoutButton(*BackButton, Kind::Back, o);
        people_header::layoutButton(*DoneButton, Kind::Done, o);
        people_header::layoutButton(*EditButton, Kind::Plain, o);
    });
}

// --- Actions

void GroupListViewController::BackButtonPressed() {
    people_header::goBack(*this);
}

void GroupListViewController::EditButtonClick() {
    if (!isChatMode()) {
        LoadingView::sharedLoadingView()->show();
        creatingTitle = titleField->text();
        if (creatingTitle.empty()) creatingTitle = defaultTitle();
        std::vector<std::int64_t> uids;
        for (const auto& user : chatUsersArray) uids.push_back(user->uid.toInt64());
        creating = true;
        MessagesController::sharedController()->createDialogWithTitle(uids, creatingTitle);
        return;
    }
    GroupListTable->hideDeleteConfirmation();
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(DoneButton), true);
    GroupListTable->setEditingAnimated(true, true);
    GroupListTable->reloadData();
    ui::View::animateWithDurationAnimations(0.3, [&] {
        titleField->setAlpha(1);
        titleLabel->setAlpha(0);
    });
}

void GroupListViewController::doneButtonClick() {
    titleField->resignFirstResponder();
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(EditButton), true);
    GroupListTable->setEditingAnimated(false, true);
    GroupListTable->reloadData();
    const std::string text = titleField->text();
    if (text.empty()) {
        titleField->setText(titleLabel->text());
    } else if (text != titleLabel->text()) {
        MessagesController::sharedController()->changeChatTitleToTitle(currentChat->chat_id.toInt64(), text);
        currentChat->title = text;
    }
    titleLabel->setText(titleField->text());
    ui::View::animateWithDurationAnimations(0.3, [&] {
        titleField->setAlpha(0);
        titleLabel->setAlpha(1);
    });
}

bool GroupListViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return false;
}

std::string GroupListViewController::defaultTitle() const {
    std::string title;
    for (std::size_t i = 0; i < chatUsersArray.size() && i < 3; ++i) {
        if (!title.empty()) title += ", ";
        title += chatUsersArray[i]->first_name.toString();
    }
    return title;
}

void GroupListViewController::followMembersInTitle(const std::string& before) {
    if (isChatMode()) return;
    const std::string shown = titleField ? titleField->text() : currentChat->title.toString();
    if (shown != before) return;
    const std::string title = defaultTitle();
    currentChat->title = title;
    if (titleField) titleField->setText(title);
    if (titleLabel) titleLabel->setText(title);
}

void GroupListViewController::didSelectFriends(const std::vector<std::int64_t>& uids) {
    if (uids.empty()) return;
    const std::int64_t uid = uids.front();
    for (const auto& user : chatUsersArray)
        if (user->uid.toInt64() == uid) return;
    auto user = APIStorage::sharedStorage()->getUser(uid);
    if (!user) return;
    if (isChatMode()) MessagesController::sharedController()->addUserToChat(user, currentChat->chat_id.toInt64());
    const std::string before = defaultTitle();
    chatUsersArray.push_back(user);
    followMembersInTitle(before);
    if (GroupListTable) GroupListTable->reloadData();
}

void GroupListViewController::openScreen(const ui::ViewControllerPtr& screen) {
    if (!screen) return;
    auto me = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    if (core::Device::isTablet()) iPadMainViewController::pushViewControllerFromController(screen, me);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(screen, true);
}

// --- Notifications

void GroupListViewController::chatListDidFinishLoading(const core::Notification& n) {
    auto request = n.objectAs<messages_getChatUsers_req>();
    if (!request || !isChatMode() || request->chat_id.asInt64() != currentChat->chat_id.toInt64()) return;
    chatUsersArray.clear();
    if (auto answer = request->responseAs<messages_getChatUsers_res>(); answer && answer->users) {
        auto storage = APIStorage::sharedStorage();
        for (const auto& user : *answer->users)
            if (user) chatUsersArray.push_back(storage->addUser(user));
    }
    if (GroupListTable) GroupListTable->reloadData();
}

void GroupListViewController::setMembersFromJson(const core::Json& users) {
    if (!users.is_array()) return;
    auto storage = APIStorage::sharedStorage();
    chatUsersArray.clear();
    for (const auto& entry : users) {
        std::shared_ptr<TamorUser> user;
        if (entry.is_object()) user = storage->addUser(TamorUser::initWithDictionary(entry));
        else if (entry.is_number() || entry.is_string()) user = storage->getUser(core::jsonToInt64(entry));
        if (user) chatUsersArray.push_back(user);
    }
}

void GroupListViewController::chatInfoDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<messages_getChat_req>();
    if (!request || !isChatMode() || request->chat_id.asInt64() != currentChat->chat_id.toInt64()) return;
    auto answer = request->responseAs<messages_getChat_res>();
    if (!answer) return;
    const auto& users = answer->users.json();
    currentChat->users_count = static_cast<std::int64_t>(users.is_array() ? users.size() : 0);
    currentChat->title = answer->title;
    if (titleField) titleField->setText(answer->title.toString());
    if (titleLabel) titleLabel->setText(answer->title.toString());
    setMembersFromJson(users);
    if (GroupListTable) GroupListTable->reloadData();
}

void GroupListViewController::chatDidCreated(const core::Notification& n) {
    // Only the answer to this form's own request: other screens create chats too.
    if (!creating) return;
    creating = false;
    LoadingView::sharedLoadingView()->hide();
    const std::int64_t chatId = n.value.is_number() ? core::jsonToInt64(n.value) : -1;
    if (chatId <= 0) {
        auto alert = std::make_shared<ui::AlertView>("", membersLocalized("ChatCreateError"), std::weak_ptr<ui::AlertViewDelegate>(),
                                                     membersLocalized("OK"), std::vector<std::string>{});
        alert->show();
        BackButtonPressed();
        return;
    }
    auto dialog = std::make_shared<TamorMessage>();
    dialog->chat_id = chatId;
    dialog->admin_id = membersSignedInUser();
    dialog->users_count = static_cast<std::int64_t>(chatUsersArray.size());
    dialog->title = creatingTitle;
    ui::ViewControllerPtr chat = MainViewController::getChatViewControllerForUserOrGroup(TamorValue(), dialog->chat_id);
    if (!chat) chat = ShellNeighbours::makeChatScreen(dialog);
    if (core::Device::isTablet() && iPadMainViewController::Instance()) {
        iPadMainViewController::popViewController();
        iPadMainViewController::pushViewControllerFromLastController(chat);
        return;
    }
    auto nav = navigationController();
    if (!nav) return;
    std::vector<ui::ViewControllerPtr> stack = nav->viewControllers();
    if (!stack.empty() && stack.back().get() == this) stack.pop_back();
    // The one-to-one dialog this form was made from goes too: back leads past it.
    if (!stack.empty())
        if (auto previous = std::dynamic_pointer_cast<ChatScreen>(stack.back()); previous && previous->currentChat() == currentChat)
            stack.pop_back();
    stack.push_back(chat);
    nav->setViewControllersAnimated(stack, true);
}

// --- Table

int GroupListViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(chatUsersArray.size()) + 1;
}

ui::TableViewCellPtr GroupListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    const bool editing = table.isEditing();
    if (row >= chatUsersArray.size() && !editing) return countCell(table);
    auto cell = std::dynamic_pointer_cast<GroupListCell>(table.dequeueReusableCellWithIdentifier(GroupListCell::kReuseIdentifier));
    if (!cell) {
        cell = GroupListCell::create();
        cell->prepare(-100, 580);
    }
    if (row < chatUsersArray.size()) {
        const auto& user = chatUsersArray[row];
        const bool own = user->uid.toInt64() == membersSignedInUser();
        cell->setSelectionStyle(own ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Blue);
        cell->showUser(*user, own);
        cell->nameLabel->setTextColor(gfx::Color::black());
    } else {
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        cell->setName(membersLocalized("Add participant"));
        cell->onlineImage->setHidden(true);
        cell->nameLabel->setTextColor(gfx::Color::rgb255(191, 191, 191));
        cell->avatarImage->setImage(gfx::Image::named("AvatarPlaceholder40"));
        cell->avatarImage->setHighlightedImage(gfx::Image::named("AvatarPlaceholder40_Selected"));
    }
    return cell;
}

ui::TableViewCellPtr GroupListViewController::countCell(ui::TableView& table) {
    status_row::Style style;
    style.spinnerY = 16;
    style.labelHeight = 52;
    style.wordWrap = true;
    auto cell = status_row::dequeue(table, kCountCellIdentifier, style);
    cell->setBackgroundColor(gfx::Color::clear());
    const bool spinning = chatUsersArray.empty();
    status_row::show(*cell, spinning,
                     spinning ? std::string()
                              : MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(
                                    static_cast<std::int64_t>(chatUsersArray.size()), membersLocalized("No member"),
                                    membersLocalized("1 member"), membersLocalized("2 member"), membersLocalized("3 member")));
    return cell;
}

void GroupListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPathAnimated(ip, true);
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < chatUsersArray.size()) {
        const std::int64_t uid = chatUsersArray[row]->uid.toInt64();
        if (uid <= 0 || uid == membersSignedInUser()) return;
        if (auto engine = AttachmentEngine::shared()) {
            engine->setShowFromView(view());
            engine->showUser(uid);
        }
        return;
    }
    if (!table.isEditing()) return;
    auto picker = FriendsSelectViewController::init();
    picker->headerTitle = membersLocalized("SelectFriends");
    picker->onlyOne = true;
    picker->createChat = false;
    picker->delegate = std::static_pointer_cast<GroupListViewController>(shared_from_this());
    picker->friendsView->setDisableGlobalSearch(true);
    picker->friendsView->setDelegate(picker);
    picker->friendsView->setOwnerUser(membersSignedInUser());
    openScreen(picker);
}

ui::TableViewCellEditingStyle GroupListViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                                             const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (row >= chatUsersArray.size()) return ui::TableViewCellEditingStyle::Insert;
    const std::int64_t me = membersSignedInUser();
    const auto& user = chatUsersArray[row];
    if (user->uid.toInt64() == me) return ui::TableViewCellEditingStyle::None;
    if (!isChatMode() || currentChat->admin_id.toInt64() == me) return ui::TableViewCellEditingStyle::Delete;
    return user->invited_by.toInt64() == me ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::None;
}

bool GroupListViewController::tableViewCanEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    return tableViewEditingStyleForRowAtIndexPath(table, ip) != ui::TableViewCellEditingStyle::None;
}

void GroupListViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                           ui::TableViewCellEditingStyle style,
                                                                           const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (row >= chatUsersArray.size()) {
        // The add row's insert control opens the picker as a tap does.
        if (style == ui::TableViewCellEditingStyle::Insert) tableViewDidSelectRowAtIndexPath(table, ip);
        return;
    }
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    const int lastRow = static_cast<int>(chatUsersArray.size());
    auto user = chatUsersArray[row];
    if (isChatMode()) MessagesController::sharedController()->removeUserFromChat(user, currentChat->chat_id.toInt64());
    const std::string before = defaultTitle();
    chatUsersArray.erase(chatUsersArray.begin() + static_cast<std::ptrdiff_t>(row));
    followMembersInTitle(before);
    if (titleField && titleField->alpha() == 0) table.setEditingAnimated(false, false);
    table.beginUpdates();
    table.deleteRowsAtIndexPathsWithRowAnimation({ip}, ui::TableViewRowAnimation::Fade);
    table.reloadRowsAtIndexPathsWithRowAnimation({{0, lastRow}}, ui::TableViewRowAnimation::Fade);
    table.endUpdates();
}
