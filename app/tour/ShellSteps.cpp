// The shell's steps: the question about caching audio that a first start asks, the phone
// root behind it, the in-app banner of an incoming message, and a message's attachments.
#include <memory>

#include "app/AttachmentsOnStart.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourSteps.h"
#include "news/NewsViewController.h"
#include "platform/core/Strings.h"
#include "views/NotificationView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace tour {

namespace {

// The demo member and a friend who writes to them, as the demo world has them.
constexpr int kDemoMember = 1;
constexpr int kFriend = 3;
constexpr const char* kBannerText = "Are you coming to the lake on Saturday?";

// The attachments step's own window, over the root while its picture is taken, and the window
// that was key before it.
std::shared_ptr<ui::Window>& attachmentsWindow() {
    static auto* w = new std::shared_ptr<ui::Window>;
    return *w;
}
std::weak_ptr<ui::Window>& keyBefore() {
    static auto* w = new std::weak_ptr<ui::Window>;
    return *w;
}

bool showAttachments(Driver& d) {
    app::loadAttachmentsOnStart();
    if (!d.waitForLog("attachments: message", 10)) return false;
    auto block = app::attachmentsBlock();
    if (!block) return false;
    auto window = std::make_shared<ui::Window>();
    window->setWindowLevel(ui::kWindowLevelNormal + 1);
    window->setBackgroundColor(gfx::Color::white());
    ui::Rect screen = ui::Screen::mainScreen().boundsForInterfaceOrientation();
    ui::Rect f = block->frame();
    block->setFrame({(screen.size.width - f.size.width) / 2, 40, f.size.width, f.size.height});
    window->addSubview(block);
    keyBefore() = ui::Application::sharedApplication().keyWindow();
    window->makeKeyAndVisible();
    attachmentsWindow() = window;
    return true;
}

bool hideAttachments(Driver&) {
    if (auto& w = attachmentsWindow()) {
        w->setHidden(true);
        w.reset();
    }
    if (auto key = keyBefore().lock()) key->makeKeyWindow();
    return true;
}

}  // namespace

std::vector<Step> shellSteps() {
    const std::string yes = core::Strings::localized("Yes");
    const std::string no = core::Strings::localized("No");
    return {
        {"cache-question",
         [yes](Driver& d) {
             if (!d.waitForView(yes, 15)) return false;
             // The question stands over the news, which arrive on their own time.
             auto feed = [] {
                 auto news = std::dynamic_pointer_cast<NewsViewController>(mainScreen(ShellNeighbours::Tab::News));
                 return news && !news->loading && !news->newsfeeds.empty();
             };
             return d.waitUntil("the news under the question", feed, 15);
         }},
        {"root",
         [no](Driver& d) {
             if (!d.tap(no)) return false;
             d.wait(0.5);  // the alert goes away
             return true;
         }},
        {"banner",
         [](Driver& d) {
             return d.simulate("message", {{"from", kFriend}, {"to", kDemoMember}, {"body", kBannerText}}) &&
                    d.waitForView(kBannerText, 10);
         },
         true, true,
         // The banner hides on its own timer; later pictures must not depend on how far it got.
         [](Driver& d) {
             d.wait(NotificationView::kShowDuration + NotificationView::kFadeDuration + 0.2);
             return true;
         }},
        {"attachments", showAttachments, true, true, hideAttachments},
    };
}

}  // namespace tour
