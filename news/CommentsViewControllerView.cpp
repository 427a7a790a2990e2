// The comments screen's views: the table, the input bar and the button bar, laid out for the
// device, the orientation, the keyboard and the field's height; the composer and sending.
#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorUser.h"
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "storage/APIStorage.h"
#include "views/CommentInputBar.h"
#include "views/ComposedText.h"
#include "views/UIButtonCustom.h"

namespace {

constexpr double kBarHeight = 44;
const gfx::Color kBarBackground = gfx::Color::rgb255(226, 231, 237);

std::shared_ptr<ui::Button> makeButton(const std::string& title, const std::shared_ptr<CommentsViewController>& screen,
                                       void (CommentsViewController::*action)()) {
    auto b = std::make_shared<ui::Button>();
    if (!title.empty()) b->setTitleForState(title, ui::ControlStateNormal);
    b->setExclusiveTouch(true);
    std::weak_ptr<CommentsViewController> weak = screen;
    b->addTargetActionForControlEvents(
        [weak, action](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) ((*s).*action)();
        },
        ui::ControlEventTouchUpInside);
    return b;
}

bool isMe(const TamorValue& id) {
    return !id.empty() && id.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id);
}

}  // namespace

// --- Text

std::string CommentsViewController::normalizedCommentText(const std::string& text) { return composed_text::normalized(text); }

std::string CommentsViewController::mentionMarkup(const std::string& text, std::int64_t owner) {
    return composed_text::mentionMarkup(text, owner);
}

// --- Views

void CommentsViewController::loadView() {
    CContainerViewController::loadView();
    auto root = view();
    root->setBackgroundColor(gfx::Color::rgb255(242, 244, 247));
    const ui::Rect bounds = root->bounds();
    auto me = std::static_pointer_cast<CommentsViewController>(self());
    table = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height() - kBarHeight});
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    root->addSubview(table);

    // The button bar along the bottom: like, repost, new comment.
    ButtonsView = std::make_shared<ui::View>(ui::Rect{0, bounds.height() - kBarHeight, bounds.width(), kBarHeight});
    ButtonsView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    ButtonsView->setBackgroundColor(kBarBackground);
    LikeButton = makeButton("", me, &CommentsViewController::likeButtonPressed);
    LikeButton->setFrame({8, 7, 44, 30});
    RepostButton = makeButton("", me, &CommentsViewController::RepostButtonPressed);
    RepostButton->setImageForState(gfx::Image::named("WallPost_repost"), ui::ControlStateNormal);
    RepostButton->setFrame({56, 7, 44, 30});
    NewMessageButton = makeButton(core::Strings::localized("Write a comment"), me,
                                  &CommentsViewController::newMessageButtonPressed);
    NewMessageButton->setFrame({108, 7, bounds.width() - 116, 30});
    NewMessageButton->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    NewMessageButton->setTitleColorForState(gfx::Color::rgb255(140, 140, 140), ui::ControlStateNormal);
    NewMessageButton->titleLabel().setFont(gfx::Font::systemFont(15));
    NewMessageButton->setBackgroundImageForState(gfx::Image::named("InputField").stretchable(15, 16), ui::ControlStateNormal);
    for (const auto& b : {LikeButton, RepostButton, NewMessageButton}) ButtonsView->addSubview(b);
    root->addSubview(ButtonsView);

    // The input bar, shown while writing.
    const auto bar = comment_input_bar::make(
        bounds.width(), bounds.height(), makeButton(core::Strings::localized("Send"), me, &CommentsViewController::SendButtonPressed));
    DownView = bar.bar;
    ClippingView = bar.clipping;
    MessageBackground = bar.background;
    MessageField = bar.field;
    SendButton = bar.send;
    root->addSubview(DownView);

    BackButton = makeButton(core::Strings::localized("Back"), me, &CommentsViewController::BackButtonPressed);
    ExportButton = makeButton("", me, &CommentsViewController::ExportButtonPressed);
    ExportButton->setImageForState(gfx::Image::named("Header_Export"), ui::ControlStateNormal);
    ExportButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, 46, 30});
    ExportButton->setFrame(ExportButtonView->bounds());
    ExportButtonView->addSubview(ExportButton);
    TopView = std::make_shared<ui::View>();
}

void CommentsViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    currentOrientation = core::Device::orientation();
    currentHeight = 34;
    pullToRefreshView = PullToRefreshView::initWithType(PullToRefreshView::TypeUp);
    pullToRefreshView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    table->addSubview(pullToRefreshView);
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, true);
    navigationItem()->setHidesBackButton(true);

    auto me = std::static_pointer_cast<CommentsViewController>(self());
    std::weak_ptr<CommentsViewController> weak = me;
    auto tapRecognizer = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->tap();
    });
    tapRecognizer->setCancelsTouchesInView(false);
    tapRecognizer->setDelaysTouchesBegan(false);
    tapRecognizer->setDelaysTouchesEnded(false);
    table->addGestureRecognizer(tapRecognizer);

    ExportButton->setBackgroundImageForState(gfx::Image::named("Header_Button").stretchable(8, 15), ui::ControlStateNormal);
    comment_input_bar::setUpField(*MessageField, std::static_pointer_cast<ui::GrowingTextViewDelegate>(me));
    MessageField->setBackgroundColor(gfx::Color::clear());

    TopView->setFrame({0, -320, table->frame().width(), 320});
    TopView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    TopView->setBackgroundColor(gfx::Color::rgb255(220, 226, 233));
    table->addSubview(TopView);
    updateSizeForTitle(*BackButton, false);

    likesDidUpdated();
    if (currentPost_) {
        RepostButton->setEnabled(currentPost_->likes && currentPost_->likes->can_publish.toInt64() != 0 &&
                                 !isMe(currentPost_->to_id) && !isMe(currentPost_->cpy_owner_id));
    } else if (currentPhoto_) {
        RepostButton->setEnabled(false);
        NewMessageButton->setEnabled(true);
    } else if (currentVideo_) {
        setTitleHeader(core::Strings::localized("video"));
        NewMessageButton->setEnabled(currentVideo_->can_comment.toInt64() != 0 || isMe(currentVideo_->owner_id));
        RepostButton->setEnabled(false);
    }
    if (currentPost_ || currentVideo_)
        setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(ExportButtonView), false);
    setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(BackButton), false);
    reloadTable();
    placePullToRefreshView();
    updateInterfaceForOrientationFromTextChange(currentOrientation, 0);
}

void CommentsViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    currentOrientation = core::Device::orientation();
    reloadTable();
    placePullToRefreshView();
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, true);
    followKeyboard(std::static_pointer_cast<CommentsViewController>(self()));
    updateInterfaceForOrientationFromTextChange(currentOrientation, 0);
    if (isFieldEditing) MessageField->becomeFirstResponder();
}

void CommentsViewController::viewWillDisappear(bool animated) {
    CContainerViewController::viewWillDisappear(animated);
    stopFollowingKeyboard();
}

void CommentsViewController::viewDidLayoutSubviews() {
    CContainerViewController::viewDidLayoutSubviews();
    placePullToRefreshView();
}

// --- Layout

void CommentsViewController::updateInterfaceForOrientationFromTextChange(core::Orientation o, int reason) {
    if (!isViewLoaded() || !DownView) return;
    const bool tablet = core::Device::isTablet();
    const bool landscape = core::isLandscape(o);
    const double V = view()->bounds().height();
    const double W = tablet ? 480 : landscape ? ui::Screen::mainScreen().bounds().height() : 320;
    const double D = currentHeight - 34;
    const double E = tablet ? 0 : exSpace;

    if (reason == 0 || reason == 2) {
        // Measure the field at its new width without moving it.
        ui::View::setAnimationsEnabled(false);
        const ui::Rect held = MessageField->frame();
        ClippingView->setFrame({39, 17, W - 110, currentHeight - 8});
        MessageField->setFrame({held.origin.x, held.origin.y, W - 110, held.height()});
        MessageField->layoutSubviews();
        if (reason == 0) MessageField->setText(MessageField->text());
        MessageField->setFrame(held);
        MessageField->layoutSubviews();
        ui::View::setAnimationsEnabled(true);
    }

    const bool alertOpen = enterStatusField != nullptr;
    ui::Rect down, list;
    bool editing;
    if (tablet) {
        editing = !alertOpen && (MessageField->isEditing() || isFieldEditing);
        const double K = isFieldEditing ? (landscape ? keyboardL : keyboardP) : 0;
        if (editing) {
            down = {0, V - 50 - K - E - D, 480, D + 50};
            list = {0, 40, 480, V - 80 - K - E - D};
        } else {
            down = {0, V - 94 - E - D, 480, D + 50};
            list = {0, 40, 480, V - 84};
        }
        ButtonsView->setAlpha(editing ? 0 : 1);
    } else {
        // The phone's frames are measured from the view's own height (the screen less the
        // status and navigation bars) and the keyboard heights the layout assumes.
        editing = !alertOpen && isFieldEditing;
        if (editing) {
            const double K = landscape ? keyboardL : keyboardP;
            down = {0, V - 50 - K - E - D, W, D + 50};
            list = {0, 0, W, V - K - (landscape ? 42 : 40) - E - D};
        } else {
            down = {0, V - 50 - E - D, W, D + 50};
            list = {0, 0, W, V - kBarHeight};
        }
    }
    DownView->setAlpha(editing ? 1 : 0);
    DownView->setFrame(down);
    table->setFrame(list);
    comment_input_bar::layout({DownView, ClippingView, MessageBackground, MessageField, SendButton}, W, currentHeight,
                              ignoreKeyboard);
    placePullToRefreshView();
}

unsigned CommentsViewController::supportedInterfaceOrientations() {
    return ui::InterfaceOrientationMaskAllButUpsideDown;
}

void CommentsViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double) {
    currentRow.reset();
    currentRowOffset = 0;
    if (table) {
        const double top = table->contentOffset().y;
        std::optional<ui::IndexPath> best;
        double bestY = 0;
        for (const auto& ip : table->indexPathsForVisibleRows()) {
            const ui::Rect r = table->rectForRowAtIndexPath(ip);
            if (r.maxY() <= top || r.height() <= 0) continue;
            if (!best || r.minY() < bestY) best = ip, bestY = r.minY();
        }
        if (best) {
            const ui::Rect r = table->rectForRowAtIndexPath(*best);
            currentRow = best;
            currentRowOffset = (top - r.minY()) / r.height();
        }
    }
    currentOrientation = o;
    reloadTable();
    placePullToRefreshView();
    ignoreKeyboard = true;
}

void CommentsViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    updateVideoHeight();
    ui::View::animateWithDurationAnimations(duration, [this, o] {
        updateInterfaceForOrientationFromTextChange(o, 0);
        const bool phoneLandscape = !core::Device::isTablet() && core::isLandscape(o);
        if (BackButton) {
            ui::Rect f = BackButton->frame();
            f.size.height = phoneLandscape ? 24 : 30;
            BackButton->setFrame(f);
            BackButton->setBackgroundImageForState(
                gfx::Image::named(phoneLandscape ? "Header_Back_Landscape" : "Header_Back").stretchable(15, 10),
                ui::ControlStateNormal);
        }
        if (ExportButtonView) {
            ui::Rect f = ExportButtonView->frame();
            f.size.height = phoneLandscape ? 26 : 30;
            ExportButtonView->setFrame(f);
        }
        if (enterStatusField)
            enterStatusField->setFrame({11, enterStatusFieldSize.height + (phoneLandscape ? 29 : 45), 262, 31});
    });
    restoreReadingPosition();
}

void CommentsViewController::restoreReadingPosition() {
    if (!currentRow || !table) return;
    const ui::IndexPath row = *currentRow;
    const bool portrait = isPortrait();
    const double objectHeight = std::max(0.0, objectRowHeight());
    const double pagingHeight = pagingRowPresent() ? kPagingRowHeight : 0;
    double top = 0, height = 0;
    if (row.section == 0) {
        top = row.row == 0 ? 0 : 59;
        height = row.row == 0 ? 59 : objectHeight;
    } else if (row.section == 1) {
        top = 59 + objectHeight;
        height = pagingHeight;
    } else {
        top = 59 + objectHeight + pagingHeight;
        for (int r = 0; r < row.row; ++r)
            if (auto c = commentForRow(r)) top += std::ceil(portrait ? c->heightPortrait : c->heightLandscape);
        if (auto c = commentForRow(row.row)) height = std::ceil(portrait ? c->heightPortrait : c->heightLandscape);
    }
    double y = top + currentRowOffset * height;
    const double contentHeight = table->contentSize().height, tableHeight = table->bounds().height();
    if (y + tableHeight > contentHeight) y = contentHeight - tableHeight;
    if (contentHeight < tableHeight) y = 0;
    table->setContentOffset({0, y});
    placePullToRefreshView();
    currentRow.reset();
    currentRowOffset = 0;
}

void CommentsViewController::didRotateFromInterfaceOrientation(core::Orientation) { ignoreKeyboard = false; }

// --- Keyboard

void CommentsViewController::keyboardWillBeHidden(const core::Notification& n) {
    if (ignoreKeyboard) return;
    CommentInputHost::keyboardWillBeHidden(n);
    placePullToRefreshView();
}

// --- Composer

void CommentsViewController::cancelButtonPressed() {
    if (MessageField) {
        MessageField->resignFirstResponder();
        MessageField->setText("");
    }
    replyToCid = TamorValue();
    replyToOwnerUid = TamorValue();
    placePullToRefreshView();
}

void CommentsViewController::newMessageButtonPressed() {
    if (!table) return;
    table->setContentOffsetAnimated(table->contentOffset(), false);
    MessageField->becomeFirstResponder();
}

void CommentsViewController::enterReplyStateForComment(const std::shared_ptr<TamorComment>& comment) {
    if (!comment) return;
    replyToOwnerUid = comment->from_id;
    replyToCid = comment->cid;
    const std::int64_t owner = comment->from_id.toInt64();
    auto storage = APIStorage::sharedStorage();
    std::string name;
    if (owner < 1) {
        if (auto g = storage->getGroup(-owner)) name = g->name.toString();
    } else if (auto u = storage->getUser(owner)) {
        name = u->first_name.toString();
    }
    if (!name.empty() && MessageField) MessageField->setText(name + ", ");
    newMessageButtonPressed();
}

void CommentsViewController::SendButtonPressed() {
    if (!MessageField) return;
    std::string text = normalizedCommentText(MessageField->text());
    if (text.empty()) return;
    if (!replyToOwnerUid.empty()) text = mentionMarkup(text, replyToOwnerUid.toInt64());

    auto comment = std::make_shared<TamorComment>();
    comment->date = core::Clock::now();
    comment->text = text;
    comment->from_id = TamorAPIController::Instance()->user_id;
    comment->uid = comment->from_id;
    comment->reply_to_cid = replyToCid;
    // The text goes out with its markup before the echo is laid out (which turns the markup
    // into the names it shows).
    auto services = CommentsServices::shared();
    if (currentPost_) {
        services->addWallCommentForPidAndOwnerWithComment(currentPost_->id, currentPost_->to_id, comment);
        if (!currentPost_->comments) currentPost_->comments = std::make_shared<TamorComments>();
        currentPost_->comments->count = currentPost_->comments->count.toInt64() + 1;
    } else if (currentPhoto_) {
        comment->reply_to_cid = TamorValue();
        services->addPhotoCommentForPidAndOwnerWithComment(currentPhoto_->pid, currentPhoto_->owner_id, comment);
    } else if (currentVideo_) {
        comment->reply_to_cid = TamorValue();
        addVideoCommentForVidAndOwnerWithComment(currentVideo_->vid, currentVideo_->owner_id, comment);
    }
    comment->calculateSize();

    comments.insert(comments.begin(), comment);
    ++totalCommentsCount;
    comment->reply_to_uid = replyToOwnerUid;
    replyToCid = TamorValue();
    replyToOwnerUid = TamorValue();
    const int newRow = static_cast<int>(comments.size()) - 1;
    if (table) {
        table->beginUpdates();
        table->reloadSectionsWithRowAnimation({1}, ui::TableViewRowAnimation::Fade);
        table->insertRowsAtIndexPathsWithRowAnimation({ui::IndexPath::indexPathForRowInSection(newRow, 2)},
                                                      ui::TableViewRowAnimation::Fade);
        table->endUpdates();
    }
    MessageField->setText("");
    SendButton->setEnabled(false);
    cancelButtonPressed();
    placePullToRefreshView();
    if (table)
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(ui::IndexPath::indexPathForRowInSection(newRow, 2),
                                                              ui::TableViewScrollPosition::Top, true);
    if (currentPost_)
        if (auto d = delegate.lock()) d->postCommentCountDidChanged(currentPost_);
}
