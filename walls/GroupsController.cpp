#include "walls/GroupsController.h"

#include "SDK/api/ScriptLiteral.h"
#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/BoardMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/GroupsMethods.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorCounters.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "storage/APIStorage.h"
#include "walls/GroupsNotifications.h"

namespace {

using tamor_script::number;

const core::Json& scriptResult(const std::shared_ptr<TamorRequest>& request) {
    static const core::Json none;
    auto answer = request ? request->responseAs<execute_res>() : nullptr;
    if (!answer) return none;
    const core::Json* found = core::jsonFind(answer->JSON, "response");
    return found ? *found : none;
}

void post(const char* name, core::ObjectPtr object) { core::NotificationCenter::defaultCenter().post(name, object); }

// A value the answer carries and that is not JSON null (absent reads as null too).
bool present(const core::Json& object, const char* key) {
    const core::Json* v = core::jsonFind(object, key);
    return v && !v->is_null();
}

}  // namespace

std::shared_ptr<GroupsController> GroupsController::sharedController() {
    static const std::shared_ptr<GroupsController> instance(new GroupsController());
    return instance;
}

void GroupsController::send(const std::shared_ptr<TamorRequest>& request) {
    TamorAPIController::Instance()->sendRequest(request);
}

// --- scripts ---

std::string GroupsController::membersScript(int count, int offset, std::int64_t gid) {
    return "var a = API.groups.getMembers({count:\"" + number(count) + "\", offset:\"" + number(offset) +
           "\", gid:\"" + number(gid) +
           "\", sort:\"id_asc\"});var b = API.getProfiles({\"fields\":\"uid,first_name,last_name,photo_rec,"
           "photo_medium_rec,online,online_mobile,can_write_private_message,last_seen,can_post,sex,photo_big\", "
           "\"uids\":a.users});return {\"users\":b, \"count\":a.count};";
}

std::string GroupsController::groupPageScript(std::int64_t gid) {
    return "var g = " + number(gid) +
           ";var gi = API.groups.getById({\"gid\":g, \"extended\":\"1\", \"fields\":\"place,can_post,wiki_page,city,"
           "country,description,start_date,finish_date,site\"})[0];var ph = API.photos.getAll({\"owner_id\":-g, "
           "\"count\":\"1\"});var docs = API.docs.get({\"oid\":-g, \"count\":\"1\"})[0];return {\"info\":gi, "
           "\"docs\":docs, \"photos\":ph, \"nmem\":API.groups.getMembers({\"gid\":g, \"count\":\"0\"}).count,"
           "\"nvid\":API.video.get({\"gid\":g, \"count\":\"1\"})[0], \"nalb\":API.photos.getAlbumsCount({\"gid\":g}), "
           "\"ntop\":API.board.getTopics({\"gid\":g, \"count\":\"1\"}).topics[0], \"naud\":API.audio.getCount({"
           "\"oid\":-g}), \"city\":API.places.getCityById({\"cids\":gi.city})[0], \"country\":API.places."
           "getCountryById({\"cids\":gi.country})[0], \"status\":API.status.get({\"uid\":-g}), \"can_add_topics\":"
           "API.board.getTopics({\"gid\":g, \"count\":\"1\"}).can_add_topics, \"wp\":API.photos.get({gid:g, "
           "aid:\"wall\", offset:\"0\", limit:\"1\", extended:\"1\", v:\"4.1\"})[0], \"sp\":API.photos.get({gid:g, "
           "aid:\"saved\", offset:\"0\", limit:\"1\", extended:\"1\", v:\"4.1\"})[0]};";
}

std::string GroupsController::topicCommentsScript(std::int64_t tid, std::int64_t gid, int offset, int count) {
    return "var comments = API.board.getComments({\"tid\":\"" + number(tid) + "\", \"gid\":\"" + number(gid) +
           "\", \"offset\":\"" + number(offset) + "\", \"count\":\"" + number(count) +
           "\", \"extended\":\"1\"});var users2 = API.getProfiles({\"fields\":\"uid,first_name,last_name\", "
           "\"uids\":comments@.reply_to_uid, \"name_case\":\"dat\"});var users3 = API.getProfiles({\"fields\":\"uid,"
           "first_name,last_name\", \"uids\":comments@.reply_to_uid});return {\"comments\": comments, \"users2\": "
           "users2, \"users3\": users3};";
}

// --- search ---

std::shared_ptr<TamorRequest> GroupsController::searchGroupsWithOffsetAndCount(const std::string& query, int offset,
                                                                               int count) {
    if (query.empty()) {
        searchGroupsArray.clear();
        searchGroupsUids_.clear();
        // Any answer still in flight was asked before now and will be dropped.
        lastSearchTimeGroups_ = core::Clock::now();
        core::NotificationCenter::defaultCenter().postValue(kGroupsSearchResultsUpdated, 1);
        return nullptr;
    }
    if (offset == 0) totalGroupsSearchCount = 0;
    searchingGroups = true;
    auto request = std::make_shared<groups_search_req>();
    request->requestTime = core::Clock::now();
    request->q = query;
    request->count = count;
    request->offset = offset;
    auto self = this->self<GroupsController>();
    request->setDidFinishBlock([self](const std::shared_ptr<TamorRequest>& r) { self->searchDidFinish(r); });
    send(request);
    return request;
}

void GroupsController::searchDidFinish(const std::shared_ptr<TamorRequest>& request) {
    auto search = std::dynamic_pointer_cast<groups_search_req>(request);
    if (!search) return;
    const double t = search->requestTime;
    if (t <= lastSearchTimeGroups_) return;
    auto answer = search->responseAs<groups_search_res>();
    if (search->offset.asInt64() == 0) {
        searchGroupsArray.clear();
        searchGroupsUids_.clear();
        totalGroupsSearchCount = answer ? answer->count.toInt() : 0;
    }
    if (answer && answer->groups) {
        for (const auto& group : *answer->groups) {
            const std::int64_t gid = group->gid.toInt64();
            if (searchGroupsUids_.count(gid)) continue;
            searchGroupsUids_[gid] = group;
            searchGroupsArray.push_back(group);
        }
    }
    searchingGroups = false;
    core::NotificationCenter::defaultCenter().postValue(kGroupsSearchResultsUpdated, 1);
    lastSearchTimeGroups_ = t;
}

void GroupsController::cleanUp() {
    searchGroupsArray.clear();
    searchGroupsUids_.clear();
}

// --- a member's groups, membership ---

std::shared_ptr<TamorRequest> GroupsController::loadGroupsForUid(std::int64_t uid) {
    auto request = std::make_shared<groups_get_req>();
    request->uid = uid;
    request->fields = "description";
    request->extended = 1;
    request->setDidFinishBlock([](const std::shared_ptr<TamorRequest>& r) { post(kGroupsDidFinishLoading, r); });
    request->setDidFailedBlock(
        [](const std::shared_ptr<TamorRequest>& r, const core::Error&) { post(kGroupsDidFinishLoading, r); });
    send(request);
    return request;
}

void GroupsController::joinToGroupWithGidNotSure(std::int64_t gid, std::optional<std::int64_t> notSure) {
    auto request = std::make_shared<groups_join_req>();
    request->gid = gid;
    if (notSure) request->not_sure = *notSure;
    send(request);
}

void GroupsController::leaveGroupWithGid(std::int64_t gid) {
    auto request = std::make_shared<groups_leave_req>();
    request->gid = gid;
    send(request);
}

// --- members ---

std::shared_ptr<TamorRequest> GroupsController::loadGroupMemebersForGidWithOffsetAndCount(std::int64_t gid,
                                                                                         int offset, int count) {
    auto carrier = std::make_shared<groups_getMembers_req>();
    carrier->gid = gid;
    carrier->offset = offset;
    carrier->count = count;
    auto request = std::make_shared<execute_req>();
    request->code = membersScript(count, offset, gid);
    request->setProcessingBlock([carrier](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<execute_res>();
        if (!answer) return;
        auto page = std::make_shared<groups_getMembers_res>();
        page->initWithDictionary(answer->JSON);
        carrier->response = page;
    });
    auto deliver = [carrier](const std::shared_ptr<TamorRequest>& r) {
        carrier->senderGUID = r->senderGUID;
        post(kGroupMembersDidFinishLoading, carrier);
    };
    request->setDidFinishBlock(deliver);
    request->setDidFailedBlock([deliver](const std::shared_ptr<TamorRequest>& r, const core::Error&) { deliver(r); });
    send(request);
    return request;
}

// --- group page ---

std::shared_ptr<TamorRequest> GroupsController::loadGroup(std::int64_t gid) {
    auto request = std::make_shared<execute_req>();
    request->code = groupPageScript(gid);
    auto self = this->self<GroupsController>();
    request->setDidFinishBlock([self](const std::shared_ptr<TamorRequest>& r) { self->groupPageDidLoad(r); });
    send(request);
    return request;
}

void GroupsController::groupPageDidLoad(const std::shared_ptr<TamorRequest>& request) {
    const core::Json& result = scriptResult(request);
    if (!result.is_object()) return;
    const core::Json* info = core::jsonObjectIf(result, "info");
    if (!info) return;
    auto storage = APIStorage::sharedStorage();
    auto group = storage->addGroup(TamorGroup::initWithDictionary(*info));
    if (!group) return;
    auto counters = std::make_shared<TamorCounters>();
    group->counters = counters;

    auto copy = [&](const char* key, TamorValue& into) {
        if (present(result, key)) into = *core::jsonFind(result, key);
    };
    copy("nalb", counters->albums);
    copy("naud", counters->audios);
    copy("nmem", counters->followers);
    copy("ntop", counters->topics);
    copy("nvid", counters->videos);
    copy("can_add_topics", group->can_add_topics);

    if (const core::Json* city = core::jsonObjectIf(result, "city")) storage->addCity(TamorCity::initWithDictionary(*city));
    if (const core::Json* status = core::jsonObjectIf(result, "status")) {
        if (auto text = TamorUtilities::replaceHTMLSymbols(core::jsonString(*status, "text"))) group->status = *text;
    }
    if (const core::Json* photos = core::jsonArrayIf(result, "photos"); photos && !photos->empty())
        counters->photos = (*photos)[0];
    // The wall and saved albums add to the photo count; an album the answer names as null
    // (the script could not read it) adds nothing.
    for (const char* album : {"wp", "sp"}) {
        const core::Json* v = core::jsonFind(result, album);
        if (v && v->is_null()) continue;
        counters->photos = counters->photos.toInt64() + (v ? core::jsonToInt64(*v) : 0);
    }
    if (const core::Json* docs = core::jsonFind(result, "docs"); !(docs && docs->is_null()))
        counters->documents = docs ? core::jsonToInt64(*docs) : std::int64_t{0};
    post(kGroupDidFinishLoading, group);
}

// --- board ---

std::shared_ptr<TamorRequest> GroupsController::loadGroupTopicsForGidWithOffsetAndCount(std::int64_t gid, int offset,
                                                                                       int count) {
    auto request = std::make_shared<board_getTopics_req>();
    request->gid = gid;
    request->offset = offset;
    request->count = count;
    request->extended = 1;
    request->order = 1;
    request->preview = 2;
    request->setDidFinishBlock([](const std::shared_ptr<TamorRequest>& r) {
        if (auto answer = r->responseAs<board_getTopics_res>(); answer && answer->profiles) {
            auto storage = APIStorage::sharedStorage();
            for (const auto& user : *answer->profiles) storage->addUser(user);
        }
        post(kGroupTopicsDidFinishLoading, r);
    });
    request->setDidFailedBlock(
        [](const std::shared_ptr<TamorRequest>& r, const core::Error&) { post(kGroupTopicsDidFinishLoading, r); });
    send(request);
    return request;
}

std::shared_ptr<TamorRequest> GroupsController::addGroupTopicToGidWithTopicAndMessage(std::int64_t gid,
                                                                                      const std::string& title,
                                                                                      const std::string& message) {
    auto request = std::make_shared<board_addTopic_req>();
    request->title = title;
    request->text = message;
    request->gid = gid;
    request->setDidFinishBlock([](const std::shared_ptr<TamorRequest>& r) {
        auto sent = std::static_pointer_cast<board_addTopic_req>(r);
        auto topic = std::make_shared<TamorTopic>();
        topic->last_comment = sent->text.asString();
        topic->title = sent->title.asString();
        if (auto answer = r->responseAs<board_addTopic_res>()) topic->tid = answer->tid;
        topic->comments = 1;
        topic->updated_by = TamorAPIController::Instance()->user_id;
        topic->updated = core::Clock::now();
        core::NotificationCenter::defaultCenter().post(kGroupTopicDidAdded, topic, {{"senderGUID", r->senderGUID}});
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>& r, const core::Error&) {
        core::NotificationCenter::defaultCenter().post(kGroupTopicDidAdded, nullptr, {{"senderGUID", r->senderGUID}});
    });
    send(request);
    return request;
}

void GroupsController::deleteGroupTopicFromGidWithTid(std::int64_t gid, std::int64_t tid) {
    auto request = std::make_shared<board_deleteTopic_req>();
    request->gid = gid;
    request->tid = tid;
    send(request);
}

void GroupsController::deleteTopicCommentForTidWithCidAndGid(std::int64_t tid, std::int64_t cid, std::int64_t gid) {
    auto request = std::make_shared<board_deleteComment_req>();
    request->tid = tid;
    request->cid = cid;
    request->gid = gid;
    send(request);
}

// --- topic comments ---

std::shared_ptr<TamorRequest> GroupsController::loadTopicCommentsForTidAndGidWithOffsetAndCount(std::int64_t tid,
                                                                                               std::int64_t gid,
                                                                                               int offset, int count) {
    auto carrier = std::make_shared<board_getComments_req>();
    carrier->tid = tid;
    carrier->gid = gid;
    carrier->offset = offset;
    carrier->extended = 1;
    carrier->count = count;
    auto request = std::make_shared<execute_req>();
    request->code = topicCommentsScript(tid, gid, offset, count);
    // Off the main thread: only the carrier's response and the answer's custom params are written.
    request->setProcessingBlock([carrier](const std::shared_ptr<TamorRequest>& r) { readTopicComments(r, carrier); });
    auto self = this->self<GroupsController>();
    request->setDidFinishBlock(
        [self, carrier](const std::shared_ptr<TamorRequest>& r) { self->topicCommentsDidLoad(r, carrier); });
    request->setDidFailedBlock([carrier](const std::shared_ptr<TamorRequest>& r, const core::Error&) {
        carrier->senderGUID = r->senderGUID;
        post(kTopicCommentsDidLoaded, carrier);
    });
    send(request);
    return request;
}

void GroupsController::readTopicComments(const std::shared_ptr<TamorRequest>& request,
                                         const std::shared_ptr<board_getComments_req>& carrier) {
    auto answer = request->responseAs<execute_res>();
    const core::Json& result = scriptResult(request);
    if (!answer || !result.is_object()) return;
    if (const core::Json* comments = core::jsonFind(result, "comments")) {
        auto page = std::make_shared<board_getComments_res>();
        page->initWithDictionary(core::Json{{"response", *comments}});
        carrier->response = page;
    }
    for (const char* key : {"users2", "users3"}) {
        if (const core::Json* users = core::jsonArrayIf(result, key)) {
            auto list = std::make_shared<users_get_res>();
            list->initWithDictionary(core::Json{{"response", *users}});
            answer->customParams[key] = list;
        }
    }
}

void GroupsController::topicCommentsDidLoad(const std::shared_ptr<TamorRequest>& request,
                                            const std::shared_ptr<board_getComments_req>& carrier) {
    auto storage = APIStorage::sharedStorage();
    if (auto page = carrier->responseAs<board_getComments_res>(); page && page->profiles)
        for (const auto& user : *page->profiles) storage->addUser(user);
    if (auto answer = request->responseAs<execute_res>()) {
        if (auto plain = answer->customParam<users_get_res>("users3"); plain && plain->users)
            for (const auto& user : *plain->users) storage->addUser(user);
        // The dative names are what a reply line shows ("to whom").
        if (auto dative = answer->customParam<users_get_res>("users2"); dative && dative->users)
            storage->addDativeNames(*dative->users);
    }
    carrier->senderGUID = request->senderGUID;
    post(kTopicCommentsDidLoaded, carrier);
}

void GroupsController::addTopicCommentForTidAndGidWithComment(std::int64_t tid, std::int64_t gid,
                                                              const std::shared_ptr<TamorComment>& comment) {
    if (!comment) return;
    auto request = std::make_shared<board_addComment_req>();
    request->tid = tid;
    request->gid = gid;
    request->text = comment->text.toString();
    request->setDidFinishBlock([comment](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<board_addComment_res>();
        comment->cid = answer ? answer->cid : TamorValue();
        post(kTopicCommentDidAdded, comment);
    });
    send(request);
}
