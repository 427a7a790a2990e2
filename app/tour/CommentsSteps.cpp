// The comments screen's steps: a post's comments opened as a tapped post opens them, a
// photo's comments, and the reply form offered by a long press on a comment. Each starts from
// the tab the previous step left, after backing out of any screen pushed over it.
#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/ActionSheet.h"
#include "storage/APIStorage.h"
#include "messaging/LinkScreens.h"

namespace tour {

namespace {

// A post on the demo member's wall with a photo and a long thread, and one of the member's
// photos.
constexpr std::int64_t kWall = 1;
constexpr std::int64_t kPostId = 7;
constexpr const char* kPhoto = "1_456017";

// Sends the request and runs the loop until it is answered; false when it failed.
bool fetch(Driver& d, const std::shared_ptr<TamorRequest>& request) {
    bool done = false, ok = false;
    request->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { done = ok = true; });
    request->setDidFailedBlock([&](const std::shared_ptr<TamorRequest>&, const core::Error&) { done = true; });
    TamorAPIController::Instance()->sendRequest(request);
    for (int i = 0; i < 150 && !done; ++i) d.wait(0.1);
    return ok;
}

void backOut(Driver& d) {
    backToMain(d, 4);
    d.wait(0.5);
}

bool openPostComments(Driver& d) {
    backOut(d);
    // The post as the wall lists it, then its comments as a tapped post opens them.
    auto request = std::make_shared<wall_get_req>();
    request->owner_id = kWall;
    request->count = 20;
    request->extended = 1;
    std::shared_ptr<TamorPost> post;
    if (!fetch(d, request)) return false;
    if (auto answer = request->responseAs<wall_get_res>(); answer && answer->isSuccess()) {
        auto storage = APIStorage::sharedStorage();
        if (answer->profiles) for (const auto& u : *answer->profiles) if (u) storage->addUser(u);
        if (answer->groups) for (const auto& g : *answer->groups) if (g) storage->addGroup(g);
        if (answer->posts)
            for (const auto& p : *answer->posts)
                if (p && p->id.toInt64() == kPostId) post = p;
    }
    auto screens = LinkScreens::shared();
    if (!post || !screens) return false;
    screens->showPostComments(post, nullptr);  // not yet through input: issue 54, item 12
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
        backOut(d);
        auto request = std::make_shared<photos_getById_req>();
        request->photos = kPhoto;
        request->extended = 1;
        std::shared_ptr<TamorPhoto> photo;
        if (!fetch(d, request)) return false;
        if (auto answer = request->responseAs<photos_getById_res>(); answer && answer->photos && !answer->photos->empty())
            photo = answer->photos->front();
        if (!photo) return false;
        if (!showInFront(d, CommentsViewController::initWithPhoto(photo))) return false;  // not yet through input: issue 54, item 12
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
    screen.table->tapRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 2));  // not yet through input: issue 54, item 12
    d.wait(0.4);
    if (ui::ActionSheet::visibleActionSheets().empty() || !d.tap(core::Strings::localized("Answer"))) return false;
    d.wait(0.6);
    if (!d.type("see you there!")) return false;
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
        // The oldest loaded comment, brought to the top of the list.
        screen->table->scrollToRowAtIndexPathAtScrollPositionAnimated(ui::IndexPath::indexPathForRowInSection(0, 2),
                                                                      ui::TableViewScrollPosition::Top, false);
        d.wait(0.5);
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
            // Nothing written is left in the bar for later steps.
            if (auto screen = openScreen(); screen && screen->MessageField) {
                screen->MessageField->setText("");  // not yet through input: issue 54, item 12
                screen->MessageField->resignFirstResponder();  // not yet through input: issue 54, item 12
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
