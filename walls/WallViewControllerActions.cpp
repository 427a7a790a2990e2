// What the page does when the reader acts on it: row taps, counter buttons, the header's
// buttons, friendship and membership, sharing, deleting posts and the callbacks of the
// screens it opens.
#include <algorithm>
#include <cstdio>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorRelative.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "media/ImageViewer.h"
#include "messaging/LinkScreens.h"
#include "messaging/MessagesController.h"
#include "people/ContactsController.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Seam.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OpenURL.h"
#include "platform/ui/Pasteboard.h"
#include "shell/ScreenExit.h"
#include "shell/BufferedNavigationController.h"
#include "shell/CallAction.h"
#include "shell/MainViewController.h"
#include "shell/ShellNeighbours.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/ImagePickerSource.h"
#include "views/SongView.h"
#include "walls/GroupsController.h"
#include "walls/WallNotifications.h"
#include "walls/WallViewCell.h"
#include "walls/WallViewController.h"

namespace {

constexpr int kShareSheet = 5;
constexpr int kPhotoSheet = 2;

std::string actionString(const char* key) { return core::Strings::localized(key); }

std::string fill(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

std::int64_t signedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

WallViewController::Screens& installedScreens() {
    static WallViewController::Screens screens;
    return screens;
}

std::string& siteAddress() {
    static std::string address;  // configuration; no public default
    return address;
}

}  // namespace

void WallViewController::setScreens(Screens screens) { installedScreens() = std::move(screens); }
const WallViewController::Screens& WallViewController::screens() { return installedScreens(); }
void WallViewController::setSiteAddress(std::string address) { siteAddress() = std::move(address); }

void WallViewController::push(const ui::ViewControllerPtr& screen) {
    if (!screen) return;
    auto me = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    if (core::Device::isTablet()) {
        iPadMainViewController::pushViewControllerFromController(screen, me);
        return;
    }
    std::shared_ptr<ui::NavigationController> nav = navigationController();
    if (!nav) nav = MainViewController::Instance();
    if (nav) nav->pushViewControllerAnimated(screen, true);
}

// --- Row taps

void WallViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (&table == WallTable.get()) {
        if (ip.section == 1 && ip.row < static_cast<int>(wallPosts.size())) {
            if (screens().postComments)
                push(screens().postComments(wallPosts[ip.row], *this));
            else if (auto links = LinkScreens::shared())
                links->showPostComments(wallPosts[ip.row], table.cellForRowAtIndexPath(ip));
        }
    } else if (&table == InfoTable.get()) {
        infoRowSelected(ip.section, ip.row);
    }
    table.deselectRowAtIndexPathAnimated(ip, false);
}

void WallViewController::infoRowSelected(int section, int row) {
    if (section == statusSection) {
        if (ownerUser_ && isOwnPage()) {
            showStatusEditor();
            return;
        }
        if (ownerUser_ && !isOwnPage() && ownerUser_->activity_audio) {
            if (screens().playStatusAudio)
                push(screens().playStatusAudio(ownerUser_->activity_audio));
            else if (auto links = LinkScreens::shared())
                links->playAudioList({ownerUser_->activity_audio}, 0);
        }
        return;
    }
    if (section == infoSection && row < static_cast<int>(imagesTypeArray.size())) {
        const std::string& code = imagesTypeArray[row];
        if (code == "p") {
            callPhone = textArray[row];
            auto alert = std::make_shared<ui::AlertView>("", fill(actionString("CallPhone"), callPhone),
                                                         std::static_pointer_cast<ui::AlertViewDelegate>(
                                                             std::static_pointer_cast<WallViewController>(shared_from_this())),
                                                         actionString("No"), std::vector<std::string>{actionString("Yes")});
            alert->setTag(kCallPhoneAlert);
            alert->show();
        } else if (code == "w" && ownerGroup_) {
            MessagesController::sharedController()->showPageWithGidAndTitle(TamorValue(), ownerGroup_->gid,
                                                                            ownerGroup_->wiki_page);
        } else if (code == "s" && ownerGroup_) {
            if (auto screens = LinkScreens::shared()) screens->showBrowser(ownerGroup_->site.toString(), InfoTable);
        }
        return;
    }
    if (section == relativesSection && ownerUser_ && ownerUser_->relatives &&
        row < static_cast<int>(ownerUser_->relatives->size())) {
        const auto& relative = (*ownerUser_->relatives)[row];
        if (!relative) return;
        if (auto member = APIStorage::sharedStorage()->getUser(relative->uid)) {
            auto page = MainViewController::getWallViewControllerForUserOrGroup(member, nullptr);
            if (!page) {
                auto fresh = init();
                fresh->setUser(member);
                page = fresh;
            }
            push(page);
        }
        return;
    }
    if (hasActionSection() && section == infoSectionCount() - 1) actionRowSelected();
}

void WallViewController::relayoutAfterChange() {
    updateProfileCellForOrientation(ui::Application::sharedApplication().statusBarOrientation());
    if (WallTable) WallTable->reloadData();
    if (InfoTable) InfoTable->reloadData();
}

void WallViewController::actionRowSelected() {
    if (ownerGroup_) {
        GroupsController::sharedController()->leaveGroupWithGid(ownerGroup_->gid.toInt64());
        ownerGroup_->is_member = TamorValue(0);
        relayoutAfterChange();
        return;
    }
    if (!ownerUser_) return;
    const int state = ownerUser_->friendState.toInt();
    if (state == 3) {
        auto alert = std::make_shared<ui::AlertView>(
            "", actionString("DeleteFriendAlert"),
            std::static_pointer_cast<ui::AlertViewDelegate>(std::static_pointer_cast<WallViewController>(shared_from_this())),
            actionString("Cancel"), std::vector<std::string>{"OK"});
        alert->setTag(kDeleteFriendAlert);
        alert->show();
    } else if (state == 1) {
        ownerUser_->friendState = TamorValue(0);
        ContactsController::sharedController()->deleteFriendIsRequest(ownerUser_, false);
        relayoutAfterChange();
    }
}

// --- Counter buttons

void WallViewController::profileButtonClick(int tag) {
    if (tag < 0 || tag >= static_cast<int>(counterType.size())) return;
    if (!screens().counter) return;
    push(screens().counter(counterType[tag], *this));
}

// --- Friendship and membership

void WallViewController::addToFriendsButtonPressd() {
    if (ownerGroup_) {
        GroupsController::sharedController()->joinToGroupWithGidNotSure(ownerGroup_->gid.toInt64(), std::nullopt);
        ownerGroup_->is_member = TamorValue(1);
        relayoutAfterChange();
        return;
    }
    if (!ownerUser_) return;
    auto alert = std::make_shared<ui::AlertView>(
        "", actionString("AddFriendAlert"),
        std::static_pointer_cast<ui::AlertViewDelegate>(std::static_pointer_cast<WallViewController>(shared_from_this())),
        actionString("No"), std::vector<std::string>{actionString("Yes")});
    alert->setTag(kAddFriendAlert);
    alert->show();
}

void WallViewController::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kAddFriendAlert && buttonIndex == 1 && ownerUser_) {
        const int state = ownerUser_->friendState.toInt();
        ContactsController::sharedController()->addFriendIsRequest(ownerUser_, state == 2);
        ownerUser_->friendState = TamorValue(state == 2 ? 3 : 1);
        relayoutAfterChange();
    } else if (alert.tag() == kDeleteFriendAlert && buttonIndex == 1 && ownerUser_) {
        ownerUser_->friendState = TamorValue(2);
        ContactsController::sharedController()->deleteFriendIsRequest(ownerUser_, false);
        if (WallTable) WallTable->reloadData();
        if (InfoTable) InfoTable->reloadData();
        updateProfileCellForOrientation(ui::Application::sharedApplication().statusBarOrientation());
    } else if (alert.tag() == kCallPhoneAlert && buttonIndex == 1) {
        const std::string link = dialLink(callPhone);
        if (!link.empty()) ui::openURLTellingFailure(link);
    }
}

std::string WallViewController::dialLink(const std::string& phone) {
    // The number comes from a profile: only what a dialler reads goes into the link, each
    // character that is not a digit escaped, so the text cannot add a scheme, host or query.
    std::string link;
    for (const char c : phone) {
        if (c >= '0' && c <= '9') {
            link += c;
        } else if (c == '+' || c == '*' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            link += escaped;
        }
    }
    if (link.empty()) return {};
    return "tel://" + link;
}

// --- Messages and calls

void WallViewController::sendMessageButtonPressd() {
    // Only members have dialogs: a community's negative id would name an unrelated chat.
    if (!ownerUser_ || ownerGroup_ || ownerUser_->uid.toInt64() <= 0) return;
    auto dialog = std::make_shared<TamorMessage>();
    dialog->uid = ownerUser_->uid;
    auto chat = MainViewController::getChatViewControllerForUserOrGroup(ownerUser_->uid, TamorValue());
    if (!chat) chat = ShellNeighbours::makeChatScreen(dialog);
    push(chat);
}

void WallViewController::callButtonPressed() {
    if (!ownerUser_) return;
    std::weak_ptr<WallViewController> weak = std::static_pointer_cast<WallViewController>(shared_from_this());
    CallAction::startCall(ownerUser_, std::static_pointer_cast<ui::ViewController>(shared_from_this()), [weak] {
        if (auto page = weak.lock()) page->viewWillAppear(false);
    });
}

void WallViewController::newMessageButtonPressed() { showComposer(nullptr); }

void WallViewController::showComposer(const ui::ImagePickerMediaInfo* picked) {
    if (!ownerUser_ && !ownerGroup_) return;
    auto composer = NewWallPostViewController::init();
    if (picked) {
        auto picker = std::make_shared<ui::ImagePickerController>();
        composer->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, *picked);
    }
    composer->setOwnerGroup(ownerGroup_);
    composer->setOwnerUser(ownerGroup_ ? nullptr : ownerUser_);
    composer->delegate = std::static_pointer_cast<WallViewController>(shared_from_this());
    auto nav = BufferedNavigationController::initWithRootViewController(composer);
    if (core::Device::isTablet() && writeNewPostButton && WallTable) {
        const ui::Rect b = writeNewPostButton->convertRectToView(writeNewPostButton->bounds(), WallTable.get());
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInViewWithDir(
            nav, {480, 480}, {b.x() + b.width() - 160, b.y(), 10, b.height()}, WallTable, 12);
        return;
    }
    if (auto own = navigationController())
        own->presentModalViewControllerAnimated(nav, true);
    else
        presentModalViewControllerAnimated(nav, true);
}

void WallViewController::showStatusEditor() {
    if (!ownerUser_ || !isOwnPage()) return;
    auto editor = NewStatusViewController::initWithCurrentStatus(ownerUser_->activity.toString());
    editor->delegate = std::static_pointer_cast<WallViewController>(shared_from_this());
    if (core::Device::isTablet()) {
        ui::Rect from;
        if (InfoTable && statusSection >= 0)
            if (auto cell = InfoTable->cellForRowAtIndexPath({statusSection, 0})) from = cell->frame();
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInViewWithDir(editor, {320, 480}, from,
                                                                                     InfoTable, 15);
        return;
    }
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(editor, true);
}

void WallViewController::newMessagePhotoButtonPressed() {
    if (!ownerUser_ && !ownerGroup_) return;
    auto me = std::static_pointer_cast<WallViewController>(shared_from_this());
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera)) {
        openPicker(1);
        return;
    }
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<ui::ActionSheetDelegate>(me), actionString("Cancel"), "",
        std::vector<std::string>{actionString("FromCameraV"), actionString("FromLibrary")});
    sheet->setTag(kPhotoSheet);
    if (core::Device::isTablet() && writeNewPhotoButtonView && WallTable) {
        sheet->showFromRectInViewAnimated(
            writeNewPhotoButtonView->convertRectToView(writeNewPhotoButtonView->bounds(), WallTable.get()), WallTable, true);
    } else if (auto root = MainViewController::Instance(); isTabBar && root && root->tabBar()) {
        sheet->showFromTabBar(root->tabBar()->tabBar());
    } else {
        sheet->showInView(view());
    }
}

void WallViewController::openPicker(int button) {
    const auto source = imagePickerSourceForButton(button);
    if (!source) return;
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(
        std::static_pointer_cast<WallViewController>(shared_from_this())));
    picker->setSourceType(*source);
    picker->setMediaTypes({ui::kMediaTypeImage, ui::kMediaTypeMovie});
    if (core::Device::isTablet() && writeNewPhotoButtonView && WallTable) {
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(
            picker, {320, 480}, writeNewPhotoButtonView->convertRectToView(writeNewPhotoButtonView->bounds(), WallTable.get()),
            WallTable);
        return;
    }
    if (auto nav = navigationController()) nav->presentModalViewControllerAnimated(picker, true);
}

void WallViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                                            const ui::ImagePickerMediaInfo& info) {
    if (core::Device::isTablet()) iPadMainViewController::dismissPopover();
    else if (auto nav = navigationController()) nav->dismissModalViewControllerAnimated(false);
    viewWillAppear(false);
    showComposer(&info);
}

void WallViewController::imagePickerControllerDidCancel(ui::ImagePickerController&) {
    if (core::Device::isTablet()) iPadMainViewController::dismissPopover();
    else if (auto nav = navigationController()) nav->dismissModalViewControllerAnimated(true);
    viewWillAppear(false);
}

// --- Share, settings, back

std::string WallViewController::shareLink() const {
    if (siteAddress().empty()) return {};
    if (ownerUser_) return siteAddress() + "/id" + ownerUser_->uid.toString();
    if (!ownerGroup_) return {};
    const std::string type = ownerGroup_->type.toString();
    const std::string path = type == "group" ? "/club" : type == "page" ? "/public" : "/event";
    return siteAddress() + path + ownerGroup_->gid.toString();
}

void WallViewController::ExportButtonPressed() {
    if (!ownerUser_ && !ownerGroup_) return;
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<ui::ActionSheetDelegate>(std::static_pointer_cast<WallViewController>(shared_from_this())),
        actionString("Cancel"), "", std::vector<std::string>{actionString("SafariOpen"), actionString("CopyLink")});
    sheet->setTag(kShareSheet);
    sheet->showInView(view());
}

void WallViewController::actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int buttonIndex) {
    if (sheet.tag() == kPhotoSheet) {
        openPicker(buttonIndex);
        return;
    }
    if (sheet.tag() != kShareSheet) return;
    const std::string link = shareLink();
    if (buttonIndex == 0 && !link.empty()) ui::Application::sharedApplication().openURL(link);
    if (buttonIndex == 1 && !link.empty()) ui::Pasteboard::generalPasteboard().setString(link);
}

void WallViewController::settingsButtonPressed() {
    if (screens().settings) push(screens().settings());
}

void WallViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

// --- Photos

void WallViewController::imageSelectClick(int index) {
    if (index < 0 || index >= static_cast<int>(getPhotosArray.size())) return;
    auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(
        getPhotosArray, index, totalPhotosCount, TamorValue(0), TamorValue(ownerId()));
    ImageViewer::present(viewer, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

void WallViewController::bigAvatarTap() {
    std::vector<std::shared_ptr<TamorPhoto>> photos;
    if (ownerUser_ && !ownerGroup_) {
        if (!ownerUser_->photos || ownerUser_->photos->empty()) return;
        photos.assign(ownerUser_->photos->rbegin(), ownerUser_->photos->rend());
    } else if (ownerGroup_) {
        auto photo = std::make_shared<TamorPhoto>();
        photo->src_big = ownerGroup_->photo_big;
        photo->text = TamorValue("");
        photos.push_back(photo);
    } else {
        return;
    }
    auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(photos, 0, 0, TamorValue(),
                                                                                         TamorValue());
    ImageViewer::present(viewer, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

void WallViewController::tapAvatar(std::int64_t id) {
    if (id == ownerId()) {
        scrollWallToTop();
        return;
    }
    auto storage = APIStorage::sharedStorage();
    std::shared_ptr<TamorUser> user;
    std::shared_ptr<TamorGroup> group;
    if (id > 0)
        user = storage->getUser(id);
    else
        group = storage->getGroup(-id);
    if (!user && !group) return;
    auto page = MainViewController::getWallViewControllerForUserOrGroup(user, group);
    if (!page) {
        auto fresh = init();
        if (user)
            fresh->setUser(user);
        else
            fresh->setGroup(group);
        page = fresh;
    }
    push(page);
}

// --- Deleting posts

bool WallViewController::canDeletePost(const TamorPost& post) const {
    const std::int64_t me = signedInUser();
    return post.from_id.toInt64() == me || post.to_id.toInt64() == me || (ownerGroup_ && ownerGroup_->is_admin.toBool());
}

ui::TableViewCellEditingStyle WallViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    if (&table != WallTable.get()) return ui::TableViewCellEditingStyle::None;
    auto cell = std::dynamic_pointer_cast<WallViewCell>(table.cellForRowAtIndexPath(ip));
    if (!cell || !cell->currentPost()) return ui::TableViewCellEditingStyle::None;
    return canDeletePost(*cell->currentPost()) ? ui::TableViewCellEditingStyle::Delete
                                               : ui::TableViewCellEditingStyle::None;
}

bool WallViewController::tableViewCanEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (tableViewEditingStyleForRowAtIndexPath(table, ip) != ui::TableViewCellEditingStyle::Delete) return false;
    auto cell = std::dynamic_pointer_cast<WallViewCell>(table.cellForRowAtIndexPath(ip));
    // Not while the reader drags the position of a track in the post.
    for (const auto& song : cell->attachView->audios())
        if (song && song->songSlider() && song->songSlider()->isDragging()) return false;
    return true;
}

void WallViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table, ui::TableViewCellEditingStyle,
                                                                      const ui::IndexPath& ip) {
    if (&table != WallTable.get() || ip.section != 1 || ip.row >= static_cast<int>(wallPosts.size())) return;
    auto post = wallPosts[ip.row];
    core::NotificationCenter::defaultCenter().post(kWallPagePostDeletedFromWall, post);
    ContactsController::sharedController()->deleteWallForPidAndOwner(post->id.toInt64(), post->to_id.toInt64());
    wallPosts.erase(wallPosts.begin() + ip.row);
    if (!post->id.empty()) wallPostsPids.erase(post->id.toInt64());
    --totalWallPostsCount;
    WallTable->beginUpdates();
    WallTable->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{2, 0}}, ui::TableViewRowAnimation::Fade);
    WallTable->deleteRowsAtIndexPathsWithRowAnimation({ui::IndexPath{1, ip.row}}, ui::TableViewRowAnimation::Fade);
    if (!WallTable->endUpdates()) WallTable->reloadData();
}

// --- Callbacks of the screens the page opens

void WallViewController::newStatusEntered(const std::string& text) {
    if (!ownerUser_) return;
    ownerUser_->activity = TamorValue(text);
    ContactsController::sharedController()->setStatus(text);
    setUser(ownerUser_);
}

void WallViewController::postCountsDidChange(const std::shared_ptr<TamorPost>& post) {
    if (!post || !WallTable) return;
    auto at = std::find_if(wallPosts.begin(), wallPosts.end(), [&](const std::shared_ptr<TamorPost>& shown) {
        return shown == post || (shown && shown->id.toInt64() == post->id.toInt64() &&
                                 shown->to_id.toInt64() == post->to_id.toInt64());
    });
    if (at == wallPosts.end()) return;
    if (*at != post) {
        // Another copy of the post: the row takes the screen's numbers.
        (*at)->likes = post->likes;
        (*at)->comments = post->comments;
    }
    WallTable->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{1, static_cast<int>(at - wallPosts.begin())}},
                                                      ui::TableViewRowAnimation::None);
}

namespace {
const core::Seam wallCounterScreensSeam{"WallViewController.CounterScreens", [] { return static_cast<bool>(WallViewController::screens().counter); }};
const core::Seam wallSettingsScreenSeam{"WallViewController.SettingsScreen", [] { return static_cast<bool>(WallViewController::screens().settings); }};
}  // namespace
std::string WallViewController::friendsListName() const {
    if (!ownerUser_) return {};
    const bool genitive = isOwnPage() || core::Strings::preferredLanguage() == "ru";
    if (genitive && !ownerUser_->first_name_gen.emptyText()) return ownerUser_->first_name_gen.toString();
    return ownerUser_->first_name.toString();
}
