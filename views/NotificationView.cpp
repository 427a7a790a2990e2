#include "views/NotificationView.h"

#include <cmath>

#include "SDK/model/TamorMessage.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/gfx/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "views/OverlayRotation.h"
#include "views/OverlayWindows.h"

std::shared_ptr<NotificationView> NotificationView::sharedNotificationView() {
    // Lives for the process and is never destroyed, so that no teardown at exit reaches
    // the notification centre after it is gone.
    static const auto* shared = new std::shared_ptr<NotificationView>(create());
    return *shared;
}

std::shared_ptr<NotificationView> NotificationView::create() {
    std::shared_ptr<NotificationView> v(new NotificationView());
    v->init();
    return v;
}

NotificationView::NotificationView() : ui::Window(ui::Rect{0, 0, views::interfaceBounds().width(), kHeight}) {}

NotificationView::~NotificationView() { views::stopObservingStatusBarFrame(this); }

void NotificationView::init() {
    view = std::make_shared<ui::View>(bounds());
    view->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    view->setBackgroundColor(gfx::Color::black());

    nameLabel = std::make_shared<ui::Label>(ui::Rect{20, 0, 0, kHeight});
    nameLabel->setFont(gfx::Font::boldSystemFont(12));
    nameLabel->setTextColor(gfx::Color::white());
    view->addSubview(nameLabel);

    textLabel = std::make_shared<ui::Label>(ui::Rect{22, 0, 0, kHeight});
    textLabel->setFont(gfx::Font::systemFont(12));
    textLabel->setTextColor(gfx::Color::gray(0.85));
    view->addSubview(textLabel);

    addSubview(view);
    setAlpha(0);
    setWindowLevel(ui::kWindowLevelAlert);
    setBackgroundColor(gfx::Color::clear());
    std::weak_ptr<NotificationView> weak = std::static_pointer_cast<NotificationView>(shared_from_this());
    views::observeStatusBarFrame(this, [weak] {
        if (auto self = weak.lock()) self->rotateToStatusBarFrame();
    });
    rotateToStatusBarFrame();
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tap();
    }));
}

ui::Rect NotificationView::frameForInterfaceBounds(const ui::Rect& screen) const {
    return {0, 0, screen.width(), kHeight};
}

void NotificationView::layoutTextLabel() {
    // The screen's long side in landscape, its short side otherwise.
    ui::Rect portrait = ui::Screen::mainScreen().bounds();
    int orientation = views::statusBarOrientationValue();
    double length = (orientation == 3 || orientation == 4) ? std::max(portrait.width(), portrait.height())
                                                           : std::min(portrait.width(), portrait.height());
    double nameWidth = nameLabel->frame().width();
    textLabel->setFrame({nameWidth + 22, 0, length - 42 - nameWidth, kHeight});
}

void NotificationView::rotateToStatusBarFrame() {
    views::withoutAnimations([this] {
        int orientation = views::statusBarOrientationValue();
        if (orientation >= 1 && orientation <= 4) {
            setFrame(frameForInterfaceBounds(views::interfaceBounds()));
            layoutTextLabel();
        }
        view->setNeedsLayout();
        layoutIfNeeded();
    });
}

void NotificationView::showWithNameAndMessageAndDialog(const std::string& name, const std::string& message,
                                                       const std::shared_ptr<TamorMessage>& dialog) {
    nameLabel->setText(name + ":");
    double width = std::ceil(nameLabel->sizeThatFits({1e6, kHeight}).width);
    nameLabel->setFrame({20, 0, width, kHeight});
    layoutTextLabel();
    textLabel->setText(message);
    parentDialog = dialog;
    std::int64_t key = 0;
    if (dialog) key = dialog->chat_id.empty() ? dialog->uid.toInt64() : -dialog->chat_id.toInt64();
    core::logInfo("in-app banner shown for dialog " + std::to_string(key));
    present();
}

void NotificationView::showWithText(const std::string& text) {
    layoutTextLabel();
    textLabel->setText(text);
    present();
}

void NotificationView::present() {
    hideTimer.reset();
    nameLabel->setNeedsDisplay();
    textLabel->setNeedsDisplay();
    setNeedsDisplay();
    ui::View::animateWithDurationAnimations(kFadeDuration, [this] { setAlpha(1); });
    std::weak_ptr<NotificationView> weak = std::static_pointer_cast<NotificationView>(shared_from_this());
    hideTimer = core::Timer::scheduled(kShowDuration, false, [weak] {
        if (auto self = weak.lock()) self->hide();
    });
}

void NotificationView::hide() {
    ui::View::animateWithDurationAnimations(kFadeDuration, [this] { setAlpha(0); });
    // Safe from inside the timer's own block: the run loop keeps the block alive while it runs.
    hideTimer.reset();
}

void NotificationView::tap() {
    if (auto delegate = delegate_.lock()) delegate->didTapNotificationDialog(parentDialog);
}

void NotificationView::becomeKeyWindow() { views::returnKeyToFirstWindow(*this); }
