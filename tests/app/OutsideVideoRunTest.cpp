// The program's composition against its simulator, with the web engine: the member's video
// from an outside service, opened by taps from their videos, plays the service's player page in
// its comments header, and the movie's time advances.
#include <gtest/gtest.h>

#include <string>

#include "app/tour/ProgramDriver.h"
#include "app/tour/TourSteps.h"
#include "platform/core/Strings.h"
#include "platform/ui/WebView.h"
#include "platform/web/Engine.h"
#include "tests/app/ProgramSuite.h"

namespace {

using programtest::waitFor;

class OutsideVideoRun : public programtest::ProgramSuite {
protected:
    static void SetUpTestSuite() {
        web::Engine::enable();
        ProgramSuite::SetUpTestSuite();
    }
    // A script's answer in the page the row shows.
    static std::string evaluate(ui::WebView& view, const std::string& script) {
        std::string answer;
        bool done = false;
        view.enginePage()->runScript(script, [&](std::string a) {
            answer = std::move(a);
            done = true;
        });
        waitFor([&] { return done; }, 10);
        return answer;
    }
};

TEST_F(OutsideVideoRun, ItsCommentsHeaderPlaysTheServicesPlayer) {
    if (!web::Engine::available()) GTEST_SKIP() << "no web engine here: " << web::Engine::unavailableReason();
    signInAndLaunch();
    if (HasFatalFailure()) return;
    tour::ProgramDriver driver([] {}, [](const std::string&, const core::Json&) { return core::Json(); });
    // A first run asks whether to cache music, over everything: the member answers.
    if (driver.waitForView(core::Strings::localized("Yes"), 5)) {
        ASSERT_TRUE(driver.tap(core::Strings::localized("No"))) << driver.lastError();
        driver.wait(0.5);
    }
    const bool opened = tour::openOutsideVideo(driver);
    ASSERT_TRUE(opened) << driver.lastError();
    auto view = tour::outsideVideoWebView();
    ASSERT_TRUE(view && view->usesEngine());
    // The player's page sits in a frame of the row's page; it tells its time to the page that
    // holds it, as outside players do.
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    evaluate(*view, "window.heard = -1; window.addEventListener('message', e => { window.heard = e.data.currentTime; }); 0");
    auto heard = [&] {
        const std::string t = evaluate(*view, "String(window.heard)");
        return t.empty() ? -1.0 : std::stod(t);
    };
    EXPECT_TRUE(waitFor([&] { return heard() > 0.5; }, 20)) << heard();
    // The player is drawn in the row: the engine's frames reach it.
    EXPECT_GT(view->enginePage()->frameCount(), 5u);
    tour::outsideVideoSteps().front().reset(driver);
}

}  // namespace
