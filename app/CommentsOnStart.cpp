#include "app/CommentsOnStart.h"

#include <memory>
#include <string>

#include "SDK/model/TamorPost.h"
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

namespace app {
namespace {

// The open screen lives for the process, as a pushed screen would.
std::shared_ptr<CommentsViewController>& openScreen() {
    static std::shared_ptr<CommentsViewController> screen;
    return screen;
}

}  // namespace

void openCommentsOnStart(std::int64_t owner, std::int64_t postId) {
    auto post = TamorPost::initWithDictionary({{"id", postId}, {"to_id", owner}});
    auto screen = CommentsViewController::initWithPost(post);
    openScreen() = screen;
    screen->view();
    // Observed after the screen, so the page is merged when this runs.
    static const int token = 0;
    core::NotificationCenter::defaultCenter().addObserver(&token, commentnotes::kWallCommentsDidLoaded, [postId](const core::Notification& n) {
        auto screen = openScreen();
        auto request = n.objectAs<TamorRequest>();
        if (!screen || !request || request->senderGUID != screen->guid) return;
        core::NotificationCenter::defaultCenter().removeObserver(&token);
        if (!request->response || !request->response->isSuccess()) {
            core::logError("comments: the first page of post " + std::to_string(postId) + " could not be loaded");
            return;
        }
        core::logInfo("comments: " + std::to_string(screen->comments.size()) + " of " +
                      std::to_string(screen->totalCommentsCount));
    });
}

void closeCommentsOnStart() { openScreen().reset(); }

}  // namespace app
