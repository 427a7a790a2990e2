#pragma once
// What alerts and action sheets share: a title, a list of buttons, and a life on screen that
// tests and the demo can see and answer. A shown sheet sits in its own window at the alert
// level, over a dimmed backdrop, until a button is clicked: the delegate hears the click and
// the will-dismiss at once and the did-dismiss after kDismissDuration (at once when not
// animated). A sheet is answered once; later clicks do nothing. When the interface turns, the
// sheet's window takes the turned screen and the sheet finds its place on it again.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

class Window;

class ButtonSheet : public View {
public:
    static constexpr double kDismissDuration = 0.2;

    ~ButtonSheet() override;

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); setNeedsDisplay(); }
    // Answers the new button's index.
    int addButtonWithTitle(const std::string& title);
    std::string buttonTitleAtIndex(int index) const;
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int i) { cancelIndex_ = i; }

    bool isVisible() const { return visible_; }
    // The sheets on screen now, oldest first.
    static std::vector<std::shared_ptr<ButtonSheet>> visibleSheets();
    // The way out a person takes without choosing (Escape on the desktop): the front-most sheet
    // answers as its cancel() says. False when no sheet is shown or the front one has no way out.
    static bool cancelFrontMost();

    // What a tap on the button does. False when the sheet is not shown or has no such button.
    bool clickButtonAtIndex(int index);
    // Puts the sheet away as if the button was chosen, without the click call.
    void dismissWithClickedButtonIndexAnimated(int index, bool animated);
    // Takes every sheet off screen without a word to its delegate (Application's reset for tests).
    static void removeAllForTesting();
    // Answers with the cancel button; false when there is none to answer with.
    virtual bool cancel();

    // Where a button is drawn, in the sheet's coordinates; a finger lifted inside it clicks it.
    virtual Rect buttonRectAtIndex(int index) const = 0;
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet&, const Event&) override {}

protected:
    ButtonSheet() = default;
    // Puts the sheet on screen in its own window, where frameOnScreen() says.
    void present();
    // Where the sheet goes in a window covering the screen of the current orientation; asked
    // when it is shown and again each time the interface turns.
    virtual Rect frameOnScreen() const = 0;
    // A finger lifted on the dimmed backdrop, outside the sheet.
    virtual void backdropTapped() {}
    virtual void didClickButton(int index) = 0;
    virtual void willDismiss(int index) = 0;
    virtual void didDismiss(int index) = 0;
    const std::vector<std::string>& buttons() const { return buttons_; }

private:
    friend class SheetBackdrop;
    void placeOnScreen();
    std::string title_;
    std::vector<std::string> buttons_;
    int cancelIndex_ = -1;
    bool visible_ = false;
    std::shared_ptr<Window> window_;
    std::weak_ptr<Window> previousKey_;
    core::RunLoop::TimerId timer_ = 0;
};

}  // namespace ui
