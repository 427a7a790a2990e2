// What the conversation does with touches on its history: a tap puts the keyboard or the
// attachment panel away, pulling the newest end reloads the newest page, and a drag down over
// the bottom bar carries the bar with the keyboard or the panel under the finger; letting go
// away from their place puts them away.
#include <numbers>

#include "chat/ChatKeyboardPan.h"
#include "chat/ChatViewController.h"
#include "platform/core/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "shell/UIApplicationCustom.h"
#include "views/PullToRefreshView.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPanelCloseDuration = 0.25;

core::Orientation orientationNow() { return ui::Application::sharedApplication().statusBarOrientation(); }

bool refreshLoading(const PullToRefreshView& header) {
    return header.currentStatus() == PullToRefreshView::StatusLoading ||
           header.currentStatus() == PullToRefreshView::StatusLoadingToo;
}

}  // namespace

void ChatViewController::tap() {
    if (animationInProgress || !MessageField) return;
    if (isFieldEditing) {
        MessageField->textView()->resignFirstResponder();
        return;
    }
    if (isAttachMenuShowed && !sending) closeAttachPanel(kPanelCloseDuration);
}

void ChatViewController::closeAttachPanel(double duration) {
    animationInProgress = true;
    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    ui::View::animateWithDurationAnimationsCompletion(
        duration,
        [this] {
            AttachArrow->setAlpha(0);
            AttachButtonArrow->setTransform(ui::AffineTransform::rotation(2 * kPi));
            isAttachMenuShowed = false;
            updateInterfaceForOrientationFromTextChange(orientationNow(), 0);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->animationInProgress = false;
        });
}

void ChatViewController::scrollViewWillBeginDragging(ui::ScrollView& s) {
    if (&s != ChatTable.get() || !panGesture) return;
    lastDragPoint = panGesture->locationInView(view().get());
    if (pullToRefreshView) pullToRefreshView->setUpdateTime(dialogHistoryUpdateTime);
}

void ChatViewController::scrollViewDidScroll(ui::ScrollView& s) {
    if (&s != ChatTable.get()) return;
    if (selectedIndexPath) hideMenu(nullptr);
    if (pullToRefreshView && !refreshLoading(*pullToRefreshView))
        pullToRefreshView->setStatus(s.contentOffset().y < -kRefreshPull ? PullToRefreshView::StatusRelease
                                                                        : PullToRefreshView::StatusPull);
    if (!s.isDragging() || s.isDecelerating() || sending || !panGesture) return;

    const ui::Point p = panGesture->locationInView(view().get());
    const double dy = p.y - lastDragPoint.y;
    lastDragPoint = p;
    if (dy == 0) return;

    // The system keyboard's view, moved directly; none when the keyboard never showed.
    auto keys = UIApplicationCustom::keyboardView();
    const bool keyboardCase = isFieldEditing && MessageField && MessageField->textView()->isFirstResponder();
    double up = 0;
    if (keyboardCase)
        up = keys ? keys->frame().height() : 0;  // no keyboard view: the bar still follows
    else if (isAttachMenuShowed)
        up = AttachView->frame().height();
    else
        return;

    const bool tablet = core::Device::isTablet();
    const bool landscape = core::isLandscape(orientationNow());
    const double X = tablet ? 0 : exSpace;
    const double V = view()->frame().height();
    const double kb = landscape ? keyboardL : keyboardP;
    const double T = chat_pan::threshold(V, up, X);
    const double d = chat_pan::carried(p.y, T, chat_pan::limit(tablet, landscape, kb, X));
    if (p.y > T) {
        // The history stays under the finger while the bar goes down with it.
        ui::Point offset = s.contentOffset();
        offset.y -= dy;
        s.setContentOffset(offset);
        if (keyboardCase && keys) {
            const ui::Rect k = keys->frame();
            keys->setFrame({0, p.y - T, k.width(), k.height()});
        }
    } else if (keys && keys->frame().y() != 0) {
        const ui::Rect k = keys->frame();
        keys->setFrame({0, 0, k.width(), k.height()});
    }

    ChatFramesInput in;
    in.tablet = tablet;
    in.landscape = landscape;
    in.inputHeight = currentHeight;
    in.view = view()->frame().size;
    in.screenLongSide = ui::Screen::mainScreen().bounds().height();
    in.keyboardP = keyboardP;
    in.keyboardL = keyboardL;
    in.exSpace = X;
    const chat_pan::Frames f = chat_pan::frames(in, keyboardCase, d, AttachView->frame().height());
    AttachView->setFrame(f.attachView);
    DownView->setFrame(f.downView);
    EditButtonsView->setFrame({f.downView.x(), f.downView.y(), f.downView.width(), 50});
    // The turned table takes a new height only upright.
    ChatTable->setTransform(ui::AffineTransform::identity());
    ChatTable->setFrame(f.chatTable);
    ChatTable->setTransform(ui::AffineTransform::rotation(kPi));
}

void ChatViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& s, bool) {
    if (&s != ChatTable.get()) return;
    if (pullToRefreshView && !refreshLoading(*pullToRefreshView) && s.contentOffset().y < -kRefreshPull) {
        std::weak_ptr<ui::TableView> table = ChatTable;
        ui::View::animateWithDurationAnimations(0.2, [table] {
            if (auto t = table.lock()) t->setContentInset({PullToRefreshView::kLoadingInset, 0, 0, 0});
        });
        pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
        requestServicePage(std::nullopt, true);
        loading = true;
    }
    // Left away from its place, the keyboard goes; without a keyboard view it stays.
    auto keys = UIApplicationCustom::keyboardView();
    if (isFieldEditing && keys && keys->frame().y() != 0) {
        if (MessageField) MessageField->textView()->resignFirstResponder();
        return;
    }
    if (!isAttachMenuShowed) return;
    ChatFramesInput in;
    in.landscape = core::isLandscape(orientationNow());
    in.view = view()->frame().size;
    in.screenLongSide = ui::Screen::mainScreen().bounds().height();
    in.keyboardP = keyboardP;
    in.keyboardL = keyboardL;
    if (auto f = chat_pan::panelCloseFraction(core::Device::isTablet(), in.landscape, AttachView->frame().y(), in))
        closeAttachPanel(*f * kPanelCloseDuration);
}
