// The desktop window on a virtual X display: a click sent to the window as the X server
// would deliver it switches tabs, keys typed reach the text field under the caret, and what
// the display shows equals the renderer's picture of the same screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopHost.h"
#include "platform/ui/Pasteboard.h"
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

    // A key with the keys held (their X state bits), pressed and released as a keyboard does:
    // the held keys go down first and up last.
    void key(KeySym sym, unsigned held = 0) {
        std::vector<KeySym> modifiers;
        if (held & ControlMask) modifiers.push_back(XK_Control_L);
        unsigned state = 0;
        for (KeySym m : modifiers) {
            press(m, state, KeyPress);
            state |= ControlMask;
        }
        press(sym, state, KeyPress);
        press(sym, state, KeyRelease);
        for (KeySym m : modifiers) press(m, state, KeyRelease);
    }

private:
    void press(KeySym sym, unsigned state, int type) {
        XEvent e{};
        e.type = type;
        fill(e.xkey, 1, 1);
        e.xkey.keycode = XKeysymToKeycode(dpy_, sym);
        e.xkey.state = state;
        send(e, type == KeyPress ? KeyPressMask : KeyReleaseMask);
    }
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

struct SheetAnswers : ui::ActionSheetDelegate, ui::AlertViewDelegate {
    std::vector<int> clicked;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int i) override { clicked.push_back(i); }
    void alertViewClickedButtonAtIndex(ui::AlertView&, int i) override { clicked.push_back(i); }
};

// A sheet over the screen takes the mouse as a finger: a click on a button answers with it, a
// click on the dim and the Escape key with Cancel; Escape answers an alert with its cancel
// button; and the window beneath takes clicks again afterwards.
TEST_F(DesktopHostTest, SheetsAndAlertsAnswerClicksAndEscape) {
    auto root = std::make_shared<ui::ViewController>();
    root->view()->setBackgroundColor(gfx::Color::white());
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(root);
    window_->makeKeyAndVisible();
    std::string error;
    host_ = ui::DesktopHost::open(1, error);
    ASSERT_TRUE(host_) << error;
    XHand hand(xvfb_->display(), host_->nativeWindow());
    ASSERT_TRUE(hand.ok());
    auto& loop = core::RunLoop::main();
    auto answers = std::make_shared<SheetAnswers>();
    auto click = [&](ui::Point p) { hand.click(static_cast<int>(p.x), static_cast<int>(p.y)); };
    auto sheetButton = [](const ui::ActionSheetPtr& sheet, int i) {
        ui::Rect r = sheet->convertRectToView(sheet->buttonRectAtIndex(i), nullptr);
        return ui::Point{r.midX(), r.midY()};
    };
    auto showSheet = [&] {
        auto sheet = std::make_shared<ui::ActionSheet>("", answers, "Cancel", "", std::vector<std::string>{"Save", "Copy"});
        sheet->showInView(root->view());
        loop.runUntil([] { return false; }, ui::ButtonSheet::kDismissDuration + 0.1);
        return sheet;
    };

    auto sheet = showSheet();
    click(sheetButton(sheet, 1));
    EXPECT_TRUE(loop.runUntil([&] { return answers->clicked == std::vector<int>{1}; }, 10));
    sheet = showSheet();
    click(sheetButton(sheet, 2));
    EXPECT_TRUE(loop.runUntil([&] { return answers->clicked.size() == 2 && answers->clicked.back() == 2; }, 10));
    sheet = showSheet();
    click({sheet->frame().midX(), sheet->frame().minY() - 40});
    EXPECT_TRUE(loop.runUntil([&] { return answers->clicked.size() == 3 && answers->clicked.back() == 2; }, 10));
    sheet = showSheet();
    hand.key(XK_Escape);
    EXPECT_TRUE(loop.runUntil([&] { return answers->clicked.size() == 4 && answers->clicked.back() == 2; }, 10));

    auto alert = std::make_shared<ui::AlertView>("Log out?", "", answers, "No", std::vector<std::string>{"Yes"});
    alert->show();
    hand.key(XK_Escape);
    EXPECT_TRUE(loop.runUntil([&] { return answers->clicked.size() == 5 && answers->clicked.back() == 0; }, 10));
    EXPECT_TRUE(loop.runUntil([&] { return ui::Application::sharedApplication().keyWindow() == window_; }, 10));
}

// Ctrl+V puts the desktop clipboard's text into the field being edited.
TEST_F(DesktopHostTest, CtrlVPastesTheClipboardIntoTheFocusedField) {
    auto root = std::make_shared<ui::ViewController>();
    auto field = std::make_shared<ui::TextField>(ui::Rect{20, 60, 280, 31});
    root->view()->addSubview(field);
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(root);
    window_->makeKeyAndVisible();
    std::string error;
    host_ = ui::DesktopHost::open(1, error);
    ASSERT_TRUE(host_) << error;
    XHand hand(xvfb_->display(), host_->nativeWindow());
    ASSERT_TRUE(hand.ok());
    auto& loop = core::RunLoop::main();

    // Through the window's own clipboard, which is the desktop's while the window is open.
    ui::Pasteboard::generalPasteboard().setString("from elsewhere");
    hand.key(XK_v, ControlMask);  // no field is being edited: nothing happens
    loop.runUntil([] { return false; }, 0.3);
    ui::Rect f = field->convertRectToView(field->bounds(), nullptr);
    hand.click(static_cast<int>(f.midX()), static_cast<int>(f.midY()));
    ASSERT_TRUE(loop.runUntil([&] { return field->isFirstResponder(); }, 10));
    hand.type("a");
    hand.key(XK_v, ControlMask);
    EXPECT_TRUE(loop.runUntil([&] { return field->text() == "afrom elsewhere"; }, 10)) << field->text();
    hand.key(XK_v);  // without Ctrl, the key types its letter
    EXPECT_TRUE(loop.runUntil([&] { return field->text() == "afrom elsewherev"; }, 10)) << field->text();
}

}  // namespace
