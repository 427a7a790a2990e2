#include "shell/BufferedNavigationController.h"

#include <utility>

namespace {
// The custom view of the controller's left bar button item, if any.
std::shared_ptr<ui::View> customBackView(const ui::ViewController& controller) {
    const auto& item = controller.navigationItem()->leftBarButtonItem();
    return item ? item->customView() : nullptr;
}
}  // namespace

BufferedNavigationController::BufferedNavigationController()
    : ui::NavigationController(std::make_shared<CustomBackgroundNavigationBar>()) {}

BufferedNavigationController::~BufferedNavigationController() = default;

std::shared_ptr<BufferedNavigationController> BufferedNavigationController::initWithRootViewController(
    const ui::ViewControllerPtr& root) {
    auto c = create();
    if (root) c->ui::NavigationController::setViewControllersAnimated({root}, false);
    return c;
}

std::weak_ptr<BufferedNavigationController> BufferedNavigationController::weakSelf() {
    return std::static_pointer_cast<BufferedNavigationController>(self());
}

std::shared_ptr<CustomBackgroundNavigationBar> BufferedNavigationController::customNavigationBar() const {
    return std::static_pointer_cast<CustomBackgroundNavigationBar>(navigationBar());
}

bool BufferedNavigationController::pushViewControllerAnimated(const ui::ViewControllerPtr& controller, bool animated) {
    if (presentedViewController() || transitioning_) return false;
    showByPush_ = true;
    return ui::NavigationController::pushViewControllerAnimated(controller, animated);
}

ui::ViewControllerPtr BufferedNavigationController::runPop(bool animated) {
    showByPush_ = false;
    if (auto top = topViewController())
        if (auto back = customBackView(*top)) {
            const double middle = navigationBar()->bounds().width() * 0.5 - back->frame().width();
            ui::View::animateWithDurationAnimations(kBackButtonSlideDuration, [&] {
                ui::Rect f = back->frame();
                back->setFrame({middle, f.y(), f.width(), f.height()});
            });
        }
    return ui::NavigationController::popViewControllerAnimated(animated);
}

ui::ViewControllerPtr BufferedNavigationController::popViewControllerAnimated(bool animated) {
    if (!transitioning_) return runPop(animated);
    auto weak = weakSelf();
    pushCodeBlock([weak, animated] {
        if (auto s = weak.lock()) s->runPop(animated);
    });
    return nullptr;
}

std::vector<ui::ViewControllerPtr> BufferedNavigationController::popToRootViewControllerAnimated(bool animated) {
    if (!transitioning_) {
        showByPush_ = false;
        return ui::NavigationController::popToRootViewControllerAnimated(animated);
    }
    auto weak = weakSelf();
    pushCodeBlock([weak, animated] {
        if (auto s = weak.lock()) {
            s->showByPush_ = false;
            s->ui::NavigationController::popToRootViewControllerAnimated(animated);
        }
    });
    return {};
}

void BufferedNavigationController::setViewControllersAnimated(std::vector<ui::ViewControllerPtr> controllers,
                                                               bool animated) {
    if (!transitioning_) return ui::NavigationController::setViewControllersAnimated(std::move(controllers), animated);
    auto weak = weakSelf();
    pushCodeBlock([weak, controllers = std::move(controllers), animated] {
        if (auto s = weak.lock()) s->ui::NavigationController::setViewControllersAnimated(controllers, animated);
    });
}

void BufferedNavigationController::pushCodeBlock(std::function<void()> block) {
    if (!block) return;
    stack_.push_back(std::move(block));
    if (!transitioning_) runNextBlock();
}

void BufferedNavigationController::runNextBlock() {
    if (stack_.empty()) return;
    auto block = std::move(stack_.front());
    stack_.pop_front();
    block();
}

void BufferedNavigationController::navigationControllerWillShowViewControllerAnimated(ui::NavigationController&,
                                                                                      ui::ViewController& shown,
                                                                                      bool animated) {
    if (!animated) return;
    if (showByPush_)
        if (auto back = customBackView(shown)) {
            ui::Rect f = back->frame();
            const double middle = navigationBar()->bounds().width() * 0.5 - f.width();
            back->setFrame({middle, 7, f.width(), f.height()});
            ui::View::animateWithDurationAnimations(kBackButtonSlideDuration,
                                                    [&] { back->setFrame({4, 7, f.width(), f.height()}); });
        }
    transitioning_ = true;
}

void BufferedNavigationController::navigationControllerDidShowViewControllerAnimated(ui::NavigationController&,
                                                                                     ui::ViewController&, bool) {
    transitioning_ = false;
    runNextBlock();
}
