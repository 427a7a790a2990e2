#include "platform/ui/ScreenImage.h"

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

gfx::Image screenImage(double scale) {
    gfx::Context context(screenSize(), scale);
    renderScreen(context);
    return context.makeImage();
}

}  // namespace ui
