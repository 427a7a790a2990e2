#include "views/PullToRefreshView.h"

#include <numbers>

#include "platform/core/Strings.h"
#include "views/RelativeTime.h"

using core::Strings;

namespace {

constexpr double kWidth = 320;
constexpr double kHeight = 60;
const gfx::Color kTextColor = gfx::Color::rgb255(87, 108, 137);

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const gfx::Font& font) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(kTextColor);
    label->setShadowColor(gfx::Color::white(0.9));
    label->setShadowOffset({0, 1});
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    return label;
}

}  // namespace

std::shared_ptr<PullToRefreshView> PullToRefreshView::initWithType(int type) {
    auto header = std::make_shared<PullToRefreshView>();
    header->loadContent();
    header->currentType_ = type;
    if (type == TypeDown) header->arrowImage->setImage(gfx::Image::named("Refresh_Down"));
    if (type == TypeUp) header->arrowImage->setImage(gfx::Image::named("Refresh_Up"));
    header->timeLabel->setHidden(true);
    header->setStatus(StatusPull);
    header->setFrame(header->view->frame());
    header->setBackgroundColor(gfx::Color::clear());
    header->addSubview(header->view);
    return header;
}

// The header's look: arrow and spinner on the left, the state text over the time line.
void PullToRefreshView::loadContent() {
    view = std::make_shared<ui::View>(ui::Rect{0, 0, kWidth, kHeight});
    view->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    arrowImage = std::make_shared<ui::ImageView>(ui::Rect{14, 10, 20, 40});
    arrowImage->setImage(gfx::Image::named("Refresh_Down"));
    arrowImage->setContentMode(ui::ContentMode::Center);
    activityIndicator = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    activityIndicator->setFrame({14, 20, 20, 20});
    messageLabel = makeLabel({40, 19, 241, 21}, gfx::Font::boldSystemFont(13));
    messageLabel->setText(Strings::localized("Pull down"));
    timeLabel = makeLabel({40, 32, 241, 18}, gfx::Font::systemFont(12));
    view->addSubview(arrowImage);
    view->addSubview(activityIndicator);
    view->addSubview(messageLabel);
    view->addSubview(timeLabel);
}

void PullToRefreshView::placeMessageLabel() {
    const bool noTime = timeLabel->isHidden() || timeLabel->text().empty();
    // As wide as the time line under it (241 on a 320-point list, wider on a wider one), so
    // that both texts are centred on the same line whatever the list's width.
    messageLabel->setFrame({40, noTime ? 19.0 : 11.0, timeLabel->frame().width(), 21});
}

void PullToRefreshView::setUpdateTime(double t) {
    updateTime_ = t;
    if (t <= 0) {
        timeLabel->setHidden(true);
    } else {
        timeLabel->setHidden(false);
        timeLabel->setText(Strings::localized("Updated") + " " + RelativeTime::textForTime(t));
    }
    placeMessageLabel();
}

void PullToRefreshView::setStatus(int status) {
    if (status == currentStatus_) return;
    placeMessageLabel();
    currentStatus_ = status;
    switch (status) {
    case StatusLoading:
    case StatusLoadingToo:
        messageLabel->setText(Strings::localized("Loading"));
        arrowImage->setHidden(true);
        activityIndicator->startAnimating();
        break;
    case StatusRelease:
        messageLabel->setText(Strings::localized("Release down"));
        arrowImage->setHidden(false);
        activityIndicator->stopAnimating();
        setImageFlippedAnimated(true, true);
        break;
    case StatusPull:
        if (currentType_ == TypeDown) messageLabel->setText(Strings::localized("Pull down"));
        if (currentType_ == TypeUp) messageLabel->setText(Strings::localized("Pull up"));
        arrowImage->setHidden(false);
        activityIndicator->stopAnimating();
        setImageFlippedAnimated(false, true);
        break;
    default:
        break;
    }
}

void PullToRefreshView::setImageFlippedAnimated(bool flipped, bool animated) {
    // A full turn rather than none, so that turning back runs the same way round.
    const double angle = flipped ? std::numbers::pi : 2 * std::numbers::pi;
    if (animated) {
        ui::BasicAnimation turn;
        turn.keyPath = "transform.rotation";
        turn.fromValue = flipped ? 0 : std::numbers::pi;
        turn.toValue = angle;
        turn.duration = kArrowTurnDuration;
        arrowImage->addAnimationForKey(turn, "flip");
    }
    arrowImage->setTransform(ui::AffineTransform::rotation(angle));
}

void PullToRefreshView::placeAboveContentOf(ui::ScrollView& list) {
    const double h = bounds().height();
    setFrame({0, -h, list.bounds().width(), h});
    setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    list.insertSubviewAtIndex(self<ui::View>(), 0);
}

void PullToRefreshView::scrollViewWillBeginDragging(double lastUpdateTime) { setUpdateTime(lastUpdateTime); }

void PullToRefreshView::scrollViewDidScroll(ui::ScrollView& list) {
    // While the list reloads, dragging it must not offer a second reload.
    if (!list.isDragging() || isLoading()) return;
    setStatus(list.contentOffset().y < -threshold() ? StatusRelease : StatusPull);
}

bool PullToRefreshView::scrollViewDidEndDragging(ui::ScrollView& list) {
    if (isLoading() || list.contentOffset().y >= -threshold()) return false;
    std::weak_ptr<ui::ScrollView> weakList = list.self<ui::ScrollView>();
    ui::View::animateWithDurationAnimations(kInsetAnimationDuration, [weakList] {
        if (auto l = weakList.lock()) {
            ui::EdgeInsets inset = l->contentInset();
            inset.top = kLoadingInset;
            l->setContentInset(inset);
        }
    });
    setStatus(StatusLoading);
    return true;
}

void PullToRefreshView::reloadDidEnd(ui::ScrollView& list, double newUpdateTime) {
    std::weak_ptr<ui::ScrollView> weakList = list.self<ui::ScrollView>();
    std::weak_ptr<PullToRefreshView> weakSelf = self<PullToRefreshView>();
    ui::View::animateWithDurationAnimationsCompletion(
        kInsetAnimationDuration,
        [weakList] {
            if (auto l = weakList.lock()) {
                ui::EdgeInsets inset = l->contentInset();
                inset.top = 0;
                l->setContentInset(inset);
                if (!l->isDragging()) l->setContentOffset(l->clampedOffset(l->contentOffset()));
            }
        },
        [weakSelf, newUpdateTime](bool) {
            if (auto self = weakSelf.lock()) {
                self->setStatus(StatusPull);
                self->setUpdateTime(newUpdateTime);
            }
        });
}
