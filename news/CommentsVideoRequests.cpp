// The comments screen's own requests for a video: pages of comments with their authors and
// the dative names of the members they answer, the like state, adding and deleting a comment;
// and the height of the video's header row, which depends on that like state.
#include <algorithm>
#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorUser.h"
#include "news/CommentsViewController.h"
#include "platform/core/Log.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Screen.h"
#include "storage/APIStorage.h"

namespace {

// The script's result, or null when the request was not answered.
const core::Json& scriptResult(const std::shared_ptr<TamorRequest>& request) {
    static const core::Json none;
    auto answer = request->responseAs<execute_res>();
    if (!answer) return none;
    const core::Json* found = core::jsonFind(answer->JSON, "response");
    return found ? *found : none;
}

// The list under key as a users answer; null when it is not a list.
std::shared_ptr<users_get_res> usersPart(const core::Json& result, const char* key) {
    const core::Json* list = core::jsonArrayIf(result, key);
    if (!list) return nullptr;
    auto users = std::make_shared<users_get_res>();
    users->initWithDictionary(core::Json{{"response", *list}});
    return users;
}

std::string n(std::int64_t value) { return std::to_string(value); }

double measuredHeight(const std::string& text, double width) {
    gfx::TextLayout layout(gfx::AttributedString(text, gfx::Font("Helvetica-Bold", 15)), width);
    return std::ceil(layout.suggestedSize(9999).height);
}

}  // namespace

// The ids are written as decimal numbers, so no value from an answer can change a script.
std::string CommentsViewController::videoCommentsScript(std::int64_t vid, std::int64_t owner, int offset, int count) {
    return "var comments = API.video.getComments({\"vid\":\"" + n(vid) + "\", \"owner_id\":\"" + n(owner) +
           "\", \"offset\":\"" + n(offset) + "\", \"count\":\"" + n(count) +
           "\",  \"sort\":\"desc\"});"
           "var users = API.getProfiles({\"fields\":\"uid,first_name,last_name,photo_rec,photo_medium_rec,online,"
           "online_mobile,can_write_private_message,last_seen,can_post,sex,photo_big\", \"uids\":comments@.from_id});"
           "var users2 = API.getProfiles({\"fields\":\"uid,first_name,last_name\", \"uids\":comments@.reply_to_uid, "
           "\"name_case\":\"dat\"});"
           "return {\"users\": users, \"comments\": comments, \"users2\": users2};";
}

std::string CommentsViewController::videoLikesScript(std::int64_t vid, std::int64_t owner) {
    return "var a = API.likes.isLiked({item_id:\"" + n(vid) + "\", owner_id:\"" + n(owner) +
           "\", type:\"video\"});"
           "var b = API.likes.getList({count:\"1\", offset:\"0\", item_id:\"" + n(vid) + "\", owner_id:\"" + n(owner) +
           "\", type:\"video\"});"
           "return {\"user_likes\":a, \"count\":b.count};";
}

std::shared_ptr<execute_req> CommentsViewController::loadVideoCommentsForVidAndOwnerWithOffsetAndCount(
    const TamorValue& vid, const TamorValue& owner, int offset, int count) {
    // The carrier is never sent: it brings the page's position and answer to the merge.
    auto carrier = std::make_shared<video_getComments_req>();
    carrier->count = count;
    carrier->offset = offset;
    carrier->vid = vid.json();
    carrier->owner_id = owner.json();

    auto request = std::make_shared<execute_req>();
    request->code = videoCommentsScript(vid.toInt64(), owner.toInt64(), offset, count);
    // Off the main thread: only the answer's own customParams and the carrier are filled.
    request->setProcessingBlock([carrier](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<execute_res>();
        if (!answer) return;
        const core::Json& result = scriptResult(r);
        if (auto users = usersPart(result, "users")) answer->customParams["users"] = users;
        if (auto users = usersPart(result, "users2")) answer->customParams["users2"] = users;
        if (const core::Json* list = core::jsonArrayIf(result, "comments")) {
            auto page = std::make_shared<video_getComments_res>();
            page->initWithDictionary(core::Json{{"response", *list}});
            carrier->response = page;
        }
    });
    std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
    request->setDidFinishBlock([weak, carrier](const std::shared_ptr<TamorRequest>& r) {
        if (auto screen = weak.lock()) screen->videoCommentsDidLoad(r, carrier);
    });
    request->setDidFailedBlock([weak, carrier](const std::shared_ptr<TamorRequest>& r, const core::Error& error) {
        core::logWarning("video comments could not be loaded: " + error.description());
        carrier->senderGUID = r->senderGUID;
        // The carrier holds no answer: merging it ends the loading state and keeps the thread.
        if (auto screen = weak.lock()) screen->mergeCommentsRequest(carrier);
    });
    TamorAPIController::Instance()->sendRequest(request);
    return request;
}

void CommentsViewController::videoCommentsDidLoad(const std::shared_ptr<TamorRequest>& request,
                                                  const std::shared_ptr<TamorRequest>& carrier) {
    auto storage = APIStorage::sharedStorage();
    if (auto answer = request->responseAs<execute_res>()) {
        if (auto users = answer->customParam<users_get_res>("users"); users && users->users)
            for (const auto& user : *users->users) storage->addUser(user);
        // The members the comments answer, named in the dative for the reply line.
        if (auto users = answer->customParam<users_get_res>("users2"); users && users->users)
            storage->addDativeNames(*users->users);
    }
    carrier->senderGUID = request->senderGUID;
    mergeCommentsRequest(carrier);
}

void CommentsViewController::loadVideoLikes() {
    if (!currentVideo_) return;
    auto request = std::make_shared<execute_req>();
    request->code = videoLikesScript(currentVideo_->vid.toInt64(), currentVideo_->owner_id.toInt64());
    std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        auto screen = weak.lock();
        const core::Json& result = scriptResult(r);
        // A refused script says nothing of the likes: keep what is shown.
        if (!screen || !screen->currentVideo_ || !result.is_object()) return;
        auto likes = TamorLikes::initWithDictionary(result);
        if (!likes) return;
        if (likes->user_likes.empty()) likes->user_likes = 0;
        if (likes->count.empty()) likes->count = 0;
        likes->can_like = 1;
        screen->currentVideo_->likes = likes;
        screen->likesDidUpdated();
        screen->updateVideoHeight();
        screen->reloadTable();
    });
    TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    TamorAPIController::Instance()->sendRequest(request);
}

void CommentsViewController::addVideoCommentForVidAndOwnerWithComment(const TamorValue& vid, const TamorValue& owner,
                                                                      const std::shared_ptr<TamorComment>& comment) {
    if (!comment) return;
    auto request = std::make_shared<video_createComment_req>();
    request->owner_id = owner.json();
    request->vid = vid.json();
    request->message = comment->text.toString();
    std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
    request->setDidFinishBlock([weak, comment](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<video_createComment_res>();
        if (!answer || answer->cid.empty()) return;
        comment->cid = answer->cid;
        auto screen = weak.lock();
        if (screen && std::find(screen->comments.begin(), screen->comments.end(), comment) != screen->comments.end())
            screen->commentCids[comment->cid.toInt64()] = comment;
    });
    TamorAPIController::Instance()->sendRequest(request);
}

void CommentsViewController::deleteVideoCommentForCidAndOwner(const TamorValue& cid, const TamorValue& owner) {
    auto request = std::make_shared<video_deleteComment_req>();
    request->cid = cid.json();
    request->owner_id = owner.json();
    TamorAPIController::Instance()->sendRequest(request);
}

void CommentsViewController::updateVideoHeight() {
    if (currentPost_ || currentPhoto_ || !currentVideo_) return;
    double width = 472;
    if (!core::Device::isTablet())
        width = core::isLandscape(core::Device::orientation()) ? ui::Screen::mainScreen().bounds().size.height - 18
                                                               : 302;
    double h = 232;
    if (!currentVideo_->title.emptyText()) h += measuredHeight(currentVideo_->title.toString(), width) + 12;
    if (!currentVideo_->description.emptyText()) h += measuredHeight(currentVideo_->description.toString(), width) + 6;
    const core::Json& files = currentVideo_->files;
    if (files.is_object() && !files.contains("external") && files.size() >= 2) h += 36;
    if (currentVideo_->likes && currentVideo_->likes->count.toInt64() != 0) h += 26;
    videoHeight = h;
}
