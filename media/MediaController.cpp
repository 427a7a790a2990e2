// The lists of the media data layer: audio, video, photos and albums, likes and photo comments.
#include "media/MediaController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AudioMethods.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "SDK/model/TamorVideo.h"
#include "media/MediaNotifications.h"
#include "media/MediaScripts.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "storage/APIStorage.h"

namespace {

using RequestPtr = MediaController::RequestPtr;

void announce(const char* name, core::ObjectPtr object = nullptr) {
    core::NotificationCenter::defaultCenter().post(name, std::move(object));
}

void announceEitherWay(const RequestPtr& request, const char* name) {
    request->setDidFinishBlock([name](const RequestPtr& r) { announce(name, r); });
    request->setDidFailedBlock([name](const RequestPtr& r, const core::Error&) { announce(name, r); });
}

// Both completions of a composite call hand the execute request's GUID to the carrier and
// announce the carrier; `fill` first gives it its result on finish.
void announceCarrier(const RequestPtr& execute, const RequestPtr& carrier, const char* name,
                     std::function<void(const RequestPtr& execute)> fill = nullptr) {
    execute->setDidFinishBlock([carrier, name, fill](const RequestPtr& r) {
        if (fill) fill(r);
        carrier->senderGUID = r->senderGUID;
        announce(name, carrier);
    });
    execute->setDidFailedBlock([carrier, name](const RequestPtr& r, const core::Error&) {
        carrier->senderGUID = r->senderGUID;
        announce(name, carrier);
    });
}

void setIf(TamorParam& param, const TamorValue& value) {
    if (!value.empty()) param = value.json();
}

// A member is named by uid, anything else (a negated group id, or 0) by gid.
void setOwner(TamorParam& uid, TamorParam& gid, const TamorValue& owner) {
    const std::int64_t id = owner.toInt64();
    if (id > 0) uid = id;
    else gid = -id;
}

// The "response" object of an execute answer, or null.
const core::Json* executeResult(const RequestPtr& request) {
    auto answer = request->responseAs<execute_res>();
    return answer ? core::jsonFind(answer->JSON, "response") : nullptr;
}

template <class R>
std::shared_ptr<R> parsedList(const core::Json& list) {
    auto response = std::make_shared<R>();
    response->initWithDictionary(core::Json{{"response", list}});
    return response;
}

// The users of a photo's comment page, kept between the processing and finish steps.
struct UserList : core::Object {
    std::vector<std::shared_ptr<TamorUser>> users;
};

}  // namespace

std::shared_ptr<MediaController> MediaController::sharedController() {
    static const std::shared_ptr<MediaController> instance = create();
    return instance;
}

std::shared_ptr<MediaController> MediaController::create() { return std::make_shared<MediaController>(); }

void MediaController::send(const RequestPtr& request) {
    if (requestSender_) requestSender_(request);
    else TamorAPIController::Instance()->sendRequest(request);
}

void MediaController::cleanUp() {
    searchAudiosArray.clear();
    searchVideosArray.clear();
    searchVideoUids.clear();
    searchAudioUids.clear();
}

// --- Audio

RequestPtr MediaController::loadAudiosForUidInAlbumWithOffsetAndCount(const TamorValue& owner, const TamorValue& album,
                                                                      int offset, int count) {
    auto request = std::make_shared<audio_get_req>();
    setOwner(request->uid, request->gid, owner);
    setIf(request->album_id, album);
    request->count = count;
    request->offset = offset;
    announceEitherWay(request, kAudiosDidFinishLoadingWithStatus);
    send(request);
    return request;
}

RequestPtr MediaController::loadAudioRecomentationForUidWithOffsetAndCount(const TamorValue& uid, int offset,
                                                                           int count) {
    auto request = std::make_shared<audio_getRecommendations_req>();
    setIf(request->uid, uid);
    request->count = count;
    request->offset = offset;
    announceEitherWay(request, kAudioRecomendationDidFinishLoadingWithStatus);
    send(request);
    return request;
}

RequestPtr MediaController::searchAudiosWithOffsetAndCount(const std::string& query, int offset, int count) {
    if (query.empty()) {
        searchAudiosArray.clear();
        searchAudioUids.clear();
        lastSearchTime = core::Clock::now();
        core::NotificationCenter::defaultCenter().postValue(kAudioSearchResultsUpdated, 1);
        return nullptr;
    }
    if (offset == 0) totalAudioSearchCount = 0;
    searchingAudio = true;
    audioSearchFailed = false;  // an earlier failure is not this search's
    auto request = std::make_shared<audio_search_req>();
    request->requestTime = core::Clock::now();
    request->q = query;
    request->auto_complete = 1;
    request->count = count;
    request->offset = offset;
    std::weak_ptr<MediaController> weak = self<MediaController>();
    request->setDidFinishBlock([weak](const RequestPtr& r) {
        if (auto controller = weak.lock()) controller->audioSearchDidAnswer(r);
    });
    request->setDidFailedBlock([weak](const RequestPtr& r, const core::Error&) {
        if (auto controller = weak.lock()) controller->searchDidFail(r, false);
    });
    send(request);
    return request;
}

void MediaController::audioSearchDidAnswer(const RequestPtr& request) {
    if (!(request->requestTime > lastSearchTime)) return;
    auto search = std::static_pointer_cast<audio_search_req>(request);
    auto answer = request->responseAs<audio_search_res>();
    if (search->offset.asInt64() == 0) {
        searchAudiosArray.clear();
        searchAudioUids.clear();
        totalAudioSearchCount = answer ? answer->count.toInt() : 0;
    }
    if (answer && answer->audios)
        for (const auto& audio : *answer->audios) {
            if (!audio) continue;
            if (searchAudioUids.emplace(audio->aid.toInt64(), audio).second) searchAudiosArray.push_back(audio);
        }
    searchingAudio = false;
    audioSearchFailed = false;
    core::NotificationCenter::defaultCenter().postValue(kAudioSearchResultsUpdated, 1);
    lastSearchTime = request->requestTime;
}

// A search that the transport gave up on ends the searching state, unless a later search or a
// clearing has overtaken it; the list learns it from the number 0.
void MediaController::searchDidFail(const RequestPtr& request, bool video) {
    double& mark = video ? lastSearchTimeVideo : lastSearchTime;
    if (!(request->requestTime > mark)) return;
    (video ? searchingVideo : searchingAudio) = false;
    (video ? videoSearchFailed : audioSearchFailed) = true;
    core::NotificationCenter::defaultCenter().postValue(video ? kVideoSearchResultsUpdated : kAudioSearchResultsUpdated,
                                                        0);
    mark = request->requestTime;
}

void MediaController::deleteAudioWithAidAndOid(const TamorValue& aid, const TamorValue& oid) {
    auto request = std::make_shared<audio_delete_req>();
    setIf(request->aid, aid);
    setIf(request->oid, oid);
    send(request);
}

void MediaController::addAudioWithAidAndOidToGroup(const TamorValue& aid, const TamorValue& oid, const TamorValue& gid) {
    auto request = std::make_shared<audio_add_req>();
    setIf(request->aid, aid);
    setIf(request->gid, gid);
    setIf(request->oid, oid);
    send(request);
}

void MediaController::placeAudioWithAidAndOidAfterAidOrBefore(const TamorValue& aid, const TamorValue& oid,
                                                              const TamorValue& after, const TamorValue& before) {
    auto request = std::make_shared<audio_reorder_req>();
    setIf(request->aid, aid);
    setIf(request->oid, oid);
    setIf(request->after, after);
    setIf(request->before, before);
    send(request);
}

RequestPtr MediaController::loadMoreAlbumsForUidWithOffsetAndCount(const TamorValue& owner, int offset, int count) {
    auto request = std::make_shared<audio_getAlbums_req>();
    setOwner(request->uid, request->gid, owner);
    request->offset = offset;
    request->count = count;
    announceEitherWay(request, kAlbumsDidFinishLoadingWithStatus);
    send(request);
    return request;
}

// --- Video

RequestPtr MediaController::loadVideosForUidInAlbumWithOffsetAndCount(const TamorValue& owner, const TamorValue& album,
                                                                      int offset, int count) {
    auto request = std::make_shared<video_get_req>();
    setOwner(request->uid, request->gid, owner);
    setIf(request->aid, album);
    request->count = count;
    request->offset = offset;
    request->extended = 1;
    announceEitherWay(request, kVideosDidFinishLoadingWithStatus);
    send(request);
    return request;
}

RequestPtr MediaController::loadVideosProfileForUidWithOffsetAndCount(const TamorValue& uid, int offset, int count) {
    auto request = std::make_shared<video_getUserVideos_req>();
    setIf(request->uid, uid);
    request->count = count;
    request->offset = offset;
    announceEitherWay(request, kVideosProfileDidFinishLoadingWithStatus);
    send(request);
    return request;
}

RequestPtr MediaController::searchVideosWithOffsetAndCount(const std::string& query, int offset, int count) {
    if (query.empty()) {
        searchVideosArray.clear();
        searchVideoUids.clear();
        lastSearchTimeVideo = core::Clock::now();
        core::NotificationCenter::defaultCenter().postValue(kVideoSearchResultsUpdated, 1);
        return nullptr;
    }
    if (offset == 0) totalVideoSearchCount = 1;
    searchingVideo = true;
    videoSearchFailed = false;  // an earlier failure is not this search's
    auto request = std::make_shared<video_search_req>();
    request->requestTime = core::Clock::now();
    request->q = query;
    request->count = count;
    request->offset = offset;
    std::weak_ptr<MediaController> weak = self<MediaController>();
    request->setDidFinishBlock([weak](const RequestPtr& r) {
        if (auto controller = weak.lock()) controller->videoSearchDidAnswer(r);
    });
    request->setDidFailedBlock([weak](const RequestPtr& r, const core::Error&) {
        if (auto controller = weak.lock()) controller->searchDidFail(r, true);
    });
    send(request);
    return request;
}

void MediaController::videoSearchDidAnswer(const RequestPtr& request) {
    if (!(request->requestTime > lastSearchTimeVideo)) return;
    auto search = std::static_pointer_cast<video_search_req>(request);
    auto answer = request->responseAs<video_search_res>();
    if (search->offset.asInt64() == 0) {
        searchVideosArray.clear();
        searchVideoUids.clear();
        totalVideoSearchCount = 1;
    }
    bool added = false;
    if (answer && answer->videos)
        for (const auto& video : *answer->videos) {
            if (!video) continue;
            if (searchVideoUids.emplace(video->vid.toInt64(), video).second) {
                searchVideosArray.push_back(video);
                added = true;
            }
        }
    if (!added) totalVideoSearchCount = 0;
    searchingVideo = false;
    videoSearchFailed = false;
    core::NotificationCenter::defaultCenter().postValue(kVideoSearchResultsUpdated, 1);
    lastSearchTimeVideo = request->requestTime;
}

void MediaController::deleteVideoWithVidAndOid(const TamorValue& vid, const TamorValue& oid) {
    auto request = std::make_shared<video_delete_req>();
    setIf(request->vid, vid);
    setIf(request->oid, oid);
    send(request);
}

void MediaController::addVideoWithVidAndOid(const TamorValue& vid, const TamorValue& oid) {
    auto request = std::make_shared<video_add_req>();
    setIf(request->vid, vid);
    setIf(request->oid, oid);
    send(request);
}

RequestPtr MediaController::loadMoreVideoAlbumsForUidWithOffsetAndCount(const TamorValue& owner, int offset,
                                                                        int count) {
    auto request = std::make_shared<video_getAlbums_req>();
    setOwner(request->uid, request->gid, owner);
    request->offset = offset;
    request->count = count;
    announceEitherWay(request, kVideoAlbumsDidFinishLoadingWithStatus);
    send(request);
    return request;
}

// --- Photos

RequestPtr MediaController::loadPhotosForUidInAlbumWithOffsetAndCount(const TamorValue& owner, const TamorValue& album,
                                                                      int offset, int count) {
    if (album.toInt64() == 0) {
        auto request = std::make_shared<photos_getAll_req>();
        setIf(request->owner_id, owner);
        request->extended = 1;
        request->count = count;
        request->offset = offset;
        announceEitherWay(request, kPhotosAllDidFinishLoadingWithStatus);
        send(request);
        return request;
    }
    auto request = std::make_shared<photos_get_req>();
    setOwner(request->uid, request->gid, owner);
    request->aid = album.json();
    request->v = "4.1";
    request->limit = count;
    request->offset = offset;
    request->extended = 1;
    announceEitherWay(request, kPhotosDidFinishLoadingWithStatus);
    send(request);
    return request;
}

RequestPtr MediaController::loadPhotosForUidWithFeedAndFeedTypeWithOffsetAndCount(const TamorValue& owner,
                                                                                  const TamorValue& feed,
                                                                                  const TamorValue& feedType,
                                                                                  int offset, int count) {
    auto request = std::make_shared<photos_get_req>();
    setOwner(request->uid, request->gid, owner);
    request->v = "4.1";
    request->limit = count;
    request->offset = offset;
    setIf(request->feed, feed);
    setIf(request->feed_type, feedType);
    request->extended = 1;
    announceEitherWay(request, kPhotosDidFinishLoadingWithStatus);
    send(request);
    return request;
}

RequestPtr MediaController::loadPhotoForPidAndOwnerAndAccessKey(const TamorValue& pid, const TamorValue& owner,
                                                                const TamorValue& accessKey) {
    auto request = std::make_shared<photos_getById_req>();
    request->photos = owner.toString() + "_" + pid.toString();
    request->extended = 1;
    setIf(request->owner_id, owner);
    setIf(request->pid, pid);
    if (!accessKey.emptyText()) request->access_key = accessKey.json();
    request->setDidFinishBlock([](const RequestPtr& r) { announce(kPhotoDidLoaded, r); });
    send(request);
    return request;
}

RequestPtr MediaController::loadPhotosProfileForUidWithOffsetAndCount(const TamorValue& owner, const TamorValue& offset,
                                                                      const TamorValue& count) {
    auto request = std::make_shared<photos_getProfile_req>();
    setOwner(request->uid, request->gid, owner);
    setIf(request->limit, count);
    setIf(request->offset, offset);
    request->extended = 1;
    announceEitherWay(request, kPhotosProfileDidFinishLoadingWithStatus);
    send(request);
    return request;
}

RequestPtr MediaController::loadPhotosUserForUidWithOffsetAndCount(const TamorValue& uid, int offset, int count) {
    auto request = std::make_shared<photos_getUserPhotos_req>();
    setIf(request->uid, uid);
    request->count = count;
    request->offset = offset;
    request->extended = 1;
    announceEitherWay(request, kPhotosUserDidFinishLoadingWithStatus);
    send(request);
    return request;
}

void MediaController::deletePhotoWithPidAndOid(const TamorValue& pid, const TamorValue& oid) {
    auto request = std::make_shared<photos_delete_req>();
    setIf(request->pid, pid);
    setIf(request->oid, oid);
    send(request);
}

void MediaController::placePhotoWithPidAndOidAfterPidOrBefore(const TamorValue& pid, const TamorValue& oid,
                                                              const TamorValue& after, const TamorValue& before) {
    auto request = std::make_shared<photos_reorderPhotos_req>();
    setIf(request->pid, pid);
    setIf(request->after, after);
    setIf(request->before, before);
    setIf(request->oid, oid);
    send(request);
}

void MediaController::placePhotoAlbumWithAidAndOidAfterAidOrBefore(const TamorValue& aid, const TamorValue& oid,
                                                                   const TamorValue& after, const TamorValue& before) {
    auto request = std::make_shared<photos_reorderAlbums_req>();
    setIf(request->aid, aid);
    setIf(request->after, after);
    setIf(request->before, before);
    setIf(request->oid, oid);
    send(request);
}

void MediaController::movePhotoWithPidAndOidToAlbum(const TamorValue& pid, const TamorValue& oid,
                                                    const TamorValue& album) {
    auto request = std::make_shared<photos_move_req>();
    setIf(request->pid, pid);
    setIf(request->oid, oid);
    setIf(request->target_aid, album);
    send(request);
}

void MediaController::makePhotoWithPidAndOidCoverToAlbum(const TamorValue& pid, const TamorValue& oid,
                                                         const TamorValue& album) {
    auto request = std::make_shared<photos_makeCover_req>();
    setIf(request->pid, pid);
    setIf(request->oid, oid);
    setIf(request->aid, album);
    send(request);
}

namespace {

// A virtual album from one part of the albums script, or null when the part holds no photo.
template <class R>
std::shared_ptr<TamorPhotoAlbum> virtualAlbum(const core::Json& result, const char* key, bool mayBeEmptyList,
                                              std::int64_t aid, const char* titleKey, const TamorValue& owner) {
    const core::Json* list = core::jsonArrayIf(result, key);
    if (!list || (!mayBeEmptyList && list->empty())) return nullptr;
    auto parsed = parsedList<R>(*list);
    if (parsed->count.toInt64() == 0) return nullptr;
    auto album = std::make_shared<TamorPhotoAlbum>();
    if (aid != 0) album->aid = aid;
    album->size = parsed->count;
    if (parsed->photos && !parsed->photos->empty() && parsed->photos->front())
        album->thumb_src = parsed->photos->front()->src;
    album->title = core::Strings::localized(titleKey);
    album->owner_id = owner;
    return album;
}

}  // namespace

RequestPtr MediaController::loadMorePhotoAlbumsForUid(const TamorValue& owner) {
    auto carrier = std::make_shared<photos_getAlbums_req>();
    setOwner(carrier->uid, carrier->gid, owner);
    carrier->need_covers = 1;
    auto request = std::make_shared<execute_req>();
    request->code = media_script::photoAlbums(owner.toInt64());
    announceCarrier(request, carrier, kPhotoAlbumsDidFinishLoadingWithStatus, [carrier, owner](const RequestPtr& r) {
        static const core::Json none;
        const core::Json* found = executeResult(r);
        const core::Json& result = found ? *found : none;
        std::shared_ptr<photos_getAlbums_res> albums;
        if (const core::Json* real = core::jsonArrayIf(result, "albums")) albums = parsedList<photos_getAlbums_res>(*real);
        if (!albums) albums = std::make_shared<photos_getAlbums_res>();
        if (!albums->albums) albums->albums.emplace();
        const bool mine = owner.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id);
        const std::shared_ptr<TamorPhotoAlbum> virtuals[] = {
            virtualAlbum<photos_get_res>(result, "albums2", true, kSavedAlbum, "SavedPhotos", owner),
            virtualAlbum<photos_get_res>(result, "albums5", false, kWallAlbum, "WallPhotos", owner),
            virtualAlbum<photos_getUserPhotos_res>(result, "albums4", false, kTaggedAlbum,
                                                   mine ? "PhotosWithMe" : "PhotosWith", owner),
            virtualAlbum<photos_getAll_res>(result, "albums3", false, 0, "All photos", owner),
        };
        for (const auto& album : virtuals)
            if (album) albums->albums->insert(albums->albums->begin(), album);
        carrier->response = albums;
    });
    send(request);
    return request;
}

void MediaController::createPhotoAlbumWithNameWithDescriptionAndPrivacyAndGid(const std::string& name,
                                                                              const std::string& description,
                                                                              const TamorValue& privacy,
                                                                              const TamorValue& gid) {
    auto request = std::make_shared<photos_createAlbum_req>();
    request->description = description;
    setIf(request->privacy, privacy);
    setIf(request->comment_privacy, privacy);
    request->title = name;
    setIf(request->gid, gid);
    request->setDidFinishBlock([](const RequestPtr& r) { announce(kPhotoAlbumDidCreated, r); });
    request->setDidFailedBlock([](const RequestPtr&, const core::Error&) { announce(kPhotoAlbumDidCreated); });
    send(request);
}

void MediaController::deletePhotoAlbumWithAid(const TamorValue& aid) {
    auto request = std::make_shared<photos_deleteAlbum_req>();
    setIf(request->aid, aid);
    send(request);
}

// --- Likes and photo comments

void MediaController::addObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& item, const TamorValue& owner,
                                                                    const std::string& type,
                                                                    const TamorValue& accessKey) {
    auto request = std::make_shared<likes_add_req>();
    setIf(request->owner_id, owner);
    setIf(request->item_id, item);
    request->type = type;
    if (!accessKey.emptyText()) request->access_key = accessKey.json();
    // A refused like is no like: the likers list must not count it.
    request->setDidFinishBlock([](const RequestPtr& r) {
        if (r->response && r->response->isSuccess()) announce(kLikeDidAdded, r);
    });
    send(request);
}

void MediaController::deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& item, const TamorValue& owner,
                                                                       const std::string& type,
                                                                       const TamorValue& accessKey) {
    auto request = std::make_shared<likes_delete_req>();
    setIf(request->owner_id, owner);
    setIf(request->item_id, item);
    request->type = type;
    if (!accessKey.emptyText()) request->access_key = accessKey.json();
    send(request);
}

RequestPtr MediaController::loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(const TamorValue& item,
                                                                                       const TamorValue& owner,
                                                                                       const std::string& type,
                                                                                       int offset, int count,
                                                                                       bool friendsOnly) {
    auto carrier = std::make_shared<likes_getList_req>();
    setIf(carrier->item_id, item);
    carrier->offset = offset;
    carrier->count = count;
    setIf(carrier->owner_id, owner);
    carrier->type = type;
    carrier->friends_only = friendsOnly ? 1 : 0;
    auto request = std::make_shared<execute_req>();
    request->code = media_script::likers(item.toInt64(), owner.toInt64(), type, offset, count, friendsOnly);
    request->setProcessingBlock([carrier](const RequestPtr& r) {
        auto answer = r->responseAs<execute_res>();
        if (!answer) return;
        auto likes = std::make_shared<likes_getList_res>();
        likes->initWithDictionary(answer->JSON);
        carrier->response = likes;
    });
    announceCarrier(request, carrier, kLikeListDidLoaded);
    send(request);
    return request;
}

RequestPtr MediaController::loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue& pid,
                                                                              const TamorValue& owner, int offset,
                                                                              int count) {
    auto carrier = std::make_shared<photos_getComments_req>();
    carrier->count = count;
    carrier->offset = offset;
    setIf(carrier->owner_id, owner);
    setIf(carrier->pid, pid);
    auto request = std::make_shared<execute_req>();
    request->code = media_script::photoComments(pid.toInt64(), owner.toInt64(), offset, count);
    request->setProcessingBlock([carrier](const RequestPtr& r) {
        auto answer = r->responseAs<execute_res>();
        const core::Json* result = answer ? core::jsonObjectIf(answer->JSON, "response") : nullptr;
        if (!result) return;
        if (const core::Json* group = core::jsonObjectIf(*result, "ownerg"))
            if (auto g = TamorGroup::initWithDictionary(*group)) answer->customParams["group"] = g;
        if (const core::Json* user = core::jsonObjectIf(*result, "owneru"))
            if (auto u = TamorUser::initWithDictionary(*user)) answer->customParams["user"] = u;
        if (const core::Json* users = core::jsonArrayIf(*result, "users")) {
            auto list = std::make_shared<UserList>();
            for (const auto& element : *users)
                if (element.is_object())
                    if (auto u = TamorUser::initWithDictionary(element)) list->users.push_back(u);
            answer->customParams["users"] = list;
        }
        if (const core::Json* comments = core::jsonArrayIf(*result, "comments"))
            carrier->response = parsedList<photos_getComments_res>(*comments);
    });
    announceCarrier(request, carrier, kPhotosCommentsDidLoaded, [](const RequestPtr& r) {
        auto answer = r->responseAs<execute_res>();
        if (!answer) return;
        auto storage = APIStorage::sharedStorage();
        if (auto users = answer->customParam<UserList>("users"))
            for (const auto& user : users->users) storage->addUser(user);
        if (auto group = answer->customParam<TamorGroup>("group")) storage->addGroup(group);
        if (auto user = answer->customParam<TamorUser>("user")) storage->addUser(user);
    });
    send(request);
    return request;
}

void MediaController::addPhotoCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                               const std::shared_ptr<TamorComment>& comment) {
    if (!comment) return;
    auto request = std::make_shared<photos_createComment_req>();
    setIf(request->owner_id, owner);
    setIf(request->pid, pid);
    request->message = comment->text.json();
    setIf(request->reply_to_cid, comment->reply_to_cid);
    // Only a comment the service kept is announced: a refused one has no cid to show.
    request->setDidFinishBlock([comment](const RequestPtr& r) {
        auto answer = r->responseAs<photos_createComment_res>();
        if (!answer || !answer->isSuccess() || answer->cid.empty()) return;
        comment->cid = answer->cid;
        announce(kPhotoCommentAdded, comment);
    });
    send(request);
}

void MediaController::deletePhotoCommentForCidAndOwnerAndPid(const TamorValue& cid, const TamorValue& owner,
                                                             const TamorValue& pid) {
    auto request = std::make_shared<photos_deleteComment_req>();
    setIf(request->cid, cid);
    setIf(request->owner_id, owner);
    setIf(request->pid, pid);
    send(request);
}
