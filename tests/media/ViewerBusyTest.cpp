// An incoming call finds the member busy while the photo viewer is the phone root's top screen
// (it is pushed there, not presented), and free again once the viewer is gone.
#include <gtest/gtest.h>

#include "SDK/model/TamorPhoto.h"
#include "media/ImageViewer.h"
#include "shell/MainViewController.h"
#include "shell/MyUITabBarController.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

class ViewerOnThePhoneRoot : public shelltest::RootTest {
protected:
    // The other suites of this program run on the real clock.
    void TearDown() override {
        RootTest::TearDown();
        loop.setManualClock(false);
    }
};

TEST_F(ViewerOnThePhoneRoot, IsBusyOnlyWhileTheViewerIsTheTopScreen) {
    EXPECT_FALSE(ImageViewer::isTopOfPhoneRoot());  // no root at all
    auto root = MainViewController::initWithRootViewController(std::make_shared<MyUITabBarController>());
    window = std::make_shared<ui::Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    EXPECT_FALSE(ImageViewer::isTopOfPhoneRoot());

    auto photo = std::make_shared<TamorPhoto>();
    auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid({photo}, 0, 0, TamorValue(),
                                                                                          TamorValue());
    ImageViewer::present(viewer, nullptr);
    loop.advance(1);  // the push's animation ends
    EXPECT_TRUE(ImageViewer::isTopOfPhoneRoot());
    // A screen opened over the viewer (its comments) frees the member again.
    root->pushViewControllerAnimated(std::make_shared<ui::ViewController>(), false);
    loop.advance(1);
    EXPECT_FALSE(ImageViewer::isTopOfPhoneRoot());
    root->popViewControllerAnimated(false);
    loop.advance(1);
    EXPECT_TRUE(ImageViewer::isTopOfPhoneRoot());
    root->popViewControllerAnimated(false);
    loop.advance(1);
    EXPECT_FALSE(ImageViewer::isTopOfPhoneRoot());
}

}  // namespace
