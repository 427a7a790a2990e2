#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "SDK/model/TamorMessage.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "tests/views/OverlayTestSupport.h"
#include "views/NotificationView.h"

namespace {

struct RecordingDelegate : NotificationViewDelegate {
    std::vector<std::shared_ptr<TamorMessage>> taps;
    void didTapNotificationDialog(const std::shared_ptr<TamorMessage>& message) override { taps.push_back(message); }
};

std::shared_ptr<TamorMessage> dialogWith(std::int64_t uid) {
    auto m = std::make_shared<TamorMessage>();
    m->uid = TamorValue(core::Json(uid));
    return m;
}

class NotificationViewTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        makeBanner();
    }
    void makeBanner() {
        banner = NotificationView::create();
        banner->makeKeyAndVisible();
        delegate = std::make_shared<RecordingDelegate>();
        banner->setDelegate(delegate);
    }
    // A finger on the banner window, as the member would tap it.
    void tapBanner() { static_cast<ui::Window&>(*banner).tap(ui::Point{100, 10}); }
    // Where the text label ends, measured from the banner's far end.
    double textLabelGapAtEnd() const { return banner->bounds().width() - banner->textLabel->frame().maxX(); }

    std::shared_ptr<NotificationView> banner;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(NotificationViewTest, ShowsNameAndTextAlongTheStatusBar) {
    banner->showWithNameAndMessageAndDialog("Ann", "See you at six", dialogWith(5));
    EXPECT_EQ(banner->frame(), (ui::Rect{0, 0, 320, 20}));
    EXPECT_EQ(banner->alpha(), 1);
    EXPECT_EQ(banner->nameLabel->text(), "Ann:");
    double nameWidth = banner->nameLabel->frame().width();
    EXPECT_GT(nameWidth, 10);
    EXPECT_EQ(banner->nameLabel->frame(), (ui::Rect{20, 0, nameWidth, 20}));
    EXPECT_EQ(banner->textLabel->frame(), (ui::Rect{nameWidth + 22, 0, 320 - 42 - nameWidth, 20}));
    EXPECT_EQ(banner->textLabel->text(), "See you at six");
}

// A sender's name of one letter 256 KB long and an address of 200 KB: the banner sizes and
// draws them at once (a one-line label shapes no more than it can show), and keeps them whole.
TEST_F(NotificationViewTest, AnEndlessNameAndAddressShowAtOnce) {
    const std::string name(256 * 1024, 'W');
    const std::string address = "https://example.com/" + std::string(200 * 1024, 'q');
    const auto start = std::chrono::steady_clock::now();
    banner->showWithNameAndMessageAndDialog(name, address, dialogWith(5));
    const gfx::Image drawn = ui::snapshotImage(*banner, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(drawn.isNull());
    EXPECT_EQ(banner->nameLabel->text(), name + ":");
    EXPECT_EQ(banner->textLabel->text(), address);
}

TEST_F(NotificationViewTest, HidesAfterItsTimeAndASecondMessageStartsTheTimeAgain) {
    banner->showWithNameAndMessageAndDialog("Ann", "one", dialogWith(5));
    loop().advance(2.0);
    EXPECT_EQ(banner->alpha(), 1);

    banner->showWithNameAndMessageAndDialog("Bob", "two", dialogWith(7));
    loop().advance(2.0);  // 4 s after the first message, 2 s after the second
    EXPECT_EQ(banner->alpha(), 1);
    EXPECT_EQ(banner->textLabel->text(), "two");
    EXPECT_EQ(banner->parentDialog->uid.toInt64(), 7);

    loop().advance(0.5);
    EXPECT_EQ(banner->alpha(), 0);
    EXPECT_EQ(banner->hideTimer, nullptr);
    EXPECT_EQ(banner->parentDialog->uid.toInt64(), 7);  // kept until the next message
}

TEST_F(NotificationViewTest, ATapReachesTheDelegateOnlyWhileTheBannerShows) {
    tapBanner();
    EXPECT_TRUE(delegate->taps.empty());  // transparent: takes no touches

    auto dialog = dialogWith(5);
    banner->showWithNameAndMessageAndDialog("Ann", "hello", dialog);
    loop().advance(2.39);  // the hide timer is about to fire
    tapBanner();
    ASSERT_EQ(delegate->taps.size(), 1u);
    EXPECT_EQ(delegate->taps[0], dialog);
    EXPECT_EQ(banner->alpha(), 1);  // a tap does not hide the banner

    loop().advance(0.5);
    loop().advance(0.5);  // past the tap recogniser's wait for a second tap
    tapBanner();
    EXPECT_EQ(delegate->taps.size(), 1u);
}

TEST_F(NotificationViewTest, ShowWithTextKeepsTheNameAndTheDialog) {
    auto dialog = dialogWith(5);
    banner->showWithNameAndMessageAndDialog("Ann", "hello", dialog);
    banner->showWithText("a notice");
    EXPECT_EQ(banner->nameLabel->text(), "Ann:");
    EXPECT_EQ(banner->textLabel->text(), "a notice");
    EXPECT_EQ(banner->parentDialog, dialog);
}

TEST_F(NotificationViewTest, InLandscapeTheBannerHasTheLongSideAndTheTextEndsTwentyPointsBeforeIt) {
    struct Case {
        core::DeviceProfile device;
        core::Orientation orientation;
        double length;
    };
    for (const Case& c : {Case{core::DeviceProfile::phone(), core::Orientation::LandscapeLeft, 480},
                          Case{core::DeviceProfile::phone(), core::Orientation::LandscapeRight, 480},
                          Case{core::DeviceProfile::phone(), core::Orientation::PortraitUpsideDown, 320},
                          Case{core::DeviceProfile::tablet(), core::Orientation::LandscapeRight, 1024}}) {
        SCOPED_TRACE(c.length);
        useDevice(c.device);
        makeBanner();
        // Shown, then turned.
        banner->showWithNameAndMessageAndDialog("Ann", "hello", dialogWith(5));
        turn(c.orientation);
        EXPECT_EQ(banner->frame(), (ui::Rect{0, 0, c.length, 20}));
        EXPECT_DOUBLE_EQ(textLabelGapAtEnd(), 20);
        // Turned, then shown.
        banner->showWithNameAndMessageAndDialog("Christopher", "hello again", dialogWith(6));
        EXPECT_DOUBLE_EQ(textLabelGapAtEnd(), 20);
        turn(core::Orientation::Portrait);
        EXPECT_DOUBLE_EQ(banner->bounds().width(), c.device.screenWidth);
        EXPECT_DOUBLE_EQ(textLabelGapAtEnd(), 20);
    }
}

}  // namespace
