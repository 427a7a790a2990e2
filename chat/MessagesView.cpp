#include "chat/MessagesView.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatPalette.h"
#include "chat/MessagesViewCell.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "news/NewsNotifications.h"
#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Seam.h"
#include "platform/core/Strings.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shell/MainViewController.h"
#include "shell/ShellNeighbours.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/AvatarURL.h"
#include "views/TamorImageLoader.h"

namespace {

MessagesView::NewMessageOpener& newMessageOpener() {
    static MessagesView::NewMessageOpener opener;
    return opener;
}

std::shared_ptr<MessagesController> engine() { return MessagesController::sharedController(); }

std::int64_t signedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

// From memory at once when there; else the placeholder while the loader fetches it into the
// view, which stops waiting for whatever it showed before.
void showPhoto(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const std::string& filter) {
    auto loader = TamorImageLoader::Instance();
    if (auto image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, view, filter, true)) {
        view->setImage(image);
        return;
    }
    view->setImage(gfx::Image::named("AvatarLoading_4"));
    loader->loadImageAndImageViewAndFilterCancel(url, view, filter, true);
}

std::string sizedFilter(const ui::View& view) {
    return "4_" + std::to_string(static_cast<int>(view.frame().width())) + "_" +
           std::to_string(static_cast<int>(view.frame().height())) + "_aspfill";
}

// The frames of a chat row's member avatars by their number (0 counts as four).
void frameChatAvatars(MessagesViewCell& cell, std::size_t count) {
    using R = ui::Rect;
    std::shared_ptr<ui::ImageView> views[] = {cell.avatar1Image, cell.avatar2Image, cell.avatar3Image, cell.avatar4Image};
    switch (count) {
        case 1: views[0]->setFrame(R{9, 9, 50, 50}); break;
        case 2:
            views[0]->setFrame(R{9, 9, 24, 50});
            views[1]->setFrame(R{35, 9, 24, 50});
            break;
        case 3:
            views[0]->setFrame(R{9, 9, 24, 50});
            views[1]->setFrame(R{35, 9, 24, 24});
            views[2]->setFrame(R{35, 35, 24, 24});
            break;
        default:
            views[0]->setFrame(R{9, 9, 24, 24});
            views[1]->setFrame(R{35, 9, 24, 24});
            views[2]->setFrame(R{9, 35, 24, 24});
            views[3]->setFrame(R{35, 35, 24, 24});
            break;
    }
}

std::vector<std::int64_t> activeMembers(const TamorValue& chatActive) {
    std::vector<std::int64_t> uids;
    if (chatActive.emptyText()) return uids;
    const std::string text = chatActive.toString();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        if (!part.empty()) uids.push_back(core::jsonToInt64(core::Json(part)));
        start = comma + 1;
    }
    return uids;
}

}  // namespace

void MessagesView::setNewMessageOpener(NewMessageOpener opener) { newMessageOpener() = std::move(opener); }

MessagesView::MessagesView() = default;

std::shared_ptr<MessagesView> MessagesView::init() {
    auto screen = std::shared_ptr<MessagesView>(new MessagesView());
    const std::string caption = core::Strings::localized("Messages Caption");
    screen->setTabBarItem(std::make_shared<ui::TabBarItem>(caption, gfx::Image::named("DockMessages"), 1));
    screen->pullToRefreshView = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    screen->navBar()->setTag(4);
    screen->navItem()->setTitle(caption);
    screen->setTitle(caption);

    screen->observe(kDialogsDidFinishLoadingWithStatus, [](MessagesView& me, const core::Notification& n) {
        me.dialogsDidFinishLoadingWithStatus(core::jsonToInt(n.value));
    });
    auto onlineChanged = [](MessagesView& me, const core::Notification&) {
        if (me.MessagesTable) me.MessagesTable->reloadData();
        if (me.searchController) me.searchController->searchResultsTableView()->reloadData();
    };
    screen->observe(kUserBecomeOnline, onlineChanged);
    screen->observe(kUserBecomeOffline, onlineChanged);
    screen->observe(kChatInfoDidLoaded, [](MessagesView& me, const core::Notification& n) { me.chatInfoDidLoaded(n); });
    screen->observe(kCountersDidChanged, [](MessagesView& me, const core::Notification&) { me.unreadMessagesDidChanged(); });
    screen->observe(kApplicationDidBecomeActive, [](MessagesView& me, const core::Notification&) {
        std::weak_ptr<MessagesView> weak = std::static_pointer_cast<MessagesView>(me.shared_from_this());
        core::RunLoop::main().addTimer(0.5, 0, [weak] {
            if (auto again = weak.lock()) again->checkData();
        });
    });
    screen->observe(kSearchResultsUpdated, [](MessagesView& me, const core::Notification& n) {
        me.searchResultsUpdated(core::jsonToInt(n.value));
    });
    screen->observe(kNetworkAvailable, [](MessagesView& me, const core::Notification&) { me.checkData(); });
    screen->unreadMessagesDidChanged();
    return screen;
}

void MessagesView::observe(const char* name, Handler handler) {
    std::weak_ptr<MessagesView> weak = std::static_pointer_cast<MessagesView>(shared_from_this());
    core::NotificationCenter::defaultCenter().addObserver(this, name, [weak, handler](const core::Notification& n) {
        if (auto me = weak.lock()) handler(*me, n);
    });
}

MessagesView::~MessagesView() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (MessagesTable) {
        MessagesTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        MessagesTable->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    if (searchController) {
        searchController->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>());
        searchController->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>());
        searchController->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
}

// --- View

void MessagesView::loadView() {
    ContainerViewController::loadView();
    auto me = std::static_pointer_cast<MessagesView>(shared_from_this());
    const ui::Rect bounds = view()->bounds();
    const bool tablet = core::Device::isTablet();
    const double top = tablet ? 40 : 0;

    MessagesTable = std::make_shared<ui::TableView>(ui::Rect{0, top, bounds.width(), bounds.height() - top});
    MessagesTable->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    MessagesTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    MessagesTable->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    MessagesTable->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    MessagesTable->setBounces(true);
    MessagesTable->setExclusiveTouch(true);
    view()->addSubview(MessagesTable);

    MessagesSearchBar = std::make_shared<ui::SearchBar>(ui::Rect{0, 0, bounds.width(), ui::SearchBar::kHeight});
    MessagesSearchBar->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    MessagesSearchBar->setPlaceholder(core::Strings::localized("Search"));
    MessagesSearchBar->setExclusiveTouch(true);
    MessagesSearchBar->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(me));
    // The area uncovered above the list when it is pulled down has the bar's colour.
    auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -600, bounds.width(), 601});
    backdrop->setBackgroundColor(gfx::Color::rgb255(232, 237, 243));
    backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    MessagesSearchBar->addSubview(backdrop);
    MessagesTable->setTableHeaderView(MessagesSearchBar);
    searchController = ui::SearchDisplayController::initWithSearchBarContentsController(MessagesSearchBar, me);
    searchController->setDelegate(std::static_pointer_cast<ui::SearchDisplayDelegate>(me));
    searchController->setSearchResultsDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    searchController->setSearchResultsDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));

    // The header hangs above the list, in the area uncovered when it is pulled down.
    pullToRefreshView->setFrame(ui::Rect{0, -PullToRefreshView::kLoadingInset, bounds.width(), PullToRefreshView::kLoadingInset});
    pullToRefreshView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    MessagesTable->addSubview(pullToRefreshView);

    NewMessageButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, 36, 30});
    NewMessageButton = std::make_shared<ui::Button>();
    NewMessageButton->setFrame(ui::Rect{0, 0, 36, 30});
    NewMessageButton->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    // Pictures the resources lack are left out rather than drawn as the platform's grey stand-in,
    // which showed an empty box where the button is.
    if (gfx::Image background = chat_palette::named("Header_Button"); !background.isNull())
        NewMessageButton->setBackgroundImageForState(background.stretchable(8, 15), ui::ControlStateNormal);
    NewMessageButton->setImageForState(chat_palette::named("Header_NewMessage"), ui::ControlStateNormal);
    NewMessageButton->setExclusiveTouch(true);
    std::weak_ptr<MessagesView> weak = me;
    NewMessageButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto screen = weak.lock()) screen->newMessageButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    NewMessageButtonView->addSubview(NewMessageButton);
}

void MessagesView::viewDidLoad() {
    ContainerViewController::viewDidLoad();
    setTitleHeader(core::Strings::localized("Messages Caption"));
    auto item = std::make_shared<ui::BarButtonItem>(NewMessageButtonView);
    if (core::Device::isTablet()) setRightBarButtonItemAnimated(item, false);
    else navItem()->setRightBarButtonItem(item);
    MessagesTable->reloadData();
}

void MessagesView::viewWillAppear(bool animated) {
    ContainerViewController::viewWillAppear(animated);
    willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
    MessagesTable->reloadData();
}

void MessagesView::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    ContainerViewController::willAnimateRotationToInterfaceOrientationDuration(o, duration);
    if (!isViewLoaded()) return;
    const bool tablet = core::Device::isTablet();
    ui::View::animateWithDurationAnimations(duration, [&] {
        ui::Rect frame = NewMessageButtonView->frame();
        frame.size.height = !tablet && core::isLandscape(o) ? 24 : 30;
        NewMessageButtonView->setFrame(frame);
        if (tablet) MessagesTable->setFrame({0, 40, 480, view()->frame().height() - 40});
    });
}

// --- Actions

void MessagesView::newMessageButtonPressed() {
    if (auto& opener = newMessageOpener()) opener(*this);
}

void MessagesView::openDialogAtRow(int row) {
    auto list = engine();
    if (row < 0 || static_cast<std::size_t>(row) >= list->dialogsArray.size()) return;
    openChat(list->dialogsArray[static_cast<std::size_t>(row)]);
}

void MessagesView::openChat(const std::shared_ptr<TamorMessage>& dialog) {
    if (!dialog) return;
    ui::ViewControllerPtr chat = MainViewController::getChatViewControllerForUserOrGroup(dialog->uid, dialog->chat_id);
    if (!chat) chat = ShellNeighbours::makeChatScreen(dialog);
    if (auto d = delegate.lock()) {
        d->dialogDidSelected(chat);
        return;
    }
    if (core::Device::isTablet()) {
        iPadMainViewController::pushViewControllerFromController(chat, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
    } else if (auto nav = navigationController()) {
        nav->pushViewControllerAnimated(chat, true);
    }
}

void MessagesView::checkData() { engine()->reloadAllDialogs(); }

// --- Notifications

void MessagesView::dialogsDidFinishLoadingWithStatus(int status) {
    if (status == 1) pagedAtLength_.reset();  // a fresh list: paging starts over
    if (!MessagesTable) return;
    if (status != 0) MessagesTable->reloadData();
    auto list = engine();
    const double updated = list->dialogsUpdateTime.value_or(0);
    if (pullToRefreshView->currentStatus() == PullToRefreshView::StatusLoading ||
        MessagesTable->contentInset().top != 0)
        pullToRefreshView->reloadDidEnd(*MessagesTable, updated);
    else
        pullToRefreshView->setUpdateTime(updated);
}

void MessagesView::unreadMessagesDidChanged() {
    auto counters = engine()->counters;
    const std::int64_t unread = counters ? counters->messages.toInt64() : 0;
    tabBarItem()->setBadgeValue(unread == 0 ? "" : std::to_string(unread));
}

void MessagesView::chatInfoDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<messages_getChat_req>();
    if (!request) return;
    auto chat = request->responseAs<messages_getChat_res>();
    if (!chat) return;
    const std::int64_t chatId = request->chat_id.asInt64();
    for (const auto& dialog : engine()->dialogsArray) {
        if (dialog->chat_id.toInt64() != chatId || chatId == 0) continue;
        const auto& users = chat->users.json();
        dialog->users_count = static_cast<std::int64_t>(users.is_array() ? users.size() : 0);
        dialog->title = chat->title;
        break;
    }
    if (MessagesTable) MessagesTable->reloadData();
}

// --- Table

int MessagesView::tableViewNumberOfRowsInSection(ui::TableView& table, int) {
    if (isResultsTable(table)) return searchRowCount();
    // Every reload of the list closes the tablet's delete menu.
    cancelEditing();
    return static_cast<int>(engine()->dialogsArray.size()) + 1;
}

double MessagesView::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (isResultsTable(table)) return kSearchRowHeight;
    return static_cast<std::size_t>(ip.row) < engine()->dialogsArray.size() ? kDialogRowHeight : kLastRowHeight;
}

ui::TableViewCellPtr MessagesView::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (isResultsTable(table)) return searchResultCell(table, ip.row);
    auto list = engine();
    const std::size_t count = list->dialogsArray.size();
    if (static_cast<std::size_t>(ip.row) < count) {
        auto cell = std::dynamic_pointer_cast<MessagesViewCell>(table.dequeueReusableCellWithIdentifier(MessagesViewCell::kReuseIdentifier));
        if (!cell) {
            cell = MessagesViewCell::create();
            cell->textLabel()->setText("1");
            cell->textLabel()->setHidden(true);
            if (core::Device::isTablet()) {
                std::weak_ptr<MessagesView> weak = std::static_pointer_cast<MessagesView>(shared_from_this());
                std::weak_ptr<ui::TableViewCell> weakCell = cell;
                auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak, weakCell](ui::GestureRecognizer& g) {
                    auto screen = weak.lock();
                    auto row = weakCell.lock();
                    if (!screen || !row || g.state() != ui::GestureRecognizer::State::Began || !screen->MessagesTable) return;
                    auto path = screen->MessagesTable->indexPathForCell(row.get());
                    if (!path) return;
                    const ui::Point at = g.locationInView(row.get());
                    screen->performEditAt(*path, {at.x + row->frame().x(), at.y + row->frame().y()});
                });
                cell->contentView()->addGestureRecognizer(press);
            }
        }
        configureDialogCell(*cell, ip.row);
        loadNextPageIfNear(ip.row);
        return cell;
    }

    auto cell = table.dequeueReusableCellWithIdentifier(kLoadingCellIdentifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kLoadingCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
        spinner->setFrame(ui::Rect{(cell->frame().width() - 20) * 0.5, 16, 20, 20});
        spinner->setHidesWhenStopped(true);
        spinner->setTag(kLoadingSpinnerTag);
        spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        cell->contentView()->addSubview(spinner);
        auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, 52});
        label->setTag(kCountLabelTag);
        label->setLineBreakMode(ui::LineBreakMode::WordWrap);
        label->setHighlightedTextColor(gfx::Color::white());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextColor(gfx::Color::gray(0.5));
        label->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        label->setFont(gfx::Font("HelveticaNeue", 16));
        cell->contentView()->addSubview(label);
        auto clear = std::make_shared<ui::View>();
        clear->setBackgroundColor(gfx::Color::clear());
        cell->setBackgroundView(clear);
        cell->contentView()->setBackgroundColor(gfx::Color::clear());
    }
    auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(cell->contentView()->viewWithTag(kLoadingSpinnerTag));
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kCountLabelTag));
    if (!spinner || !label) return cell;
    if (list->currentLoadingDialogsInProgress) {
        spinner->startAnimating();
        label->setHidden(true);
    } else {
        spinner->stopAnimating();
        label->setHidden(false);
        label->setText(MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(
            static_cast<std::int64_t>(count), core::Strings::localized("No dialog"), core::Strings::localized("1 dialog"),
            core::Strings::localized("2 dialog"), core::Strings::localized("3 dialog")));
    }
    return cell;
}

void MessagesView::loadNextPageIfNear(int row) {
    auto list = engine();
    const std::size_t length = list->dialogsArray.size();
    const int rows = static_cast<int>(length) + 1;
    if (row <= rows - kPagingLead || length == 0 || list->currentLoadingDialogsInProgress) return;
    if (list->dialogsCount && static_cast<std::int64_t>(length) == *list->dialogsCount) return;
    if (pagedAtLength_ && length <= *pagedAtLength_) return;
    pagedAtLength_ = length;
    list->loadMoreDialogs();
}

void MessagesView::configureDialogCell(MessagesViewCell& cell, int row) {
    auto list = engine();
    auto storage = APIStorage::sharedStorage();
    const auto& dialogs = list->dialogsArray;
    const auto& dialog = dialogs[static_cast<std::size_t>(row)];
    const std::shared_ptr<TamorMessage> older =
        static_cast<std::size_t>(row) + 1 < dialogs.size() ? dialogs[static_cast<std::size_t>(row) + 1] : nullptr;
    cell.setTime(dialog->date.toDouble());
    const std::int64_t me = signedInUser();
    std::shared_ptr<ui::ImageView> avatars[] = {cell.avatar1Image, cell.avatar2Image, cell.avatar3Image, cell.avatar4Image};

    if (dialog->chat_id.toInt64() != 0) {
        cell.setIsOut(false);
        std::int64_t author = dialog->from_id.toInt64();
        if (author == 0) author = dialog->uid.toInt64();
        if (author == 0 && dialog->out.toBool()) author = me;
        if (author != 0) {
            if (auto user = storage->getUser(author)) {
                showPhoto(cell.avatarMyImage, avatar_url::forScreen(*user), "4_28_28_aspfill");
                cell.setIsOut(true);
            }
        }
        cell.setCellStyle(MessagesViewCell::CellStyleChat);
        cell.setName(dialog->title.toString());
        cell.setOnline(false);
        const auto members = activeMembers(dialog->chat_active);
        const std::size_t shown = std::min<std::size_t>(members.size(), 4);
        frameChatAvatars(cell, shown);
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& view = avatars[i];
            if (i >= shown) {
                view->setHidden(true);
                continue;
            }
            view->setHidden(false);
            if (members[i] < 1) {
                view->setImage(gfx::Image::named("AvatarLoading_4"));
                continue;
            }
            auto user = storage->getUser(members[i]);
            if (user) showPhoto(view, avatar_url::forScreen(*user), sizedFilter(*view));
            else view->setImage(gfx::Image::named("AvatarLoading_4"));
        }
    } else {
        cell.avatar1Image->setFrame(ui::Rect{9, 9, 50, 50});
        cell.avatar1Image->setHidden(false);
        for (std::size_t i = 1; i < 4; ++i) avatars[i]->setHidden(true);
        cell.setIsOut(false);
        if (dialog->out.toBool()) {
            if (auto self = storage->getUser(me)) {
                showPhoto(cell.avatarMyImage, avatar_url::forScreen(*self), "4_28_28_aspfill");
                cell.setIsOut(true);
            }
        }
        cell.setCellStyle(MessagesViewCell::CellStyleDialog);
        auto peer = storage->getUser(dialog->uid.toInt64());
        if (peer) {
            const std::string first = peer->first_name.toString();
            cell.setName(first.empty() ? peer->last_name.toString() : first + " " + peer->last_name.toString());
            showPhoto(cell.avatar1Image, avatar_url::forScreen(*peer), "4");
        } else {
            cell.setName("");
            cell.avatar1Image->setImage(gfx::Image::named("AvatarLoading_4"));
        }
        cell.setOnline(peer && peer->online.toBool());
        const bool mobile = peer && peer->online_mobile.toBool();
        cell.onlineImage->setImage(gfx::Image::named(mobile ? "mobileonline_blue" : "Online"));
        cell.onlineImage->setHighlightedImage(gfx::Image::named(mobile ? "mobileonline_white" : "Online_selected"));
    }

    if (!dialog->body.emptyText()) {
        cell.setMessageStyle(MessagesViewCell::MessageStyleText);
        cell.setMessage(dialog->body.toString());
    } else if (dialog->attachments && !dialog->attachments->empty() && dialog->attachments->front()) {
        cell.setMessageStyle(MessagesViewCell::MessageStyleAttachment);
        cell.setMessage(core::Strings::localized(attachmentWord(dialog->attachments->front()->type.toString())));
    } else {
        cell.setMessageStyle(MessagesViewCell::MessageStyleText);
        cell.setMessage("");
    }

    const bool unread = !dialog->read_state.toBool();
    const bool olderUnread = older && !older->read_state.toBool() && !older->out.toBool();
    cell.setUnreadedAndPrevUnread(unread, olderUnread);
}

std::string MessagesView::attachmentWord(const std::string& type) {
    if (type == "photo" || type == "video" || type == "audio" || type == "doc" || type == "wall") return type;
    if (type == "message") return "ResendMessages";
    if (type == "geo") return "Place";
    return "Attachments";
}

void MessagesView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPathAnimated(ip, true);
    if (isResultsTable(table)) openSearchResultAtRow(ip.row);
    else openDialogAtRow(ip.row);
}

// --- Pull to refresh

void MessagesView::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    resignSearchKeyboard();
    if (&scroll != MessagesTable.get()) return;
    pullToRefreshView->scrollViewWillBeginDragging(engine()->dialogsUpdateTime.value_or(0));
}

void MessagesView::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == MessagesTable.get()) pullToRefreshView->scrollViewDidScroll(scroll);
}

void MessagesView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll != MessagesTable.get()) return;
    if (pullToRefreshView->scrollViewDidEndDragging(scroll)) engine()->reloadAllDialogs();
}

namespace {
const core::Seam newMessageOpenerSeam{"MessagesView.NewMessageOpener", [] { return static_cast<bool>(newMessageOpener()); }};
}  // namespace
