#pragma once
// The screen as a desktop window (SDL2): the device's screen at scale 1 or 2, the mouse as one
// finger (press, drag, lift; the wheel as a short drag), typed text into the first responder,
// Ctrl+V pasting the desktop's clipboard there, Escape answering the sheet or alert in front
// with its cancel button, Ctrl+R and resizing the window as turning the device. The program calls update() after each
// pass of the main run loop, and the window is drawn only then and only when the picture
// changed, so an idle program sleeps in poll(2): the X connection is one of the loop's
// descriptor sources, and a timer runs only while frames are due. Main thread only. Only the program and
// its tests link this; the rest of platform/ui knows nothing of SDL.
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/Types.h"

namespace ui {

class DesktopHost {
public:
    // True when a display server is named in the environment.
    static bool displayAvailable();
    // Opens the window on the main run loop; nullptr with the reason when it cannot.
    static std::unique_ptr<DesktopHost> open(double scale, std::string& error);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Called when the person closes the window.
    void setCloseHandler(std::function<void()> handler);
    double scale() const;
    // After each pass of the main run loop: draws what changed, at most one frame per display
    // refresh (a call inside that time leaves a timer that wakes the loop for the rest), and
    // handles the events the drawing let the display server queue.
    void update();
    // The interface turned (not through the window): the window takes the turned size.
    void screenTurned();
    // Draws the screen now when it differs from what the window shows (or unconditionally).
    void draw(bool force = false);
    // How many times the window's pixels were replaced (tests, the idle check).
    long framesShown() const;
    // The pixels the window shows, read back from the display server.
    gfx::Image windowPixels() const;
    // The window's id on the display server (0 when not X11), for tests that send it events.
    unsigned long nativeWindow() const;

    struct Impl;

private:
    explicit DesktopHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
