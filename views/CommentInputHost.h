#pragma once
// The part of a comment thread's screen that drives its input bar: the field's callbacks and
// the keyboard's notifications lay the screen out again, and the state they share. The screen
// lays out its list and the bar in updateInterfaceForOrientationFromTextChange, where reason
// is 0 when the keyboard goes, 1 when the field changes its height and 2 when the keyboard
// or, on the tablet, the field comes up. Main thread only.
#include <memory>

#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GrowingTextView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Types.h"

class CommentInputHost : public ui::GrowingTextViewDelegate {
public:

    static constexpr double kFieldAnimation = 0.25;

    virtual void updateInterfaceForOrientationFromTextChange(core::Orientation o, int reason) = 0;

    // Send is enabled while the field holds more than spaces and line feeds.
    void growingTextViewDidChange(ui::GrowingTextView& field) override;
    void growingTextViewWillChangeHeight(ui::GrowingTextView& field, double height) override;
    void growingTextViewDidBeginEditing(ui::GrowingTextView& field) override;
    void growingTextViewDidEndEditing(ui::GrowingTextView& field) override;

    // The keyboard's notifications reach `self` (the screen) from now on, until stopped.
    void followKeyboard(const std::weak_ptr<CommentInputHost>& self);
    void stopFollowingKeyboard();
    // The list takes no taps while the keyboard is up.
    void keyboardWillShow(const core::Notification& n);
    virtual void keyboardWillBeHidden(const core::Notification& n);
    void keyboardDidHidden(const core::Notification& n);

    std::shared_ptr<ui::Button> SendButton;
    // Set while the screen rotates: the keyboard's notifications then leave the layout alone.
    bool ignoreKeyboard = false;
    // The keyboard is up for the field.
    bool isFieldEditing = false;
    // The field's height: 34 for one line.
    double currentHeight = 34;
    // The keyboard heights the layout assumes upright and across, the keyboard's size as last
    // reported and how much more room it takes than assumed.
    double keyboardP = 216, keyboardL = 162;
    ui::Size keyboardSize;
    double exSpace = 0;

protected:
    // The thread's list.
    virtual ui::TableView* inputList() = 0;
};
