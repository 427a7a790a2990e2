#include "views/CommentInputHost.h"

#include "platform/ui/Keyboard.h"
#include "views/CommentInputBar.h"

// The observers are kept under the address of the keyboard's size, which is the host's own.
void CommentInputHost::followKeyboard(const std::weak_ptr<CommentInputHost>& self) {
    stopFollowingKeyboard();
    auto& center = core::NotificationCenter::defaultCenter();
    auto handle = [&](const char* name, void (CommentInputHost::*handler)(const core::Notification&)) {
        center.addObserver(&keyboardSize, name, [self, handler](const core::Notification& n) {
            if (auto host = self.lock()) ((*host).*handler)(n);
        });
    };
    handle(ui::kKeyboardWillShowNotification, &CommentInputHost::keyboardWillShow);
    handle(ui::kKeyboardWillHideNotification, &CommentInputHost::keyboardWillBeHidden);
    handle(ui::kKeyboardDidHideNotification, &CommentInputHost::keyboardDidHidden);
}

void CommentInputHost::stopFollowingKeyboard() { core::NotificationCenter::defaultCenter().removeObserver(&keyboardSize); }

void CommentInputHost::growingTextViewDidChange(ui::GrowingTextView& field) {
    field.internalTextView()->setNeedsDisplay();
    SendButton->setEnabled(comment_input_bar::hasText(field.text()));
}

void CommentInputHost::growingTextViewWillChangeHeight(ui::GrowingTextView&, double height) {
    currentHeight = height;
    if (ignoreKeyboard) return;
    ui::View::animateWithDurationAnimations(kFieldAnimation, [this] {
        updateInterfaceForOrientationFromTextChange(core::Device::orientation(), 1);
    });
}

void CommentInputHost::growingTextViewDidBeginEditing(ui::GrowingTextView&) {
    if (!core::Device::isTablet()) return;
    ui::View::animateWithDurationAnimations(kFieldAnimation, [this] {
        updateInterfaceForOrientationFromTextChange(core::Device::orientation(), 2);
    });
}

void CommentInputHost::growingTextViewDidEndEditing(ui::GrowingTextView& field) { growingTextViewDidBeginEditing(field); }

void CommentInputHost::keyboardWillShow(const core::Notification& n) {
    if (auto list = inputList()) list->setAllowsSelection(false);
    exSpace = comment_input_bar::keyboardExtraSpace(n, keyboardSize, keyboardP, keyboardL);
    if (ignoreKeyboard) return;
    isFieldEditing = true;
    ui::View::animateWithDurationAnimations(comment_input_bar::keyboardDuration(n), [this] {
        updateInterfaceForOrientationFromTextChange(core::Device::orientation(), 2);
    });
}

void CommentInputHost::keyboardWillBeHidden(const core::Notification& n) {
    if (ignoreKeyboard) return;
    isFieldEditing = false;
    ui::View::animateWithDurationAnimations(comment_input_bar::keyboardDuration(n), [this] {
        updateInterfaceForOrientationFromTextChange(core::Device::orientation(), 0);
    });
    keyboardSize = {};
}

void CommentInputHost::keyboardDidHidden(const core::Notification&) {
    if (ignoreKeyboard) return;
    if (auto list = inputList()) list->setAllowsSelection(true);
}
