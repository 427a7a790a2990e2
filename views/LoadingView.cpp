#include "views/LoadingView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Application.h"
#include "views/OverlayRotation.h"
#include "views/OverlayWindows.h"

namespace {

constexpr double kBoxWidth = 110;
constexpr double kBoxHeight = 90;

}  // namespace

std::shared_ptr<LoadingView> LoadingView::sharedLoadingView() {
    // Lives for the process and is never destroyed, so that no teardown at exit reaches
    // the notification centre after it is gone.
    static const auto* shared = new std::shared_ptr<LoadingView>(create());
    return *shared;
}

std::shared_ptr<LoadingView> LoadingView::create() {
    std::shared_ptr<LoadingView> v(new LoadingView());
    v->init();
    return v;
}

LoadingView::LoadingView() : ui::Window(views::interfaceBounds()) {}

LoadingView::~LoadingView() { views::stopObservingStatusBarFrame(this); }

void LoadingView::init() {
    view = std::make_shared<ui::View>(bounds());
    view->setBackgroundColor(gfx::Color::clear());

    loadingBackground = std::make_shared<ui::View>(ui::Rect{0, 0, kBoxWidth, kBoxHeight});
    loadingBackground->setBackgroundColor(gfx::Color::black(0.7));
    loadingBackground->setCornerRadius(6);
    loadingBackground->setClipsToBounds(true);
    view->addSubview(loadingBackground);

    indicator = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::WhiteLarge);
    indicator->sizeToFit();
    indicator->setCenter({kBoxWidth / 2, 38});
    indicator->setHidesWhenStopped(false);
    indicator->startAnimating();
    loadingBackground->addSubview(indicator);

    progressLabel = std::make_shared<ui::Label>(ui::Rect{0, 62, kBoxWidth, 20});
    progressLabel->setFont(gfx::Font::boldSystemFont(14));
    progressLabel->setTextColor(gfx::Color::white());
    progressLabel->setBackgroundColor(gfx::Color::clear());
    progressLabel->setTextAlignment(ui::TextAlignment::Center);
    progressLabel->setHidden(true);
    loadingBackground->addSubview(progressLabel);

    addSubview(view);
    setFrame(views::interfaceBounds());
    setAlpha(0);
    setBackgroundColor(gfx::Color::clear());
    setWindowLevel(ui::kWindowLevelAlert);
    std::weak_ptr<LoadingView> weak = std::static_pointer_cast<LoadingView>(shared_from_this());
    views::observeStatusBarFrame(this, [weak] {
        if (auto self = weak.lock()) self->rotateToStatusBarFrame();
    });
    rotateToStatusBarFrame();
}

void LoadingView::show() {
    isShowed_ = true;
    progressLabel->setHidden(true);
    ui::View::animateWithDurationAnimations(kFadeDuration, [this] { setAlpha(1); });
}

void LoadingView::hide() {
    isShowed_ = false;
    ui::View::animateWithDurationAnimations(kFadeDuration, [this] { setAlpha(0); });
}

void LoadingView::setProgress(double fraction) {
    if (fraction == 0 || std::isnan(fraction)) return;
    // Whole per cent, truncated, within 0 to 100.
    int percent = static_cast<int>(std::clamp(fraction * 100, 0.0, 100.0));
    progressLabel->setText(std::to_string(percent) + "%");
    progressLabel->setHidden(false);
}

void LoadingView::rotateToStatusBarFrame() {
    views::withoutAnimations([this] {
        int orientation = views::statusBarOrientationValue();
        if (orientation >= 1 && orientation <= 4) {
            ui::Rect screen = views::interfaceBounds();
            setFrame(screen);
            view->setFrame({0, 0, screen.width(), screen.height()});
            loadingBackground->setCenter({screen.width() / 2, screen.height() / 2});
        }
        view->setNeedsLayout();
        layoutIfNeeded();
    });
}

void LoadingView::becomeKeyWindow() { views::returnKeyToFirstWindow(*this); }

void LoadingView::willMoveToSuperview(ui::View* superview) {
    if (superview) setFrame({0, 0, superview->bounds().width(), superview->bounds().height()});
}
