// The program's composition, run in this process as `tamor` runs it, against its own
// simulator: a finger on a photo grid tile, put down through the screen's touch path as the
// mouse and the tour put it, opens the viewer on that photo. The grid reloads when its photos
// arrive; the finger comes before anything has drawn the screen again. The viewer's Actions
// sheet then answers fingers on its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SDK/api/TamorAPIController.h"
#include "media/ImageViewer.h"
#include "media/PhotosAlbumsViewController.h"
#include "media/PhotosSelectViewController.h"
#include "media/PhotosView.h"
#include "people/SendToSelectViewController.h"
#include "platform/core/Json.h"
#include "platform/core/Strings.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/Window.h"
#include "shell/MainViewController.h"
#include "shell/MediaScreens.h"
#include "tests/app/ProgramSuite.h"

namespace {

using programtest::waitFor;

class PhotoGridTapRun : public programtest::ProgramSuite {};

TEST_F(PhotoGridTapRun, AFingerOnATileOpensTheViewerAtItsPhoto) {
    signInAndLaunch();
    if (HasFatalFailure()) return;
    auto root = MainViewController::Instance();
    ASSERT_TRUE(root);
    // A first run asks whether to cache music, over everything: the member answers first.
    for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
    auto layOutTheScreen = [] {
        for (const auto& window : ui::Application::sharedApplication().windows()) window->layoutIfNeeded();
    };

    // The member's albums, as the profile page opens them, and the grid of all their photos.
    const TamorValue me(core::jsonToInt64(TamorAPIController::Instance()->user_id));
    auto albums = std::dynamic_pointer_cast<PhotosAlbumsViewController>(MediaScreens::shared()->photoAlbumsScreen(me, false));
    ASSERT_TRUE(albums);
    root->pushViewControllerAnimated(albums, false);
    layOutTheScreen();
    ASSERT_TRUE(waitFor([&] { return !albums->loading && !albums->getAlbumsArray.empty(); }));
    albums->openAlbumAtRow(0);
    auto screen = std::dynamic_pointer_cast<PhotosSelectViewController>(root->topViewController());
    ASSERT_TRUE(screen && screen->photosView);
    layOutTheScreen();
    auto grid = screen->photosView;
    ASSERT_TRUE(waitFor([&] { return !grid->loading && grid->getPhotosArray.size() > 1; }));
    // The grid slid in; a push asked for while a screen still slides is dropped.
    core::RunLoop::main().runUntil([] { return false; }, 0.5);

    // The second tile of the first row, in screen points.
    auto& table = *grid->table;
    const ui::Rect row = table.convertRectToView(table.rectForRowAtIndexPath({0, 0}), nullptr);
    const ui::Point tile{row.x() + grid->gap() * 2 + PhotosView::kThumbSize * 1.5, row.y() + 40};
    ASSERT_TRUE(ui::screenTouches::tap(7, tile));
    waitFor([&] { return root->topViewController() != screen; }, 2);
    auto viewer = std::dynamic_pointer_cast<ImageViewer>(root->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->currentIndex, 1);

    // The viewer's Actions sheet answers fingers too: "CopyLink" puts the photo's address on
    // the pasteboard, "SendWithMessage" opens the forward-to picker holding the photo.
    ASSERT_TRUE(waitFor([&] { return viewer->CImage && !viewer->CImage->imageView->image().isNull(); }));
    auto tapView = [](const std::shared_ptr<ui::View>& v, ui::Rect r) {
        r = v->convertRectToView(r, nullptr);
        return ui::screenTouches::tap(7, {r.midX(), r.midY()});
    };
    auto chooseInActions = [&](const std::string& key) {
        layOutTheScreen();
        // On the phone the viewer's bar items stand on its navigation bar.
        auto nav = viewer->navigationController();
        auto action = nav ? nav->navigationBar()->rightView() : nullptr;
        if (!action || !tapView(action, action->bounds())) return false;
        if (!waitFor([] { return !ui::ActionSheet::visibleActionSheets().empty(); }, 2)) return false;
        auto sheet = ui::ActionSheet::visibleActionSheets().back();
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            if (sheet->buttonTitleAtIndex(i) == core::Strings::localized(key)) return tapView(sheet, sheet->buttonRectAtIndex(i));
        return false;
    };
    ui::Pasteboard::generalPasteboard().setString("");
    ASSERT_TRUE(chooseInActions("CopyLink"));
    EXPECT_TRUE(waitFor([] { return ui::Pasteboard::generalPasteboard().string().value_or("").starts_with("http"); }, 2));
    core::RunLoop::main().runUntil([] { return false; }, ui::ButtonSheet::kDismissDuration + 0.1);
    ASSERT_TRUE(chooseInActions("SendWithMessage"));
    EXPECT_TRUE(waitFor(
        [&] {
            auto picker = std::dynamic_pointer_cast<SendToSelectViewController>(root->topViewController());
            return picker && picker->forwarded.photo == viewer->CImage->Attach;
        },
        2));
    root->popToRootViewControllerAnimated(false);
}

}  // namespace
