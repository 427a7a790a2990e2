#pragma once
// One page of the web engine: loads, navigation decisions, history, title, input, and the
// latest frame as an image. Main thread only; callbacks arrive on the main thread while the
// main run loop runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/Image.h"

namespace web {

enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class PageClient {
public:
    virtual ~PageClient() = default;
    // Asked before every navigation (the first request, each redirect, each followed link or
    // form); false stops it before anything is fetched. byGesture: a member's tap or key caused
    // it (a script's click() is none, unless it runs while a gesture is handled).
    virtual bool pageShouldNavigate(const std::string& url, NavigationType type, bool byGesture = false) = 0;
    virtual void pageDidStart() = 0;
    virtual void pageDidFinish() = 0;
    // domain, code and message of the failure (a stop is code -999 of core::kUrlErrorDomain).
    virtual void pageDidFail(const std::string& domain, int code, const std::string& message) = 0;
    // A new frame or a new title is ready.
    virtual void pageDidChange() = 0;
    // The engine's process behind the page ended on its own: nothing more will be drawn.
    virtual void pageDidStop() {}
};

class EnginePage {
public:
    // Empty when the engine is not available. The client must outlive the page.
    static std::unique_ptr<EnginePage> create(PageClient& client, int width, int height, double scale);
    virtual ~EnginePage() = default;

    virtual void load(const std::string& url) = 0;
    virtual void loadHtml(const std::string& html, const std::string& baseUrl) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual bool isLoading() const = 0;
    virtual std::string title() const = 0;
    virtual std::string url() const = 0;

    // Size in points and the pixels per point.
    virtual void resize(int width, int height, double scale) = 0;
    // The last frame drawn (points sized as the page), or an empty image before the first.
    virtual const gfx::Image& frame() const = 0;
    virtual std::uint64_t frameCount() const = 0;

    // Input, in the page's points.
    virtual void click(double x, double y) = 0;
    // A finger's drag: each move by (dx, dy) moves the page as far; a move of (0, 0) ends it,
    // and the page stays where the drag left it.
    virtual void scroll(double x, double y, double dx, double dy) = 0;
    virtual void typeText(const std::string& utf8) = 0;
    // Keys by name: "BackSpace", "Return", "Tab".
    virtual void pressKey(const std::string& name) = 0;

    // Runs a script in the page; the answer is its value as text, or empty on error.
    virtual void runScript(const std::string& script, std::function<void(std::string)> done) = 0;
};

}  // namespace web
