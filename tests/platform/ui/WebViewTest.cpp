// The web view's text rendering (the engine is not enabled in this suite).
#include <gtest/gtest.h>

#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/WebView.h"

namespace {

struct PageRecorder : ui::WebViewDelegate {
    int finished = 0, failed = 0;
    void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
    void webViewDidFailLoadWithError(ui::WebView&, const core::Error&) override { ++failed; }
};

TEST(WebViewTextTest, AWordLongerThanTheLineGoesOnOverTheNextLinesInsteadOfBeingCut) {
    auto view = std::make_shared<ui::WebView>(ui::Rect{0, 0, 200, 400});
    auto recorder = std::make_shared<PageRecorder>();
    view->setDelegate(recorder);
    view->layoutSubviews();
    const std::string word(120, 'w');
    view->loadHTMLStringBaseURL("<p><a href=\"http://example.test/x\">" + word + "</a></p>", "");
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return recorder->finished > 0; }, 5));
    view->layoutSubviews();
    ASSERT_FALSE(view->usesEngine());
    // The link's letters reach the following lines: the last of them is still a link.
    bool onLaterLine = false;
    for (double y = 40; y < 200 && !onLaterLine; y += 4) onLaterLine = view->linkAtPoint({20, y}) == 0;
    EXPECT_TRUE(onLaterLine);
}

TEST(WebViewTextTest, APageThatCannotLoadSaysSoWithTheReason) {
    auto view = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 400});
    auto recorder = std::make_shared<PageRecorder>();
    view->setDelegate(recorder);
    view->loadRequest("ftp://example.test/file");
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return recorder->failed > 0; }, 5));
    EXPECT_EQ(view->failureText().rfind("This page could not be loaded.", 0), 0u);
    ASSERT_FALSE(view->page().blocks.empty());
    EXPECT_EQ(view->page().blocks.front().runs.front().text, "This page could not be loaded.");
    ASSERT_GE(view->page().blocks.size(), 2u);
    EXPECT_FALSE(view->page().blocks[1].runs.front().text.empty());
}

}  // namespace
