// The desktop window on a virtual X display: a click sent to the window as the X server
// would deliver it switches tabs, keys typed reach the text field under the caret, and what
// the display shows equals the renderer's picture of the same screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopHost.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/desktop/XvfbServer.h"
#include "tests/tour/PictureCompare.h"

// Last: the X headers define macros (None, Status, Bool) that our own headers use as names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// What a person's hand does, as X events sent to the window.
class XHand {
public:
    XHand(const std::string& display, unsigned long window) : dpy_(XOpenDisplay(display.c_str())), window_(window) {}
    ~XHand() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    bool ok() const { return dpy_ != nullptr; }

    // The pointer really moves there (the server reports the motion as for a mouse), then
    // the button goes down and up.
    void click(int x, int y) {
        XWarpPointer(dpy_, None, window_, 0, 0, 0, 0, x, y);
        XSync(dpy_, False);
        XEvent e{};
        e.type = ButtonPress;
        fill(e.xbutton, x, y);
        e.xbutton.button = Button1;
        send(e, ButtonPressMask);
        e.type = ButtonRelease;
        e.xbutton.state = Button1Mask;
        send(e, ButtonReleaseMask);
    }

    void type(const std::string& text) {
        for (char c : text) {
            XEvent e{};
            e.type = KeyPress;
            fill(e.xkey, 1, 1);
            e.xkey.keycode = XKeysymToKeycode(dpy_, static_cast<KeySym>(c));
            send(e, KeyPressMask);
            e.type = KeyRelease;
            send(e, KeyReleaseMask);
        }
    }

private:
    template <class E>
    void fill(E& e, int x, int y) {
        e.display = dpy_;
        e.window = window_;
        e.root = DefaultRootWindow(dpy_);
        e.x = x;
        e.y = y;
        e.x_root = x;
        e.y_root = y;
        e.same_screen = True;
        e.time = CurrentTime;
    }
    void send(XEvent& e, long mask) {
        e.xany.send_event = True;
        XSendEvent(dpy_, window_, True, mask, &e);
        XFlush(dpy_);
    }
    Display* dpy_;
    unsigned long window_;
};

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        xvfb_ = std::make_unique<testsupport::XvfbServer>();
        ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        core::Device::configure(core::DeviceProfile::phone());
    }
    void TearDown() override {
        host_.reset();
        window_.reset();
        ui::Application::sharedApplication().resetForTesting();
        xvfb_.reset();
    }

    std::unique_ptr<testsupport::XvfbServer> xvfb_;
    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<ui::DesktopHost> host_;
};

TEST_F(DesktopHostTest, ClickSwitchesTabTypingFillsFieldAndWindowShowsTheRenderedScreen) {
    auto first = std::make_shared<ui::ViewController>();
    first->setTabBarItem(std::make_shared<ui::TabBarItem>("One", gfx::Image(), 0));
    auto second = std::make_shared<ui::ViewController>();
    second->setTabBarItem(std::make_shared<ui::TabBarItem>("Two", gfx::Image(), 1));
    auto field = std::make_shared<ui::TextField>(ui::Rect{20, 60, 280, 31});
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    second->view()->setBackgroundColor(gfx::Color::white());
    second->view()->addSubview(field);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({first, second});
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(tabs);
    window_->makeKeyAndVisible();
    window_->layoutIfNeeded();

    std::string error;
    host_ = ui::DesktopHost::open(1, error);
    ASSERT_TRUE(host_) << error;
    XHand hand(xvfb_->display(), host_->nativeWindow());
    ASSERT_TRUE(hand.ok());
    auto& loop = core::RunLoop::main();

    ui::Rect slot = tabs->tabBar()->convertRectToView(tabs->tabBar()->rectForItemAtIndex(1), nullptr);
    hand.click(static_cast<int>(slot.midX()), static_cast<int>(slot.midY()));
    EXPECT_TRUE(loop.runUntil([&] { return tabs->selectedIndex() == 1; }, 10));

    ui::Rect f = field->convertRectToView(field->bounds(), nullptr);
    hand.click(static_cast<int>(f.midX()), static_cast<int>(f.midY()));
    ASSERT_TRUE(loop.runUntil([&] { return field->isFirstResponder(); }, 10));
    hand.type("hello");
    EXPECT_TRUE(loop.runUntil([&] { return field->text() == "hello"; }, 10)) << field->text();

    host_->draw(true);
    gfx::Image shown = host_->windowPixels();
    gfx::Image rendered = ui::screenImage(1);
    auto c = tourtest::comparePictures(shown, rendered, {0, 0});
    EXPECT_TRUE(c.same) << c.reason;
}

}  // namespace
