// The page's text laid out in lines: a word wider than the view, such as a long address, goes
// on over the next lines instead of being cut at the edge.
#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/ui/WebView.h"

namespace {

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override { core::RunLoop::main().setManualClock(true); }
    void TearDown() override {
        view.reset();
        core::RunLoop::main().advance(0.1);
        core::RunLoop::main().setManualClock(false);
    }
    void show(const std::string& html) {
        view->loadHTMLStringBaseURL(html, "");
        for (int i = 0; i < 10; ++i) core::RunLoop::main().advance(0.01);
    }
    // How far down the page a finger moved down it at x keeps meeting the link.
    double linkDepthAt(double x) const {
        double first = -1, last = -1;
        for (double y = 0; y < view->contentSize().height; y += 1) {
            if (view->linkAtPoint({x, y}) < 0) continue;
            if (first < 0) first = y;
            last = y;
        }
        return first < 0 ? 0 : last - first;
    }
    std::shared_ptr<ui::WebView> view = std::make_shared<ui::WebView>(ui::Rect{0, 0, 140, 400});
};

TEST_F(WebViewTest, AWordWiderThanTheLineGoesOnOverTheNextLinesAsTheSameLink) {
    show("<p><a href=\"http://site.example/x\">http://site.example/an-address-far-too-long-for-one-line-of-this-view</a></p>");
    ASSERT_EQ(view->page().links.size(), 1u);
    // The address takes three lines or more, each starting at the margin as the link: deeper
    // than two lines of text (one line of it, cut at the edge, is about 26 points deep).
    EXPECT_GT(linkDepthAt(ui::WebView::kMargin + 2), 40);
}

}  // namespace
