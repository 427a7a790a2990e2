#pragma once
// The in-app banner: a window 20 points high over the status bar that shows the sender and the
// text of an incoming message for a while. A tap reports the message's dialog to the delegate
// (the messaging engine), which opens that dialog; the banner stays until its timer hides it.
// Transparent (alpha 0, taking no touches) until shown. Main thread only.
#include <memory>
#include <string>

#include "messaging/NotificationView.h"
#include "platform/core/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

class NotificationView : public ui::Window, public InAppBanner {
public:
    static constexpr double kHeight = 20;
    static constexpr double kFadeDuration = 0.4;
    static constexpr double kShowDuration = 2.4;

    // The one banner of the process, made on first use.
    static std::shared_ptr<NotificationView> sharedNotificationView();
    // A separate banner (tests).
    static std::shared_ptr<NotificationView> create();
    ~NotificationView() override;

    // Shows "name:" and the message; a second message while one shows replaces it and starts
    // the time again.
    void showWithNameAndMessageAndDialog(const std::string& name, const std::string& message,
                                         const std::shared_ptr<TamorMessage>& dialog) override;
    // The same banner with the text only; the name and the kept dialog stay as they were.
    void showWithText(const std::string& text);
    void hide();
    // The tap gesture's action: the delegate gets the kept dialog.
    void tap();
    void setDelegate(std::weak_ptr<NotificationViewDelegate> delegate) override { delegate_ = std::move(delegate); }

    // The banner along the top of the turned screen, its text label laid out again.
    void rotateToStatusBarFrame();
    void becomeKeyWindow() override;
    ui::Rect frameForInterfaceBounds(const ui::Rect& screen) const override;

    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> textLabel;
    std::unique_ptr<core::Timer> hideTimer;
    std::shared_ptr<TamorMessage> parentDialog;

private:
    NotificationView();
    void init();
    void layoutTextLabel();
    void present();
    std::weak_ptr<NotificationViewDelegate> delegate_;
};
