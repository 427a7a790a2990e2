#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "views/UIButtonHighlight.h"
#include "views/UIHaloLabel.h"
#include "views/UIOutlineLabel.h"

namespace {

// Counts dark and light pixels of a rendered view.
std::pair<int, int> darkAndLight(ui::View& v) {
    gfx::Context ctx(v.bounds().size, 1);
    v.renderInContext(ctx);
    gfx::Image img = ctx.makeImage();
    int dark = 0, light = 0;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x) {
            gfx::Color c = img.pixel(x, y);
            if (c.a < 0.9) continue;
            if (c.r < 0.1 && c.g < 0.1 && c.b < 0.1) ++dark;
            if (c.r > 0.9 && c.g > 0.9 && c.b > 0.9) ++light;
        }
    return {dark, light};
}

}  // namespace

TEST(OutlinedViews, HaloAndOutlineDrawWhiteOverBlackWhateverTheColour) {
    auto halo = std::make_shared<UIHaloLabel>(ui::Rect{0, 0, 120, 30});
    auto outline = std::make_shared<UIOutlineLabel>(ui::Rect{0, 0, 120, 30});
    for (ui::Label* l : {static_cast<ui::Label*>(halo.get()), static_cast<ui::Label*>(outline.get())}) {
        l->setText("Sunset");
        l->setTextColor(gfx::Color::rgb255(255, 0, 0));
        auto [dark, light] = darkAndLight(*l);
        EXPECT_GT(dark, 30);
        EXPECT_GT(light, 30);
    }
    EXPECT_EQ(halo->textColor(), gfx::Color::white());
}

TEST(OutlinedViews, HighlightButtonTintsItsBackgroundOnly) {
    core::RunLoop::main().setManualClock(true);
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto button = std::make_shared<UIButtonHighlight>();
    button->setFrame({0, 0, 100, 40});
    button->setBackgroundColor(gfx::Color::rgb255(0, 0, 255));
    button->setTitleColorForState(gfx::Color::black(), ui::ControlStateNormal);
    button->setTitleColorForState(gfx::Color::white(), ui::ControlStateHighlighted);
    window->addSubview(button);
    int ups = 0;
    button->addTargetActionForControlEvents([&](ui::Control&, ui::ControlEvents) { ++ups; },
                                            ui::ControlEventTouchUpInside);

    window->touchDown(1, {50, 20});
    EXPECT_EQ(button->backgroundColor(), UIButtonHighlight::tintColor());
    EXPECT_EQ(button->currentTitleColor(), gfx::Color::black());  // the base look never shows
    window->touchUp(1, {50, 20});
    EXPECT_EQ(button->backgroundColor(), gfx::Color::clear());  // not the blue it had
    EXPECT_EQ(ups, 1);

    button->setDontHighlightBack(true);
    core::RunLoop::main().advance(1);
    window->touchDown(1, {50, 20});
    EXPECT_EQ(button->backgroundColor(), gfx::Color::clear());
    window->touchUp(1, {50, 20});
    ui::Application::sharedApplication().resetForTesting();
}
