// Tapped links: the router's destination opened, and the content behind ids and references
// fetched into the cache (through the engine's scripts) before its screen opens.
#include <cctype>
#include <cstdio>

#include "SDK/methods/AudioMethods.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorCounters.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorNote.h"
#include "SDK/model/TamorPage.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "SDK/model/TamorVideo.h"
#include "messaging/EngineScriptAnswer.h"
#include "messaging/LinkScreens.h"
#include "messaging/MessagesController.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/core/SystemOpener.h"
#include "platform/ui/AlertView.h"
#include "storage/APIStorage.h"

namespace {

using core::Json;

std::string replaceAllInLink(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// The engine's alerts answer to the engine without keeping it alive.
class LinkAlertDelegate : public ui::AlertViewDelegate {
public:
    explicit LinkAlertDelegate(std::weak_ptr<MessagesController> engine) : engine_(std::move(engine)) {}
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override {
        if (auto engine = engine_.lock()) engine->alertViewDidDismissWithButtonIndex(alert, index);
    }

private:
    std::weak_ptr<MessagesController> engine_;
};

std::shared_ptr<LinkAlertDelegate>& phoneAlertDelegate() {
    static std::shared_ptr<LinkAlertDelegate> delegate;
    return delegate;
}

void showLoading() {
    if (auto screens = LinkScreens::shared()) screens->showLoading();
}
void hideLoading() {
    if (auto screens = LinkScreens::shared()) screens->hideLoading();
}
void alert(const std::string& key) {
    core::logInfo("links: " + key);
    if (auto screens = LinkScreens::shared()) screens->showAlert(key);
}

// A text as a string literal of the service's script language.
std::string scriptString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A page's or note's HTML with the title the service gives it, so that the browser can show the
// page by its name: the service's HTML is a body without a head.
std::string titledHtml(const std::string& html, const std::string& title) {
    if (html.empty() || title.empty()) return html;
    std::string lower = html;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("<title") != std::string::npos) return html;
    std::string escaped;
    for (char c : title) {
        if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else if (c == '&') escaped += "&amp;";
        else escaped += c;
    }
    return "<title>" + escaped + "</title>" + html;
}

}  // namespace

std::shared_ptr<ui::View> MessagesController::takeShowFromView() {
    auto view = showFromView.lock();
    showFromView.reset();
    return view;
}

void MessagesController::openWall(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<TamorGroup>& group) {
    auto from = takeShowFromView();
    if (auto screens = LinkScreens::shared()) screens->showWall(user, group, from);
}

void MessagesController::openBrowser(const std::string& url) {
    auto from = takeShowFromView();
    if (auto screens = LinkScreens::shared()) screens->showBrowser(url, from);
}

void MessagesController::processLink(const FastAttributedStringCustomLink& link) {
    // Numbers are handed to the desktop's dialler, which the tablet reaches as well as the phone:
    // a number drawn as a link asks on both.
    const bool canDial = true;
    const LinkRoute route = routeLink(link, linkHosts, canDial);
    using Kind = LinkRoute::Kind;
    switch (route.kind) {
    case Kind::None: return;
    case Kind::Member: return showUser(route.id);
    case Kind::Community: return showGroup(route.id);
    case Kind::NewsSearch:
        if (auto screens = LinkScreens::shared()) screens->showNewsSearch(route.text, takeShowFromView());
        return;
    case Kind::System:
        // Mail addresses from other members' texts: the opener hands on only safe schemes.
        core::SystemOpener::open(route.text);
        return;
    case Kind::Phone: {
        callPhone = route.text;
        auto& delegate = phoneAlertDelegate();
        if (!delegate) delegate = std::make_shared<LinkAlertDelegate>(self<MessagesController>());
        std::string message = core::Strings::localized("CallPhone");
        message = replaceAllInLink(message, "%@", callPhone);
        auto box = std::make_shared<ui::AlertView>("", message, delegate, core::Strings::localized("No"),
                                                   std::vector<std::string>{core::Strings::localized("Yes")});
        box->setTag(kCallPhoneAlertTag);
        box->show();
        return;
    }
    case Kind::Video: return showVideoAccessKey(route.text, TamorValue());
    case Kind::ScreenName:
        openUrl = route.normalized;
        return showUserOrGroupWithDomain(route.text);
    case Kind::Browser: return openBrowser(route.text);
    }
}

// --- Members and communities

std::string MessagesController::memberScript(std::int64_t uid) {
    const std::string id = std::to_string(uid);
    return "var full = API.users.get({\"uids\":\"" + id +
           "\", \"fields\":\"uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,"
           "can_write_private_message,last_seen,can_post,sex,photo_big,city\"});"
           "var city = API.places.getCityById({\"cids\":full@.city});"
           "var full_gen = API.users.get({\"uids\":\"" + id + "\", \"name_case\":\"gen\"});"
           "var full_ins = API.users.get({\"uids\":\"" + id + "\", \"name_case\":\"ins\"});"
           "var profile_photos = API.photos.getProfile({\"uid\":\"" + id + "\", \"extended\":\"1\"});"
           "return {\"full\": full, \"city\": city, \"full_gen\": full_gen, \"full_ins\": full_ins, \"photos\": profile_photos};";
}

std::string MessagesController::communityScript(std::int64_t gid) {
    return "var g = " + std::to_string(gid) +
           ";var gi = API.groups.getById({\"gid\":g, \"extended\":\"1\", \"fields\":\"place,can_post,wiki_page,city,"
           "country,description,start_date,finish_date,site\"})[0];"
           "var ph = API.photos.getAll({\"owner_id\":-g, \"count\":\"1\"});"
           "return {\"info\":gi, \"photos\":ph, \"nmem\":API.groups.getMembers({\"gid\":g, \"count\":\"0\"}).count,"
           "\"nvid\":API.video.get({\"gid\":g, \"count\":\"1\"})[0], \"nalb\":API.photos.getAlbumsCount({\"gid\":g}), "
           "\"ntop\":API.board.getTopics({\"gid\":g, \"count\":\"1\"}).topics[0], \"naud\":API.audio.getCount({\"oid\":-g}), "
           "\"city\":API.places.getCityById({\"cids\":gi.city})[0], \"country\":API.places.getCountryById({\"cids\":gi.country})[0], "
           "\"status\":API.status.get({\"uid\":-g})};";
}

std::string MessagesController::postAuthorsScript(const std::string& uids, const std::string& gids) {
    return "var users = API.users.get({\"uids\":\"" + uids +
           "\", \"fields\":\"uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,"
           "can_write_private_message,last_seen,can_post,sex,photo_big\"});"
           "var groups = API.groups.getById({\"gids\":\"" + gids +
           "\", \"extended\":\"1\", \"fields\":\"can_post,place,wiki_page,city,country,description,start_date,"
           "finish_date,site\"});return {\"users\": users, \"groups\": groups};";
}

// The catalogue's screen-name resolution is utils.resolveScreenName: it answers the object's
// type ("user" or "group") and its object_id.
std::string MessagesController::screenNameScript(const std::string& name) {
    return "var r = API.utils.resolveScreenName({\"screen_name\":" + scriptString(name) +
           "});if (r.type == \"user\") { return {\"user\": API.users.get({\"uids\":r.object_id, \"fields\":\"" +
           std::string(kUserFields) +
           "\"})[0]}; } if (r.type == \"group\") { return {\"group\": API.groups.getById({\"gid\":r.object_id, "
           "\"extended\":\"1\", \"fields\":\"place,can_post,city,country,description,site\"})[0]}; } return null;";
}

void MessagesController::showUser(std::int64_t uid) {
    auto storage = APIStorage::sharedStorage();
    if (auto user = storage->getUser(uid)) return openWall(user, nullptr);
    showLoading();
    auto request = std::make_shared<execute_req>();
    request->code = memberScript(uid);
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        hideLoading();
        auto engine = weak.lock();
        if (!engine) return;
        const Json& result = engine_script::result(r);
        const Json* full = core::jsonArrayIf(result, "full");
        if (!full || full->empty()) return alert("UserLoadError");
        auto storage = APIStorage::sharedStorage();
        auto user = TamorUser::initWithDictionary(full->front());
        if (const Json* city = core::jsonArrayIf(result, "city"); city && !city->empty())
            storage->addCity(TamorCity::initWithDictionary(city->front()));
        const Json* ins = core::jsonArrayIf(result, "full_ins");
        const Json* gen = core::jsonArrayIf(result, "full_gen");
        if (ins && gen && !ins->empty() && !gen->empty()) {
            auto userIns = TamorUser::initWithDictionary(ins->front());
            auto userGen = TamorUser::initWithDictionary(gen->front());
            user->first_name_ins = userIns->first_name;
            user->last_name_ins = userIns->last_name;
            user->first_name_gen = userGen->first_name;
            user->last_name_gen = userGen->last_name;
        }
        user = storage->addUser(user);
        if (!user) return alert("UserLoadError");
        if (auto photos = engine_script::listPart<photos_getProfile_res>(result, "photos"))
            user->photos = photos->photos;
        else
            user->photos.reset();
        engine->openWall(user, nullptr);
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) { hideLoading(); });
    sendRequest(request);
}

void MessagesController::showGroup(std::int64_t gid) {
    auto storage = APIStorage::sharedStorage();
    if (auto group = storage->getGroup(gid)) return openWall(nullptr, group);
    showLoading();
    auto request = std::make_shared<execute_req>();
    request->code = communityScript(gid);
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        hideLoading();
        auto engine = weak.lock();
        if (!engine) return;
        const Json& result = engine_script::result(r);
        const Json* info = core::jsonObjectIf(result, "info");
        if (!info || core::jsonString(*info, "screen_name") == "club2147483647") return alert("GroupLoadError");
        auto storage = APIStorage::sharedStorage();
        auto group = storage->addGroup(TamorGroup::initWithDictionary(*info));
        if (!group) return alert("GroupLoadError");
        auto counters = std::make_shared<TamorCounters>();
        auto valueOf = [&](const char* key) -> const Json* {
            const Json* v = core::jsonFind(result, key);
            return v && !v->is_null() ? v : nullptr;
        };
        if (const Json* v = valueOf("nalb")) counters->albums = *v;
        if (const Json* v = valueOf("naud")) counters->audios = *v;
        if (const Json* v = valueOf("nmem")) counters->followers = *v;
        if (const Json* v = valueOf("ntop"); v && v->is_number()) counters->topics = *v;
        if (const Json* v = valueOf("nvid"); v && v->is_number()) counters->videos = *v;
        if (const Json* photos = core::jsonArrayIf(result, "photos"); photos && !photos->empty())
            counters->photos = photos->front();
        group->counters = counters;
        if (const Json* city = core::jsonObjectIf(result, "city")) storage->addCity(TamorCity::initWithDictionary(*city));
        if (const Json* status = core::jsonObjectIf(result, "status"))
            if (const Json* text = core::jsonFind(*status, "text")) group->status = *text;
        engine->openWall(nullptr, group);
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) { hideLoading(); });
    sendRequest(request);
}

void MessagesController::showUserOrGroupWithDomain(const std::string& domain) {
    auto storage = APIStorage::sharedStorage();
    if (auto known = storage->getUidForDomain(domain)) return *known <= 0 ? showGroup(-*known) : showUser(*known);
    showLoading();
    auto request = std::make_shared<execute_req>();
    request->code = screenNameScript(domain);
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak, domain](const std::shared_ptr<TamorRequest>& r) {
        hideLoading();
        auto engine = weak.lock();
        if (!engine) return;
        const Json& result = engine_script::result(r);
        auto storage = APIStorage::sharedStorage();
        if (const Json* found = core::jsonObjectIf(result, "user")) {
            auto user = storage->addUser(TamorUser::initWithDictionary(*found));
            if (user) {
                storage->setUidForDomain(user->uid, domain);
                return engine->openWall(user, nullptr);
            }
        } else if (const Json* found = core::jsonObjectIf(result, "group")) {
            auto group = storage->addGroup(TamorGroup::initWithDictionary(*found));
            if (group) {
                storage->setUidForDomain(-group->gid.toInt64(), domain);
                return engine->openWall(nullptr, group);
            }
        }
        engine->openBrowser(engine->openUrl);
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) { hideLoading(); });
    sendRequest(request);
}

// --- Posts, videos, audio, pages and notes

void MessagesController::showWallPostWithPidWithOwnerOrPostObject(const std::shared_ptr<TamorPost>& post) {
    if (!post) return;
    auto storage = APIStorage::sharedStorage();
    std::string uids, gids;
    bool missing = false;
    for (const TamorValue* id : {&post->from_id, &post->cpy_owner_id}) {
        if (id->empty()) continue;
        const std::int64_t v = id->toInt64();
        std::string& list = v >= 1 ? uids : gids;
        if (!list.empty()) list += ",";
        list += std::to_string(v >= 1 ? v : -v);
        missing = missing || (v >= 1 ? !storage->getUser(v) : !storage->getGroup(-v));
    }
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    auto open = [weak, post] {
        auto engine = weak.lock();
        if (!engine) return;
        auto from = engine->takeShowFromView();
        if (auto screens = LinkScreens::shared()) screens->showPostComments(post, from);
    };
    if (!missing) return open();
    showLoading();
    auto request = std::make_shared<execute_req>();
    request->code = postAuthorsScript(uids, gids);
    request->setDidFinishBlock([open](const std::shared_ptr<TamorRequest>& r) {
        hideLoading();
        const Json& result = engine_script::result(r);
        auto storage = APIStorage::sharedStorage();
        if (const Json* users = core::jsonArrayIf(result, "users"))
            for (const Json& u : *users)
                if (u.is_object()) storage->addUser(TamorUser::initWithDictionary(u));
        if (const Json* groups = core::jsonArrayIf(result, "groups"))
            for (const Json& g : *groups)
                if (g.is_object()) storage->addGroup(TamorGroup::initWithDictionary(g));
        open();
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) { hideLoading(); });
    sendRequest(request);
}

void MessagesController::showVideoAccessKey(const std::string& video, const TamorValue& accessKey) {
    showLoading();
    auto request = std::make_shared<video_get_req>();
    request->videos = video;
    if (!accessKey.emptyText()) request->access_key = accessKey.json();
    request->extended = 1;
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        hideLoading();
        auto engine = weak.lock();
        auto answer = r->responseAs<video_get_res>();
        if (!engine || !answer || !answer->videos || answer->videos->empty() || !answer->videos->front())
            return alert("VideoAlert");
        auto from = engine->takeShowFromView();
        if (auto screens = LinkScreens::shared()) screens->showVideoComments(answer->videos->front(), from);
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        hideLoading();
        alert("VideoAlert");
    });
    sendRequest(request);
}

void MessagesController::showAudioWithOwnerAndPlayNumAndArray(
    const std::string& ids, std::int64_t playNum, const std::map<std::string, std::shared_ptr<TamorAudio>>& byAid) {
    audioDictionary.clear();
    for (const auto& [aid, audio] : byAid) audioDictionary[aid] = audio;
    auto request = std::make_shared<audio_getById_req>();
    request->audios = ids;
    lastAudioQuery = request;
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak, playNum](const std::shared_ptr<TamorRequest>& r) {
        auto engine = weak.lock();
        if (!engine || r != engine->lastAudioQuery) return;  // a later tap took over
        auto answer = r->responseAs<audio_getById_res>();
        if (!answer || !answer->audios || answer->audios->empty()) return;
        std::vector<std::shared_ptr<TamorAudio>> list;
        int index = 0;
        for (const auto& track : *answer->audios) {
            if (!track) continue;
            track->from_attach = true;
            auto tapped = engine->audioDictionary.find(track->aid.toString());
            if (tapped != engine->audioDictionary.end())
                if (auto mine = std::dynamic_pointer_cast<TamorAudio>(tapped->second)) mine->url = track->url;
            if (track->aid.toInt64() == playNum) index = static_cast<int>(list.size());
            list.push_back(track);
        }
        if (auto screens = LinkScreens::shared()) screens->playAudioList(list, index);
    });
    sendRequest(request);
}

void MessagesController::showPageWithGidAndTitle(const TamorValue& pid, const TamorValue& gid, const TamorValue& title) {
    auto request = std::make_shared<pages_get_req>();
    if (!pid.empty()) request->pid = pid.json();
    request->gid = gid.json();
    request->title = title.json();
    request->need_html = 1;
    showLoading();
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        hideLoading();
        auto engine = weak.lock();
        if (!engine) return;
        auto answer = r->responseAs<pages_get_res>();
        const std::string html =
            answer && answer->p ? titledHtml(answer->p->html.toString(), answer->p->title.toString()) : std::string();
        auto from = engine->takeShowFromView();
        if (auto screens = LinkScreens::shared()) screens->showBrowserHtml(html, engine->webBaseUrl(), from);
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) { hideLoading(); });
    sendRequest(request);
}

void MessagesController::showNoteWithOwner(const TamorValue& nid, const TamorValue& owner) {
    showLoading();
    auto request = std::make_shared<notes_getById_req>();
    request->nid = nid.json();
    request->owner_id = owner.json();
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        hideLoading();
        auto engine = weak.lock();
        if (!engine) return;
        auto answer = r->responseAs<notes_getById_res>();
        const std::string text =
            answer && answer->n ? titledHtml(answer->n->text.toString(), answer->n->title.toString()) : std::string();
        auto from = engine->takeShowFromView();
        if (auto screens = LinkScreens::shared()) screens->showBrowserHtml(text, engine->webBaseUrl(), from);
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) { hideLoading(); });
    sendRequest(request);
}
