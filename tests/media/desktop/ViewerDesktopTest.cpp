// The photo viewer in the desktop window: the arrow keys and the mouse wheel, sent to the window
// as the X server delivers them, turn one photo at a time and stop at either end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "SDK/model/TamorPhoto.h"
#include "media/ImageViewer.h"
#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopHost.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/desktop/XvfbServer.h"

// Last: the X headers define macros (None, Status, Bool) that our own headers use as names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Keys and wheel notches as X events sent to the window, the pointer over it.
class XKeysAndWheel {
public:
    XKeysAndWheel(const std::string& display, unsigned long window) : dpy_(XOpenDisplay(display.c_str())), window_(window) {}
    ~XKeysAndWheel() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    bool ok() const { return dpy_ != nullptr; }

    void key(KeySym sym) {
        XEvent e{};
        e.type = KeyPress;
        fill(e.xkey);
        e.xkey.keycode = XKeysymToKeycode(dpy_, sym);
        send(e, KeyPressMask);
        e.type = KeyRelease;
        send(e, KeyReleaseMask);
    }
    // Button 4 is the wheel turned up, 5 down.
    void notch(unsigned button) {
        XWarpPointer(dpy_, None, window_, 0, 0, 0, 0, x_, y_);
        XSync(dpy_, False);
        XEvent e{};
        e.type = ButtonPress;
        fill(e.xbutton);
        e.xbutton.button = button;
        send(e, ButtonPressMask);
        e.type = ButtonRelease;
        send(e, ButtonReleaseMask);
    }

private:
    template <class E>
    void fill(E& e) {
        e.display = dpy_;
        e.window = window_;
        e.root = DefaultRootWindow(dpy_);
        e.x = e.x_root = x_;
        e.y = e.y_root = y_;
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
    int x_ = 160, y_ = 240;
};

class ViewerDesktop : public ::testing::Test {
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
        if (window_) window_->setRootViewController(nullptr);
        window_.reset();
        ui::Application::sharedApplication().resetForTesting();
        xvfb_.reset();
    }
    // Lets the window's events in and the viewer's page animation end.
    static void settle(double seconds) { core::RunLoop::main().runUntil([] { return false; }, seconds); }

    std::unique_ptr<testsupport::XvfbServer> xvfb_;
    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<ui::DesktopHost> host_;
};

TEST_F(ViewerDesktop, ArrowKeysAndTheWheelTurnOnePhotoAtATime) {
    // Photos made here (no owner): the viewer asks the service for nothing.
    std::vector<std::shared_ptr<TamorPhoto>> photos;
    for (int i = 0; i < 4; ++i) {
        auto photo = std::make_shared<TamorPhoto>();
        photo->pid = 700 + i;
        photos.push_back(photo);
    }
    auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(photos, 0, 0, TamorValue(),
                                                                                          TamorValue());
    auto navigation = ui::NavigationController::initWithRootViewController(std::make_shared<ui::ViewController>());
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(navigation);
    window_->makeKeyAndVisible();
    navigation->pushViewControllerAnimated(viewer, false);
    window_->layoutIfNeeded();

    std::string error;
    host_ = ui::DesktopHost::open(1, error);
    ASSERT_TRUE(host_) << error;
    XKeysAndWheel hand(xvfb_->display(), host_->nativeWindow());
    ASSERT_TRUE(hand.ok());
    auto& loop = core::RunLoop::main();
    auto turnedTo = [&](int index) {
        return loop.runUntil([&] { return viewer->currentIndex == index; }, 10);
    };

    hand.key(XK_Right);
    EXPECT_TRUE(turnedTo(1));
    hand.key(XK_Right);
    EXPECT_TRUE(turnedTo(2));
    hand.key(XK_Left);
    EXPECT_TRUE(turnedTo(1));
    // A burst of notches turns one photo, not one per notch.
    hand.notch(5);
    hand.notch(5);
    hand.notch(5);
    EXPECT_TRUE(turnedTo(2));
    settle(0.6);
    EXPECT_EQ(viewer->currentIndex, 2);
    hand.notch(4);
    EXPECT_TRUE(turnedTo(1));
    settle(0.6);
    // At the first photo the left arrow and the wheel up go nowhere; the viewer stays.
    hand.key(XK_Left);
    EXPECT_TRUE(turnedTo(0));
    hand.key(XK_Left);
    hand.notch(4);
    settle(0.6);
    EXPECT_EQ(viewer->currentIndex, 0);
    EXPECT_EQ(viewer->PageScroll->contentOffset().x, 0);
    EXPECT_EQ(navigation->topViewController(), viewer);
}

}  // namespace
