#include <gtest/gtest.h>

#include "SDK/model/TamorMessage.h"
#include "platform/ui/Snapshot.h"
#include "tests/support/SnapshotReference.h"
#include "tests/views/OverlayTestSupport.h"
#include "views/CaptchaView.h"
#include "views/LoadingView.h"
#include "views/NotificationView.h"

namespace {

using OverlaySnapshotTest = OverlayTest;

// How each overlay looks when up: the banner with a message, the loading box with its
// percentage, the captcha panel with its picture.
TEST_F(OverlaySnapshotTest, OverlaysMatchTheirReferences) {
    auto banner = NotificationView::create();
    banner->makeKeyAndVisible();
    banner->showWithNameAndMessageAndDialog("Ann", "See you at six by the river", std::make_shared<TamorMessage>());
    testsupport::expectMatchesReference(ui::snapshotImage(*banner, 2), "tests/views/data/banner.png");

    auto loading = LoadingView::create();
    loading->show();
    loading->setProgress(0.42);
    testsupport::expectMatchesReference(ui::snapshotImage(*loading->loadingBackground, 2),
                                        "tests/views/data/loading-box.png");

    auto captcha = CaptchaView::create([](const std::string&, CaptchaView::PictureDone done) {
        done(gfx::Image::placeholder({130, 50}), "");
        return std::function<void()>([] {});
    });
    captcha->showWithImageURL("http://127.0.0.1/captcha/1.png");
    captcha->CaptchaText->insertText("k7q");
    testsupport::expectMatchesReference(ui::snapshotImage(*captcha, 1), "tests/views/data/captcha-panel.png");
}

}  // namespace
