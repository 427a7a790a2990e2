// The comments screen's steps: a post's comments opened as a tapped post opens them, a
// photo's comments, and the reply form offered by a long press on a comment. Each starts from
// the tab the previous step left, after backing out of any screen pushed over it.
#include <memory>

#include <optional>

#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/ActionSheet.h"
#include "media/ImageViewer.h"
#include "media/PhotosSelectViewController.h"
#include "media/PhotosView.h"
#include "storage/APIStorage.h"
#include "walls/WallViewController.h"

namespace tour {

namespace {

// A post on the demo member's wall with a photo and a long thread.
constexpr std::int64_t kPostId = 7;

void backOut(Driver& d) {
    backToMain(d, 4);
    d.wait(0.5);
}

std::shared_ptr<WallViewController> ownPage() {
    auto page = std::dynamic_pointer_cast<WallViewController>(frontScreen());
    if (!page) page = std::dynamic_pointer_cast<WallViewController>(mainScreen(ShellNeighbours::Tab::Wall));
    return page;
}

// The post's row on the own page, brought into view by drags and tapped where it shows no link
// or picture: the top right corner, beside the author's name.
bool openPostComments(Driver& d) {
    backOut(d);
    if (!showMainTab(d, "WallDock") || !waitForWallPage(d)) return false;
    auto page = ownPage();
    if (!page || !page->WallTable || !showPageWall(d, *page)) return false;
    int row = -1;
    for (std::size_t i = 0; i < page->wallPosts.size(); ++i)
        if (page->wallPosts[i] && page->wallPosts[i]->id.toInt64() == kPostId) row = static_cast<int>(i);
    if (row < 0) return false;
    auto& table = *page->WallTable;
    auto where = [&]() -> std::optional<ui::Rect> { return onScreen(table, table.rectForRowAtIndexPath({1, row})); };
    if (!dragIntoView(d, table, where)) return false;
    const ui::Rect r = *where();
    if (!d.tapAt({r.maxX() - 16, r.y() + 10})) return false;
    if (!d.waitForNotification(commentnotes::kWallCommentsDidLoaded, 15)) return false;
    d.wait(1.5);
    return true;
}

std::shared_ptr<CommentsViewController> openScreen() {
    return std::dynamic_pointer_cast<CommentsViewController>(frontScreen());
}

Step postStep() {
    Step step;
    step.name = "comments-post";
    step.play = openPostComments;
    step.reset = [](Driver& d) {
        backOut(d);
        return true;
    };
    return step;
}

Step photoStep() {
    Step step;
    step.name = "comments-photo";
    step.play = [](Driver& d) {
        // One of the member's newest photos in the viewer, from the album of all photos, then
        // the viewer's comments button.
        const std::string all = core::Strings::localized("All photos");
        if (!openMediaSegment(d, 2, all) || !d.tap(all)) return false;
        std::shared_ptr<PhotosSelectViewController> grid;
        auto gridShown = [&] {
            grid = std::dynamic_pointer_cast<PhotosSelectViewController>(frontScreen());
            if (!grid) grid = std::dynamic_pointer_cast<PhotosSelectViewController>(presentedScreen());
            return grid != nullptr;
        };
        if (!d.waitUntil("the album's grid", gridShown, 5)) return false;
        if (!grid->photosView || !grid->photosView->table) return false;
        auto photos = grid->photosView;
        if (!d.waitUntil("the grid's first page", [&] { return !photos->loading && !photos->getPhotosArray.empty(); }, 15))
            return false;
        d.wait(1.0);
        // The second photo: the first is the one the viewer's own step shows, whose comment
        // count stays as it was.
        auto cell = photos->table->cellForRowAtIndexPath({0, 0});
        std::shared_ptr<ui::View> second;
        if (cell)
            for (const auto& v : cell->contentView()->subviews())
                if (v->tag() == 1 && !v->isHidden()) second = v;
        if (!second || !tapView(d, second.get())) return false;
        std::shared_ptr<ImageViewer> viewer;
        auto shown = [&] {
            // Pushed on the phone, presented over the pane on the tablet.
            viewer = std::dynamic_pointer_cast<ImageViewer>(frontScreen());
            if (!viewer) viewer = std::dynamic_pointer_cast<ImageViewer>(presentedScreen());
            if (!viewer) if (auto front = frontScreen()) viewer = std::dynamic_pointer_cast<ImageViewer>(front->presentedViewController());
            return viewer && viewer->barButton && viewer->barButton->isEnabled();
        };
        if (!d.waitUntil("the viewer's comments button", shown, 15)) return false;
        d.wait(0.5);
        if (!tapView(d, viewer->barButton.get())) return false;
        if (!d.waitForNotification(commentnotes::kPhotosCommentsDidLoaded, 15)) return false;
        d.wait(1);
        // A comment written in the bar and sent.
        if (!d.tap(core::Strings::localized("Write a comment"))) return false;
        d.wait(0.5);
        if (!d.type("What a view!")) return false;
        if (!d.tap(core::Strings::localized("Send"))) return false;
        if (!d.waitForNotification(commentnotes::kPhotoCommentAdded, 10)) return false;
        d.wait(1);
        return true;
    };
    step.reset = [](Driver& d) {
        backOut(d);
        return true;
    };
    return step;
}

// The tablet answers in the screen's own bar: the comment's menu offers the answer, which
// begins the bar's text with the author's name.
bool answerInBar(Driver& d, CommentsViewController& screen) {
    if (!screen.table) return false;
    if (!tapListRow(d, *screen.table, ui::IndexPath::indexPathForRowInSection(0, 2), 0.75)) return false;
    d.wait(0.4);
    if (ui::ActionSheet::visibleActionSheets().empty() || !d.tap(core::Strings::localized("Answer"))) return false;
    d.wait(0.6);
    if (!d.type("see you there!")) return false;
    d.wait(0.5);
    // The keyboard came up over the lower rows: the comment being answered is brought back
    // into sight above the bar.
    const auto answered = ui::IndexPath::indexPathForRowInSection(0, 2);
    if (!dragIntoView(d, *screen.table, [&]() -> std::optional<ui::Rect> {
            return onScreen(*screen.table, screen.table->rectForRowAtIndexPath(answered));
        }))
        return false;
    d.wait(0.5);
    return true;
}

// The phone offers the reply form on a long press of a comment (the tablet's long press
// offers deletion, so there the comment's menu offers the answer).
Step replyStep() {
    Step step;
    step.name = "comment-reply";
    step.play = [](Driver& d) {
        if (!openPostComments(d)) return false;
        auto screen = openScreen();
        if (!screen || screen->comments.empty()) return false;
        // The oldest loaded comment, brought into view by drags.
        auto& table = *screen->table;
        const auto oldest = ui::IndexPath::indexPathForRowInSection(0, 2);
        if (!dragIntoView(d, table, [&]() -> std::optional<ui::Rect> { return onScreen(table, table.rectForRowAtIndexPath(oldest)); }))
            return false;
        if (isTablet(d)) return answerInBar(d, *screen);
        auto top = screen->commentForRow(0);
        auto author = top ? APIStorage::sharedStorage()->getUser(top->from_id.toInt64()) : nullptr;
        if (!author) return false;
        const std::string name = author->first_name.toString() + " " + author->last_name.toString();
        if (!d.longPress(name)) return false;
        if (!d.waitForView(core::Strings::localized("SendAnswer"), 5)) return false;
        d.wait(0.5);
        if (!d.type("see you there!")) return false;
        d.wait(0.5);
        return true;
    };
    step.reset = [](Driver& d) {
        if (isTablet(d)) {
            // Nothing written is left in the bar for later steps: erased key by key; the pane
            // then goes with the menu's row.
            if (auto screen = openScreen(); screen && screen->MessageField) {
                const std::string written = screen->MessageField->text();
                if (!written.empty() && !d.type(std::string(written.size(), '\b'))) return false;
            }
        } else if (!d.tap(core::Strings::localized("Cancel"))) {
            return false;
        }
        d.wait(0.5);
        backOut(d);
        return true;
    };
    return step;
}

}  // namespace

std::vector<Step> commentsSteps() { return {postStep(), photoStep(), replyStep()}; }

}  // namespace tour
