#include "news/CommentReplyViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/model/TamorUser.h"
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/UIButtonCustom.h"

std::shared_ptr<CommentReplyViewController> CommentReplyViewController::initWithParentCommentWithPostOrPhotoOrVideo(
    const std::shared_ptr<TamorComment>& comment, const std::shared_ptr<TamorPost>& post,
    const std::shared_ptr<TamorPhoto>& photo, const std::shared_ptr<TamorVideo>& video) {
    std::shared_ptr<CommentReplyViewController> form(new CommentReplyViewController());
    form->parentComment = comment;
    form->parentPost = post;
    form->parentPhoto = photo;
    form->parentVideo = video;
    return form;
}

void CommentReplyViewController::loadView() {
    CContainerViewController::loadView();
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    MessageField = std::make_shared<ui::TextView>(root->bounds());
    MessageField->setFont(gfx::Font::systemFont(15));
    root->addSubview(MessageField);
    std::weak_ptr<CommentReplyViewController> weak = std::static_pointer_cast<CommentReplyViewController>(self());
    auto makeButton = [&](const char* key, void (CommentReplyViewController::*action)()) {
        auto b = std::make_shared<ui::Button>();
        b->setTitleForState(core::Strings::localized(key), ui::ControlStateNormal);
        b->setExclusiveTouch(true);
        b->addTargetActionForControlEvents(
            [weak, action](ui::Control&, ui::ControlEvents) {
                if (auto form = weak.lock()) ((*form).*action)();
            },
            ui::ControlEventTouchUpInside);
        updateSizeForTitle(*b, false);
        return b;
    };
    SendButton = makeButton("Answer", &CommentReplyViewController::SendButtonPressed);
    CancelButton = makeButton("Cancel", &CommentReplyViewController::cancelButtonPressed);
}

void CommentReplyViewController::viewDidLoad() {
    setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(core::Device::isTablet(), false);
    setTitleHeader(core::Strings::localized("SendAnswer"));
    setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(CancelButton), false);
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(SendButton), false);
    if (parentComment)
        if (auto user = APIStorage::sharedStorage()->getUser(parentComment->from_id.toInt64()))
            MessageField->setText(user->first_name.toString() + ", ");
    MessageField->becomeFirstResponder();
}

void CommentReplyViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    willAnimateRotationToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void CommentReplyViewController::viewWillLayoutSubviews() {
    CContainerViewController::viewWillLayoutSubviews();
    if (core::Device::isTablet()) willAnimateRotationToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

unsigned CommentReplyViewController::supportedInterfaceOrientations() {
    return ui::InterfaceOrientationMaskAllButUpsideDown;
}

void CommentReplyViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [this, o] {
        const bool phoneLandscape = !core::Device::isTablet() && core::isLandscape(o);
        const double buttonHeight = phoneLandscape ? 24 : 30;
        for (const auto& b : {CancelButton, SendButton}) {
            ui::Rect f = b->frame();
            f.size.height = buttonHeight;
            b->setFrame(f);
        }
        const double screenLong = ui::Screen::mainScreen().bounds().height();
        if (core::Device::isTablet())
            MessageField->setFrame({0, 44, view()->bounds().width(), view()->bounds().height() - 44});
        else if (phoneLandscape)
            MessageField->setFrame({0, 0, screenLong, 106});
        else
            MessageField->setFrame({0, 0, 320, screenLong - 20 - 216 - 44});
    });
}

void CommentReplyViewController::cancelButtonPressed() {
    auto keep = std::static_pointer_cast<CommentReplyViewController>(self());
    MessageField->resignFirstResponder();
    // The form may sit in a navigation controller of its own that was presented.
    ui::ViewControllerPtr shown = navigationController() ? ui::ViewControllerPtr(navigationController()) : self();
    auto presenter = shown->parentViewController() ? shown->parentViewController() : shown->presentingViewController();
    if (presenter) presenter->dismissModalViewControllerAnimated(true);
    if (auto d = delegate.lock()) d->replyControllerDidClosed();
    iPadMainViewController::dismissPopover();
}

void CommentReplyViewController::SendButtonPressed() {
    const std::string text = CommentsViewController::normalizedCommentText(MessageField->text());
    if (text.empty()) return;
    auto comment = std::make_shared<TamorComment>();
    comment->date = core::Clock::now();
    comment->text = text;
    comment->from_id = TamorAPIController::Instance()->user_id;
    comment->uid = comment->from_id;
    if (parentComment) {
        comment->reply_to_cid = parentComment->cid;
        comment->reply_to_uid = parentComment->from_id;
    }
    // The text goes out as typed; the echo is laid out afterwards.
    if (parentPost) {
        CommentsServices::shared()->addWallCommentForPidAndOwnerWithComment(parentPost->id, parentPost->to_id, comment);
    } else if (parentPhoto) {
        CommentsServices::shared()->addPhotoCommentForPidAndOwnerWithComment(parentPhoto->pid, parentPhoto->owner_id,
                                                                            comment);
    } else if (parentVideo) {
        auto request = std::make_shared<video_createComment_req>();
        request->owner_id = parentVideo->owner_id.json();
        request->vid = parentVideo->vid.json();
        request->message = text;
        request->setDidFinishBlock([comment](const std::shared_ptr<TamorRequest>& r) {
            if (auto answer = r->responseAs<video_createComment_res>(); answer && answer->isSuccess()) comment->cid = answer->cid;
        });
        TamorAPIController::Instance()->sendRequest(request);
    }
    comment->calculateSize();
    sentComment = comment;
    cancelButtonPressed();
}
