// What the member does on the comments screen: the comment menu (like, answer, the author's
// page, copy), deleting and who may, the taps and presses on the rows, the repost with a
// comment, the share menu, the reply form and going back.
#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorUser.h"
#include "news/CommentReplyViewController.h"
#include "news/CommentsCellSupport.h"
#include "news/CommentsOpeners.h"
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextRendering.h"
#include "shell/ScreenExit.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"

namespace {

std::int64_t myId() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

bool isMe(const TamorValue& id) { return !id.empty() && id.toInt64() == myId(); }

std::string L(const char* key) { return core::Strings::localized(key); }

// The reply form tells the screen when it closes, so that a sent answer shows at once.
class ReplyFormListener : public CommentReplyViewControllerDelegate {
public:
    explicit ReplyFormListener(std::function<void()> closed) : closed_(std::move(closed)) {}
    void replyControllerDidClosed() override { closed_(); }

private:
    std::function<void()> closed_;
};

}  // namespace

std::int64_t CommentsViewController::objectOwner() const {
    if (currentPost_) return currentPost_->to_id.toInt64();
    if (currentPhoto_) return currentPhoto_->owner_id.toInt64();
    if (currentVideo_) return currentVideo_->owner_id.toInt64();
    return 0;
}

// --- Deleting

bool CommentsViewController::canDeleteCommentAtRow(int row) const {
    auto comment = commentForRow(row);
    if (!comment) return false;
    const std::int64_t owner = objectOwner();
    if (owner < 0)
        if (auto group = APIStorage::sharedStorage()->getGroup(-owner); group && group->is_admin.toInt64() != 0) return true;
    if (owner == myId()) return true;
    return isMe(comment->from_id);
}

void CommentsViewController::deleteCommentAtRow(int row) {
    auto comment = commentForRow(row);
    if (!comment) return;
    if (!comment->cid.empty()) {
        if (currentPost_) {
            CommentsServices::shared()->deleteWallCommentForCidAndOwner(comment->cid, currentPost_->to_id);
        } else if (currentPhoto_) {
            CommentsServices::shared()->deletePhotoCommentForCidAndOwnerAndPid(comment->cid, currentPhoto_->owner_id,
                                                                                currentPhoto_->pid);
        } else if (currentVideo_) {
            deleteVideoCommentForCidAndOwner(comment->cid, currentVideo_->owner_id);
        }
        commentCids.erase(comment->cid.toInt64());
    }
    // Sending raised the post's count for an echo too, so any deleted comment lowers it.
    if (currentPost_ && currentPost_->comments)
        currentPost_->comments->count = std::max<std::int64_t>(0, currentPost_->comments->count.toInt64() - 1);
    comments.erase(std::find(comments.begin(), comments.end(), comment));
    --totalCommentsCount;
    if (table) {
        table->beginUpdates();
        table->reloadSectionsWithRowAnimation({1}, ui::TableViewRowAnimation::Fade);
        table->deleteRowsAtIndexPathsWithRowAnimation({ui::IndexPath::indexPathForRowInSection(row, 2)},
                                                      ui::TableViewRowAnimation::Fade);
        table->endUpdates();
    }
    placePullToRefreshView();
    if (currentPost_)
        if (auto d = delegate.lock()) d->postCommentCountDidChanged(currentPost_);
}

// --- The comment menu

void CommentsViewController::openCommentMenuForRow(int row) {
    auto comment = commentForRow(row);
    if (!comment) return;
    selectedComment = comment;
    const bool canAnswer = NewMessageButton && NewMessageButton->isEnabled();
    std::vector<std::string> items;
    int tag;
    if (currentPost_) {
        items.push_back(L(comment->likes && comment->likes->user_likes.toInt64() != 0 ? "unlike" : "like"));
        tag = canAnswer ? kPostCommentMenu : kPostCommentMenuNoAnswer;
    } else {
        tag = canAnswer ? kObjectCommentMenu : kObjectCommentMenuNoAnswer;
    }
    if (canAnswer) items.push_back(L("Answer"));
    items.push_back(L("OpenProfile"));
    items.push_back(L("Copy"));
    auto sheet = std::make_shared<ui::ActionSheet>("", std::static_pointer_cast<ui::ActionSheetDelegate>(
                                                           std::static_pointer_cast<CommentsViewController>(self())),
                                                   L("Cancel"), "", items);
    sheet->setTag(tag);
    if (core::Device::isTablet() && table)
        sheet->showFromRectInViewAnimated(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 2)),
                                          table, true);
    else
        sheet->showInView(view());
}

void CommentsViewController::likeComment(const std::shared_ptr<TamorComment>& comment) {
    if (!comment || !currentPost_) return;
    if (!comment->likes) comment->likes = std::make_shared<TamorLikes>();
    TamorLikes& likes = *comment->likes;
    const bool unlike = likes.user_likes.toInt64() != 0;
    likes.user_likes = unlike ? 0 : 1;
    likes.count = likes.count.toInt64() + (unlike ? -1 : 1);
    auto services = CommentsServices::shared();
    if (unlike)
        services->deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(comment->cid, currentPost_->to_id, "comment", TamorValue());
    else
        services->addObjectLikeForIdAndOwnerAndTypeAndAccessKey(comment->cid, currentPost_->to_id, "comment", TamorValue());
    reloadTable();
}

void CommentsViewController::actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int index) {
    const int tag = sheet.tag();
    if (index == sheet.cancelButtonIndex() && tag <= kObjectCommentMenuNoAnswer) return;
    if (tag >= kPostCommentMenu && tag <= kObjectCommentMenuNoAnswer) {
        auto comment = selectedComment;
        if (!comment) return;
        // The items in their order for this menu.
        std::vector<std::string> kinds;
        if (tag == kPostCommentMenu || tag == kPostCommentMenuNoAnswer) kinds.push_back("like");
        if (tag == kPostCommentMenu || tag == kObjectCommentMenu) kinds.push_back("answer");
        kinds.push_back("profile");
        kinds.push_back("copy");
        if (index < 0 || index >= static_cast<int>(kinds.size())) return;
        const std::string& kind = kinds[static_cast<std::size_t>(index)];
        if (kind == "like") likeComment(comment);
        else if (kind == "answer") enterReplyStateForComment(comment);
        else if (kind == "profile") openAuthorPage(comment->from_id.toInt64());
        else if (kind == "copy" && !comment->text.emptyText()) ui::Pasteboard::generalPasteboard().setString(comment->text.toString());
        selectedComment.reset();
        return;
    }
    auto me = std::static_pointer_cast<CommentsViewController>(self());
    if (tag == kVideoShareMenu && currentVideo_) {
        const core::Json& files = currentVideo_->files;
        const bool external = files.is_object() && files.contains("external") && files["external"].is_string();
        const int forward = external ? 1 : 0;
        if (external && index == 0) {
            ui::Application::sharedApplication().openURL(files["external"].get<std::string>());
        } else if (index == forward) {
            if (auto openers = CommentsOpeners::shared()) openers->showSendTo(nullptr, currentVideo_, me);
        } else if (index == forward + 1 && sheet.numberOfButtons() >= forward + 3) {
            auto request = std::make_shared<video_add_req>();
            request->oid = currentVideo_->owner_id.json();
            request->vid = currentVideo_->vid.json();
            TamorAPIController::Instance()->sendRequest(request);
        }
    } else if (tag == kPostShareMenu && currentPost_ && index == 0) {
        if (auto openers = CommentsOpeners::shared()) openers->showSendTo(currentPost_, nullptr, me);
    }
}

// --- Pages, likers, the photo viewer

void CommentsViewController::openAuthorPage(std::int64_t owner) {
    if (owner == 0) return;
    commentcells::openWall(owner, view());
}

void CommentsViewController::tap() { cancelButtonPressed(); }

void CommentsViewController::tapAvatar(std::int64_t owner, const std::shared_ptr<ui::View>& from) {
    commentcells::openWall(owner, from ? from : view());
}

void CommentsViewController::likeTap() {
    auto openers = CommentsOpeners::shared();
    if (!openers) return;
    auto me = std::static_pointer_cast<CommentsViewController>(self());
    if (currentPhoto_) openers->showLikers(currentPhoto_->pid, currentPhoto_->owner_id, "photo", me);
    else if (currentPost_) openers->showLikers(currentPost_->id, currentPost_->to_id, "post", me);
    else if (currentVideo_) openers->showLikers(currentVideo_->vid, currentVideo_->owner_id, "video", me);
}

void CommentsViewController::likeTapComment(std::int64_t cid) {
    if (!currentPost_) return;
    auto it = commentCids.find(cid);
    if (it == commentCids.end()) return;
    if (auto openers = CommentsOpeners::shared())
        openers->showLikers(it->second->cid, currentPost_->to_id, "comment",
                            std::static_pointer_cast<CommentsViewController>(self()));
}

void CommentsViewController::photoTap() {
    if (!currentPhoto_) return;
    if (oppenedFromPhoto && !core::Device::isTablet()) {
        BackButtonPressed();
        return;
    }
    if (auto openers = CommentsOpeners::shared())
        openers->showPhotoViewer(currentPhoto_, std::static_pointer_cast<CommentsViewController>(self()));
}

// --- Edit menus

void CommentsViewController::press(ui::Point at, bool repost) {
    auto& menu = ui::MenuController::sharedMenuController();
    std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
    menu.setMenuItems({{L("Copy"), [weak, repost] {
                            if (auto s = weak.lock()) repost ? s->copyRepost() : s->copyText();
                        }}});
    menu.setTargetRectInView({at.x - 1, at.y - 1, 3, 3}, view());
    menu.setMenuVisibleAnimated(true, true);
}

void CommentsViewController::copyText() {
    if (currentPost_ && !currentPost_->text.empty())
        ui::Pasteboard::generalPasteboard().setString(currentPost_->text.toString());
}

void CommentsViewController::copyRepost() {
    if (currentPost_ && !currentPost_->cpy_text.empty())
        ui::Pasteboard::generalPasteboard().setString(currentPost_->cpy_text.toString());
}

void CommentsViewController::performEdit(const ui::TableViewCell& cell, ui::Point at) {
    if (!table) return;
    auto ip = table->indexPathForCell(&cell);
    selectedRow = ip;
    if (!ip) return;
    if (tableViewEditingStyleForRowAtIndexPath(*table, *ip) != ui::TableViewCellEditingStyle::Delete ||
        !tableViewCanEditRowAtIndexPath(*table, *ip))
        return;
    auto& menu = ui::MenuController::sharedMenuController();
    std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
    menu.setMenuItems({{L("Delete"), [weak] {
                            if (auto s = weak.lock()) s->deleteRow();
                        }}});
    const ui::Point p{at.x + cell.frame().origin.x, at.y + cell.frame().origin.y};
    menu.setTargetRectInView({p.x - 5, p.y - 5, 10, 10}, table);
    menu.setMenuVisibleAnimated(true, true);
}

void CommentsViewController::deleteRow() {
    if (selectedRow && table) {
        const ui::IndexPath ip = *selectedRow;
        selectedRow.reset();
        tableViewCommitEditingStyleForRowAtIndexPath(*table, ui::TableViewCellEditingStyle::Delete, ip);
    }
    cancelEditing();
}

void CommentsViewController::cancelEditing() {
    if (!selectedRow) return;
    ui::MenuController::sharedMenuController().setMenuVisibleAnimated(false, true);
    selectedRow.reset();
}

// --- Repost, share, back

void CommentsViewController::RepostButtonPressed() {
    if (!currentPost_) return;
    auto me = std::static_pointer_cast<CommentsViewController>(self());
    auto alert = std::make_shared<ui::AlertView>("", L("SharePost"), std::static_pointer_cast<ui::AlertViewDelegate>(me),
                                                 L("Cancel"), std::vector<std::string>{L("Share")});
    alert->setTag(kRepostAlert);
    const std::string message = L("SharePost");
    auto lines = ui::text::linesForWidth(message, gfx::Font("Helvetica", 16), 230, 0, ui::LineBreakMode::WordWrap, 9999);
    double H = ui::text::sizeOfLines(lines, gfx::Font("Helvetica", 16)).height;
    if (core::Strings::preferredLanguage() == "ru") H -= 15;
    enterStatusFieldSize = {230, H};
    const bool phoneLandscape = !core::Device::isTablet() && core::isLandscape(core::Device::orientation());
    enterStatusField = std::make_shared<ui::TextField>(ui::Rect{11, H + (phoneLandscape ? 29 : 45), 262, 31});
    enterStatusField->setPlaceholder(L("YouComment"));
    enterStatusField->setBackgroundColor(gfx::Color::white());
    enterStatusField->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    alert->addSubview(enterStatusField);
    alert->show();
    enterStatusField->becomeFirstResponder();
}

void CommentsViewController::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) {
    auto field = enterStatusField;
    enterStatusField.reset();
    if (alert.tag() != kRepostAlert || index != 1 || !currentPost_ || !field) return;
    const std::string text = field->text();
    auto echo = std::make_shared<TamorPost>();
    echo->attachments = currentPost_->attachments;
    echo->text = currentPost_->text;
    echo->to_id = TamorAPIController::Instance()->user_id;
    echo->from_id = echo->to_id;
    echo->date = core::Clock::now();
    echo->comments = std::make_shared<TamorComments>();
    echo->comments->count = 0;
    echo->comments->can_post = 1;
    echo->likes = std::make_shared<TamorLikes>();
    echo->likes->user_likes = 1;
    echo->likes->count = 1;
    echo->likes->can_like = 1;
    echo->geo = currentPost_->geo;
    echo->signer_id = currentPost_->signer_id;
    if (currentPost_->isRepost()) {
        echo->cpy_owner_id = currentPost_->cpy_owner_id;
        echo->cpy_post_id = currentPost_->cpy_post_id;
        echo->cpy_post_date = currentPost_->cpy_post_date;
    } else {
        echo->cpy_owner_id = currentPost_->to_id;
        echo->cpy_post_id = currentPost_->id;
        echo->cpy_post_date = currentPost_->date;
    }
    echo->cpy_text = text;
    echo->calculateSize();
    core::NotificationCenter::defaultCenter().post("wallPostPerformAdd", echo);
    CommentsServices::shared()->repostWallPostForPidAndOwnerWithCommentRepostPost(currentPost_->id, currentPost_->to_id,
                                                                                  text, echo);
    if (RepostButton) RepostButton->setEnabled(false);
    if (!currentPost_->likes) currentPost_->likes = std::make_shared<TamorLikes>();
    currentPost_->likes->user_likes = 1;
    currentPost_->likes->count = currentPost_->likes->count.toInt64() + 1;
    if (auto d = delegate.lock()) d->postLikeCountDidChanged(currentPost_);
    if (LikeButton) LikeButton->setImageForState(gfx::Image::named("WallPost_dislike"), ui::ControlStateNormal);
    reloadTable();
}

void CommentsViewController::ExportButtonPressed() {
    auto me = std::static_pointer_cast<CommentsViewController>(self());
    std::vector<std::string> items;
    int tag;
    if (currentVideo_) {
        const core::Json& files = currentVideo_->files;
        if (files.is_object() && files.contains("external")) items.push_back(L("SafariOpen"));
        items.push_back(L("SendWithMessage"));
        if (!isMe(currentVideo_->owner_id)) items.push_back(L("AddToMe"));
        tag = kVideoShareMenu;
    } else if (currentPost_) {
        items.push_back(L("SendWithMessage"));
        tag = kPostShareMenu;
    } else {
        return;
    }
    auto sheet = std::make_shared<ui::ActionSheet>("", std::static_pointer_cast<ui::ActionSheetDelegate>(me), L("Cancel"),
                                                   "", items);
    sheet->setTag(tag);
    if (core::Device::isTablet() && ExportButtonView)
        sheet->showFromRectInViewAnimated(ExportButtonView->convertRectToView(ExportButtonView->bounds(), view().get()),
                                          view(), true);
    else
        sheet->showInView(view());
}

void CommentsViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

// --- The reply form

void CommentsViewController::openReplyFormForComment(const std::shared_ptr<TamorComment>& comment) {
    if (!comment) return;
    auto form = CommentReplyViewController::initWithParentCommentWithPostOrPhotoOrVideo(comment, currentPost_,
                                                                                       currentPhoto_, currentVideo_);
    std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
    std::weak_ptr<CommentReplyViewController> weakForm = form;
    auto listener = std::make_shared<ReplyFormListener>([weak, weakForm] {
        auto s = weak.lock();
        auto f = weakForm.lock();
        if (!s) return;
        auto sent = f ? f->sentComment : nullptr;
        s->replyForm_.reset();
        if (!sent) return;
        // Shown as the screen's own send shows its echo.
        s->comments.insert(s->comments.begin(), sent);
        ++s->totalCommentsCount;
        if (s->currentPost_) {
            if (!s->currentPost_->comments) s->currentPost_->comments = std::make_shared<TamorComments>();
            s->currentPost_->comments->count = s->currentPost_->comments->count.toInt64() + 1;
            if (auto d = s->delegate.lock()) d->postCommentCountDidChanged(s->currentPost_);
        }
        s->reloadTable();
        s->placePullToRefreshView();
        if (s->table)
            s->table->scrollToRowAtIndexPathAtScrollPositionAnimated(
                ui::IndexPath::indexPathForRowInSection(static_cast<int>(s->comments.size()) - 1, 2),
                ui::TableViewScrollPosition::Top, false);
    });
    form->delegate = listener;
    replyFormListener_ = listener;
    replyForm_ = form;
    ui::ViewControllerPtr shown = form;
    if (!core::Device::isTablet()) shown = ui::NavigationController::initWithRootViewController(form);
    auto presenter = navigationController() ? ui::ViewControllerPtr(navigationController()) : self();
    if (core::Device::isTablet())
        if (auto root = iPadMainViewController::Instance()) presenter = root;
    presenter->presentModalViewControllerAnimated(shown, true);
}
