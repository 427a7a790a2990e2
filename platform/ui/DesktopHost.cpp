#include "platform/ui/DesktopHost.h"

#include <cairo.h>
#include <poll.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/ButtonSheet.h"
#include "platform/ui/DesktopClipboard.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/TypeText.h"
#include "platform/ui/WheelPaging.h"
#include "platform/ui/Window.h"

// Last: the X headers define macros (None, Status, Bool) that our own headers use as names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ui {

namespace {

constexpr double kFrameInterval = 1.0 / 60;
// A burst of wheel steps is one drag of this many points per step, lifted once the wheel has
// been still for a moment, so a scroll view pans (and does not take each step as a swipe).
constexpr double kWheelStep = 24;
constexpr double kWheelRest = 0.12;
constexpr int kMouseFinger = 1;
constexpr int kWheelFinger = 2;

// The arrow keys go to the screen that answers them (a pager turns its page).
bool pressArrowKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_LEFT: return keyCommands::press(keyCommands::Key::Left);
    case SDLK_RIGHT: return keyCommands::press(keyCommands::Key::Right);
    case SDLK_UP: return keyCommands::press(keyCommands::Key::Up);
    case SDLK_DOWN: return keyCommands::press(keyCommands::Key::Down);
    default: return false;
    }
}

}  // namespace

struct DesktopHost::Impl {
    double scale = 1;
    SDL_Window* window = nullptr;
    Display* x11 = nullptr;
    ::Window x11Window = 0;
    core::RunLoop::SourceId source = 0;
    core::RunLoop::TimerId pollTimer = 0;  // without an X connection to watch
    core::RunLoop::TimerId frameTimer = 0;
    double lastFrame = -1;
    long frames = 0;
    std::vector<unsigned char> shown;  // the pixels of the last frame, to skip equal ones
    bool forceNext = true;
    std::uint64_t signature = 0;  // of the screen the window shows
    std::function<void()> onClose;

    bool wheeling = false;
    Point wheelAt;
    core::RunLoop::TimerId wheelTimer = 0;

    ~Impl() {
        auto& loop = core::RunLoop::main();
        if (source) loop.removeFdSource(source);
        for (auto t : {pollTimer, frameTimer, wheelTimer})
            if (t) loop.cancelTimer(t);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Point toPoints(int x, int y) const { return {x / scale, y / scale}; }

    void wheel(double dx, double dy) {
        auto& loop = core::RunLoop::main();
        if (!wheeling) {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            wheelAt = toPoints(mx, my);
            if (turnPageByWheel(wheelAt, {dx, dy})) return;
            if (!screenTouches::down(kWheelFinger, wheelAt)) return;
            wheeling = true;
        }
        wheelAt = {wheelAt.x + dx * kWheelStep, wheelAt.y + dy * kWheelStep};
        screenTouches::move(kWheelFinger, wheelAt);
        if (wheelTimer) loop.cancelTimer(wheelTimer);
        wheelTimer = loop.addTimer(kWheelRest, 0, [this] {
            wheelTimer = 0;
            wheeling = false;
            screenTouches::up(kWheelFinger, wheelAt);
        });
    }

    // The clipboard's text goes in as one insertion, so a line break in it is text and not the
    // return key (which would send a message).
    static void paste() {
        if (!Keyboard::focusedInput()) return;
        auto text = Pasteboard::generalPasteboard().string();
        if (!text || text->empty()) return;
        std::erase(*text, '\r');
        Keyboard::shared().insertText(*text);
    }

    void rotate(core::Orientation o) {
        if (core::Device::orientation() == o) return;
        Application::sharedApplication().rotateToOrientation(o);
        fitWindow();
    }

    // The window takes the size of the screen in the interface's orientation.
    void fitWindow() {
        gfx::Size s = screenSize();
        int w = static_cast<int>(std::lround(s.width * scale)), h = static_cast<int>(std::lround(s.height * scale));
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window, &cw, &ch);
        if (cw != w || ch != h) SDL_SetWindowSize(window, w, h);
        forceNext = true;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            if (onClose) onClose();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) screenTouches::down(kMouseFinger, toPoints(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK) screenTouches::move(kMouseFinger, toPoints(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) screenTouches::up(kMouseFinger, toPoints(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            double sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // Wheel up shows what is above: the content moves down, as under a finger.
            wheel(-sign * e.wheel.x, sign * e.wheel.y);
            break;
        }
        case SDL_TEXTINPUT:
            typeIntoFirstResponder(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (pressArrowKey(e.key.keysym.sym)) break;
            if (e.key.keysym.sym == SDLK_BACKSPACE) typeIntoFirstResponder("\b");
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) typeIntoFirstResponder("\n");
            else if (e.key.keysym.sym == SDLK_ESCAPE)
                ButtonSheet::cancelFrontMost();
            else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL))
                paste();
            else if (e.key.keysym.sym == SDLK_r && (e.key.keysym.mod & KMOD_CTRL))
                rotate(core::isLandscape(core::Device::orientation()) ? core::Orientation::Portrait
                                                                       : core::Orientation::LandscapeLeft);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // A window made wider than tall turns the device; any other size snaps back.
                bool wide = e.window.data1 > e.window.data2;
                rotate(wide ? core::Orientation::LandscapeLeft : core::Orientation::Portrait);
                fitWindow();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                forceNext = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // The window in front is the application in front: screens that poll or draw
                // continuously resume, as when a phone comes back to the program.
                ApplicationState::becomeActive();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ApplicationState::resignActive();
            }
            break;
        default:
            break;
        }
    }

    // Everything SDL has queued; true when there was something.
    bool drainEvents() {
        bool any = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handle(e);
            any = true;
        }
        return any;
    }

    // After every pass of the main loop: the screen may have changed. Frames are at
    // most one per display refresh; a later pass inside that time leaves a timer for the rest.
    void afterPass() {
        auto& loop = core::RunLoop::main();
        const double now = loop.now();
        if (lastFrame >= 0 && now - lastFrame < kFrameInterval) {
            if (!frameTimer) frameTimer = loop.addTimer(kFrameInterval - (now - lastFrame), 0, [this] { frameTimer = 0; });
            return;
        }
        for (int round = 0; round < 4; ++round) {
            present(false);
            // Drawing talks to the display server, which may have queued events in the
            // meantime without leaving the connection readable.
            SDL_PumpEvents();
            if (!drainEvents()) break;
        }
    }

    void present(bool force) {
        // Nothing that decides the pixels changed: the window still shows them.
        const std::uint64_t before = screenSignature();
        if (!force && !forceNext && before == signature) return;
        lastFrame = core::RunLoop::main().now();
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        gfx::Image image = screenImage(scale);
        signature = screenSignature();  // drawing took the views' requests to be drawn
        cairo_surface_t* cs = image.surface();
        cairo_surface_flush(cs);
        const int w = std::min(surface->w, cairo_image_surface_get_width(cs));
        const int h = std::min(surface->h, cairo_image_surface_get_height(cs));
        const int stride = cairo_image_surface_get_stride(cs);
        const unsigned char* data = cairo_image_surface_get_data(cs);
        const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(h);
        if (!force && !forceNext && shown.size() == bytes && std::memcmp(shown.data(), data, bytes) == 0) return;
        shown.assign(data, data + bytes);
        forceNext = false;
        // The screen is opaque (drawn over black), so premultiplied pixels are plain ones.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(data), w, h, 32, stride,
                                                                 SDL_PIXELFORMAT_ARGB8888);
        if (!source) return;
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(source, nullptr, surface, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(window);
        ++frames;
    }
};

DesktopHost::DesktopHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    // Copy and paste reach other programs while the window is open.
    Pasteboard::generalPasteboard().setBackend(std::make_shared<DesktopClipboard>());
}
DesktopHost::~DesktopHost() { Pasteboard::generalPasteboard().setBackend(nullptr); }

bool DesktopHost::displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<DesktopHost> DesktopHost::open(double scale, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // The window's pixels are ours, drawn on the main thread: a plain X image, no GL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click that brings the window to the front is also a tap: without this SDL drops the
    // first click after the window lost focus, and the member's tap does nothing.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    auto impl = std::make_unique<Impl>();
    impl->scale = scale;
    gfx::Size s = screenSize();
    impl->window = SDL_CreateWindow("Tamor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    static_cast<int>(std::lround(s.width * scale)),
                                    static_cast<int>(std::lround(s.height * scale)), SDL_WINDOW_RESIZABLE);
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    auto& loop = core::RunLoop::main();
    Impl* d = impl.get();
    d->drainEvents();
    d->present(true);  // the first surface may make SDL replace the window: ask for it after
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(impl->window, &info) && info.subsystem == SDL_SYSWM_X11) {
        impl->x11 = info.info.x11.display;
        impl->x11Window = info.info.x11.window;
        impl->source = loop.addFdSource(ConnectionNumber(impl->x11), POLLIN, [d](short) {
            SDL_PumpEvents();
            d->drainEvents();
        });
    } else {
        // No connection to watch: look for events at the frame rate.
        impl->pollTimer = loop.addTimer(kFrameInterval, kFrameInterval, [d] { d->drainEvents(); });
    }
    core::logInfo("window: " + std::to_string(static_cast<int>(s.width)) + " x " +
                  std::to_string(static_cast<int>(s.height)) + " points at scale " +
                  std::to_string(static_cast<int>(scale)));
    return std::unique_ptr<DesktopHost>(new DesktopHost(std::move(impl)));
}

void DesktopHost::setCloseHandler(std::function<void()> handler) { impl_->onClose = std::move(handler); }
double DesktopHost::scale() const { return impl_->scale; }
void DesktopHost::draw(bool force) { impl_->present(force); }
void DesktopHost::update() { impl_->afterPass(); }
void DesktopHost::screenTurned() {
    impl_->fitWindow();
    impl_->present(true);
}
long DesktopHost::framesShown() const { return impl_->frames; }
unsigned long DesktopHost::nativeWindow() const { return impl_->x11Window; }

gfx::Image DesktopHost::windowPixels() const {
    Impl& d = *impl_;
    if (!d.x11) return {};
    int w = 0, h = 0;
    SDL_GetWindowSize(d.window, &w, &h);
    XSync(d.x11, False);
    XImage* xi = XGetImage(d.x11, d.x11Window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!xi) return {};
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(cs);
    const int stride = cairo_image_surface_get_stride(cs);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) row[x] = 0xff000000u | (static_cast<std::uint32_t>(XGetPixel(xi, x, y)) & 0xffffffu);
    }
    XDestroyImage(xi);
    cairo_surface_mark_dirty(cs);
    gfx::Image image = gfx::Image::fromSurface(cs, d.scale);
    cairo_surface_destroy(cs);
    return image;
}

}  // namespace ui
