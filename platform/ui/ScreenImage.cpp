#include "platform/ui/ScreenImage.h"

#include <cairo.h>

#include <cstring>

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

gfx::Size screenSize() { return Screen::mainScreen().boundsForInterfaceOrientation().size; }

void renderScreen(gfx::Context& context) {
    const gfx::Size size = screenSize();
    context.setFillColor(gfx::Color::black());
    context.fillRect({0, 0, size.width, size.height});
    for (auto& w : Application::sharedApplication().windows()) {
        w->layoutIfNeeded();
        context.saveState();
        context.concat(w->toSuperview());
        context.translate(w->bounds().x(), w->bounds().y());  // renderInContext takes it off again
        w->renderInContext(context);
        context.restoreState();
    }
}

namespace {

struct Digest {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the words fed in
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    void add(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(const gfx::Rect& r) {
        add(r.origin.x);
        add(r.origin.y);
        add(r.size.width);
        add(r.size.height);
    }
};

void digestTree(const View& v, Digest& d) {
    d.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&v)));
    d.add(static_cast<std::uint64_t>(v.isHidden()));
    d.add(v.alpha());
    if (v.isHidden() || v.alpha() <= 0) return;
    d.add(v.bounds());
    d.add(v.center().x);
    d.add(v.center().y);
    const auto& t = v.transform();
    for (double x : {t.a, t.b, t.c, t.d, t.tx, t.ty}) d.add(x);
    d.add(static_cast<std::uint64_t>(v.needsDisplay()) | static_cast<std::uint64_t>(v.needsLayout()) << 1 |
          static_cast<std::uint64_t>(v.clipsToBounds()) << 2);
    d.add(v.cornerRadius());
    if (const auto& c = v.backgroundColor()) {
        d.add(c->r);
        d.add(c->g);
        d.add(c->b);
        d.add(c->a);
    }
    d.add(static_cast<std::uint64_t>(v.subviews().size()));
    for (const auto& s : v.subviews()) digestTree(*s, d);
}

}  // namespace

std::uint64_t screenSignature() {
    Digest d;
    d.add(screenSize().width);
    d.add(screenSize().height);
    for (auto& w : Application::sharedApplication().windows()) {
        w->layoutIfNeeded();
        digestTree(*w, d);
    }
    return d.h;
}

gfx::Image screenImage(double scale) {
    gfx::Context context(screenSize(), scale);
    renderScreen(context);
    // The picture takes the context's own bitmap rather than a copy: nothing draws into it
    // after this.
    return gfx::Image::fromSurface(cairo_get_target(context.cairo()), scale);
}

}  // namespace ui
