#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Window.h"
#include "tests/views/OverlayTestSupport.h"
#include "views/CaptchaView.h"

namespace {

struct RecordingDelegate : CaptchaViewDelegate {
    std::vector<std::string> answers;
    void captchaDoneWithText(const std::string& text) override { answers.push_back(text); }
};

// Picture loads that the test answers by hand.
struct PictureLoads {
    struct Load {
        std::string url;
        CaptchaView::PictureDone done;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Load>> loads;

    CaptchaView::PictureLoad function() {
        return [this](const std::string& url, CaptchaView::PictureDone done) {
            auto load = std::make_shared<Load>(Load{url, std::move(done)});
            loads.push_back(load);
            return std::function<void()>([load] { load->cancelled = true; });
        };
    }
};

class CaptchaViewTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        makePanel();
    }
    void makePanel() {
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        other = std::make_shared<ui::View>(ui::Rect{0, 0, 50, 50});
        panel = CaptchaView::create(pictures.function());
        window->addSubview(panel);
        window->addSubview(other);
        panel->setDelegate(&delegate);
    }
    void pressDone() { panel->DoneButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside); }

    PictureLoads pictures;
    RecordingDelegate delegate;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> other;
    std::shared_ptr<CaptchaView> panel;
};

TEST_F(CaptchaViewTest, ShowBringsAnEmptyFieldWithTheKeyboardToTheFront) {
    EXPECT_EQ(panel->frame(), window->bounds());
    panel->CaptchaText->setText("old answer");
    panel->showWithImageURL("http://127.0.0.1/captcha/1.png");

    EXPECT_EQ(window->subviews().back(), panel);
    EXPECT_EQ(panel->alpha(), 1);
    EXPECT_TRUE(panel->CaptchaText->text().empty());
    EXPECT_TRUE(panel->CaptchaText->isFirstResponder());
    EXPECT_TRUE(panel->CaptchaLoading->isAnimating());
    ASSERT_EQ(pictures.loads.size(), 1u);
    EXPECT_EQ(pictures.loads[0]->url, "http://127.0.0.1/captcha/1.png");
}

TEST_F(CaptchaViewTest, DoneAnswersOnceEvenWithAnEmptyField) {
    panel->showWithImageURL("http://127.0.0.1/captcha/1.png");
    pressDone();
    ASSERT_EQ(delegate.answers, std::vector<std::string>{""});
    EXPECT_FALSE(panel->CaptchaText->isFirstResponder());
    EXPECT_EQ(panel->alpha(), 0);

    pressDone();
    panel->CaptchaText->becomeFirstResponder();
    panel->CaptchaText->resignFirstResponder();
    EXPECT_EQ(delegate.answers.size(), 1u);  // one answer per show
}

TEST_F(CaptchaViewTest, ReturnEndsEditingOnlyWithText) {
    panel->showWithImageURL("http://127.0.0.1/captcha/1.png");
    panel->CaptchaText->returnKey();
    EXPECT_TRUE(delegate.answers.empty());
    EXPECT_TRUE(panel->CaptchaText->isFirstResponder());

    panel->CaptchaText->insertText("k7q");
    panel->CaptchaText->returnKey();
    EXPECT_EQ(delegate.answers, std::vector<std::string>{"k7q"});
    EXPECT_EQ(panel->CaptchaText->text(), "k7q");  // no line break typed into the answer
}

TEST_F(CaptchaViewTest, PictureShowsWhenLoadedAndAFailureLeavesItEmptyWithTheSpinner) {
    panel->showWithImageURL("http://127.0.0.1/captcha/1.png");
    pictures.loads[0]->done(std::nullopt, "HTTP 404");
    EXPECT_TRUE(panel->CaptchaImage->image().isNull());
    EXPECT_TRUE(panel->CaptchaLoading->isAnimating());
    panel->CaptchaText->insertText("1234");
    pressDone();
    EXPECT_EQ(delegate.answers, std::vector<std::string>{"1234"});  // still answerable

    panel->showWithImageURL("http://127.0.0.1/captcha/2.png");
    pictures.loads[1]->done(gfx::Image::placeholder({130, 50}), "");
    EXPECT_FALSE(panel->CaptchaImage->image().isNull());
    EXPECT_TRUE(panel->CaptchaText->text().empty());
}

TEST_F(CaptchaViewTest, ANewShowCancelsTheLoadStillRunningAndIgnoresItsLateAnswer) {
    panel->showWithImageURL("http://127.0.0.1/captcha/1.png");
    panel->showWithImageURL("http://127.0.0.1/captcha/2.png");
    EXPECT_TRUE(pictures.loads[0]->cancelled);
    pictures.loads[0]->done(gfx::Image::placeholder({130, 50}), "");
    EXPECT_TRUE(panel->CaptchaImage->image().isNull());
}

TEST_F(CaptchaViewTest, FollowsRotationsOnTheTabletOnly) {
    turn(core::Orientation::LandscapeLeft);
    EXPECT_EQ(panel->frame(), (ui::Rect{0, 0, 320, 480}));  // the phone's panel stays as it was
    turn(core::Orientation::Portrait);

    useDevice(core::DeviceProfile::tablet());
    makePanel();
    turn(core::Orientation::LandscapeLeft);
    EXPECT_EQ(panel->frame().size, (ui::Size{1024, 768}));
    EXPECT_EQ(panel->view->bounds().size, (ui::Size{1024, 768}));
}

}  // namespace
