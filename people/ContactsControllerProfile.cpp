// The full profile of a member, and the upload of the signed-in member's profile photo.
#include <filesystem>
#include <system_error>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorUser.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/ContactsScripts.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Url.h"
#include "storage/APIStorage.h"
#include "views/LoadingView.h"

namespace {

// The first element of the list under key, when it is a non-empty list.
const core::Json* firstOf(const core::Json& dict, const char* key) {
    const core::Json* list = core::jsonArrayIf(dict, key);
    return list && !list->empty() ? &list->front() : nullptr;
}

void takeNames(const core::Json& result, const char* key, TamorValue& first, TamorValue& last) {
    const core::Json* names = firstOf(result, key);
    if (!names) return;
    const core::Json* firstName = core::jsonFind(*names, "first_name");
    const core::Json* lastName = core::jsonFind(*names, "last_name");
    first = firstName ? TamorValue(*firstName) : TamorValue();
    last = lastName ? TamorValue(*lastName) : TamorValue();
}

// Builds the member from the profile script's result and merges it into the cache; nullptr
// when the result names no member.
std::shared_ptr<TamorUser> profileFromResult(const core::Json& result) {
    const core::Json* full = firstOf(result, "full");
    if (!full || !full->is_object()) return nullptr;
    auto user = TamorUser::initWithDictionary(*full);
    if (!user) return nullptr;
    auto storage = APIStorage::sharedStorage();

    // Relatives without a profile of their own come with negative ids; they cannot be shown.
    if (user->relatives)
        std::erase_if(*user->relatives, [](const auto& r) { return !r || r->uid.toInt64() < 0; });
    if (const core::Json* friendship = firstOf(result, "friend")) {
        const core::Json* status = core::jsonFind(*friendship, "friend_status");
        user->friendState = status ? TamorValue(*status) : TamorValue();
    }
    const core::Json* status = core::jsonObjectIf(result, "status");
    const core::Json* audio = status ? core::jsonObjectIf(*status, "audio") : nullptr;
    user->activity_audio = audio ? TamorAudio::initWithDictionary(*audio) : nullptr;
    takeNames(result, "full_ins", user->first_name_ins, user->last_name_ins);
    takeNames(result, "full_gen", user->first_name_gen, user->last_name_gen);
    takeNames(result, "full_dat", user->first_name_dat, user->last_name_dat);
    if (const core::Json* city = firstOf(result, "city"); city && city->is_object())
        if (auto object = TamorCity::initWithDictionary(*city)) storage->addCity(object);
    if (const core::Json* photos = core::jsonArrayIf(result, "photos")) {
        photos_getProfile_res page;
        page.initWithDictionary(core::Json{{"response", *photos}});
        user->photos = page.photos;
    } else {
        user->photos.reset();
    }
    if (const core::Json* relatives = core::jsonArrayIf(result, "ru"))
        for (const auto& r : *relatives)
            if (r.is_object())
                if (auto relative = TamorUser::initWithDictionary(r)) storage->addUser(relative);
    // The partner leads the relatives, typed by the kind of relation, which then reads 0.
    if (const core::Json* partner = firstOf(result, "rp"); partner && partner->is_object()) {
        if (auto p = TamorUser::initWithDictionary(*partner)) {
            storage->addUser(p);
            if (!user->relatives) user->relatives.emplace();
            auto relative = std::make_shared<TamorRelative>();
            relative->uid = p->uid;
            relative->type = std::to_string(user->relation.toInt64());
            user->relatives->insert(user->relatives->begin(), relative);
            user->relation = 0;
        }
    }
    // Saved, wall and tagged photos are not in the service's own photo count.
    if (user->counters)
        for (const char* key : {"wp", "wp2", "sp"})
            if (const core::Json* count = core::jsonFind(result, key); count && !count->is_null())
                user->counters->photos = core::jsonToInt64(*count) + user->counters->photos.toInt64();

    auto cached = storage->addUser(user);
    if (const core::Json* docs = core::jsonFind(result, "docs"); docs && !docs->is_null() && cached->counters)
        cached->counters->documents = core::jsonToInt64(*docs);
    return cached;
}

void removeFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

ContactsController::RequestPtr ContactsController::loadUser(std::int64_t uid) {
    auto request = std::make_shared<execute_req>();
    request->code = contacts_script::fullProfile(uid);
    request->setDidFinishBlock([](const RequestPtr& r) {
        auto answer = r->responseAs<execute_res>();
        const core::Json* result = answer ? core::jsonObjectIf(answer->JSON, "response") : nullptr;
        if (!result) return;
        if (auto user = profileFromResult(*result)) core::NotificationCenter::defaultCenter().post(kUserDidLoaded, user);
    });
    request->setDidFailedBlock([](const RequestPtr&, const core::Error&) {
        core::NotificationCenter::defaultCenter().post(kUserDidLoaded);
    });
    send(request);
    return request;
}

// --- Profile photo: upload address, multipart POST of the file, save call, profile reload.

void ContactsController::setProfileImage(const std::string& path) {
    uploadingImage = path;
    LoadingView::sharedLoadingView()->show();
    auto request = std::make_shared<photos_getProfileUploadServer_req>();
    std::weak_ptr<ContactsController> weak = self<ContactsController>();
    request->setDidFinishBlock([weak, path](const RequestPtr& r) {
        if (auto controller = weak.lock()) controller->profileUploadServerDidAnswer(r, path);
    });
    request->setDidFailedBlock([weak, path](const RequestPtr&, const core::Error&) {
        if (auto controller = weak.lock()) controller->profilePhotoUploadDidEnd(path);
    });
    send(request);
}

void ContactsController::profileUploadServerDidAnswer(const RequestPtr& request, const std::string& path) {
    auto answer = request->responseAs<photos_getProfileUploadServer_res>();
    if (!answer || answer->upload_url.emptyText()) {
        profilePhotoUploadDidEnd(path);
        return;
    }
    auto client = TamorAPIController::Instance();
    bool attached = false;
    net::Error error;
    net::Request upload = client->multipartFormRequestWithMethodPathParametersConstructingBodyWithBlockBaseURL(
        "POST", "", nullptr,
        [&](TamorStreamingMultipartFormData& form) {
            attached = form.appendPartWithFileURLNameError(net::url::fileURLWithPath(path), "photo", &error);
        },
        answer->upload_url.toString());
    if (!attached) {
        core::logWarning("profile photo: cannot read the file: " + error.description());
        profilePhotoUploadDidEnd(path);
        return;
    }
    std::weak_ptr<ContactsController> weak = self<ContactsController>();
    auto operation = TamorJSONRequestOperation::JSONRequestOperationWithRequestPrepareSuccessFailure(
        std::move(upload), nullptr,
        [weak, path](const net::Request&, const std::optional<net::Response>&, const std::optional<core::Json>& json) {
            if (auto controller = weak.lock()) controller->profilePhotoDidUpload(json.value_or(core::Json()), path);
        },
        [weak, path](const net::Request& r, const std::optional<net::Response>&, const net::Error& e,
                     const std::optional<core::Json>&) {
            core::logWarning("profile photo upload to " + core::redactUrl(r.url()) + " failed: " + e.description());
            if (auto controller = weak.lock()) controller->profilePhotoUploadDidEnd(path);
        });
    operation->setUploadProgressBlock([](long, std::int64_t sent, std::int64_t expected) {
        if (expected > 0)
            LoadingView::sharedLoadingView()->setProgress(static_cast<double>(sent) / static_cast<double>(expected));
    });
    client->enqueueHTTPRequestOperation(operation);
}

void ContactsController::profilePhotoDidUpload(const core::Json& answer, const std::string& path) {
    removeFile(path);
    if (!answer.is_object()) {
        profilePhotoUploadDidEnd(path);
        return;
    }
    auto save = std::make_shared<photos_saveProfilePhoto_req>();
    // Handed back as the upload server gave them, whatever their kind.
    const std::pair<TamorParam*, const char*> fields[] = {
        {&save->photo, "photo"}, {&save->hash, "hash"}, {&save->server, "server"}};
    for (auto [param, key] : fields)
        if (const core::Json* value = core::jsonFind(answer, key); value && !value->is_null()) *param = *value;
    std::weak_ptr<ContactsController> weak = self<ContactsController>();
    save->setDidFinishBlock([weak, path](const RequestPtr&) {
        auto controller = weak.lock();
        if (!controller) return;
        controller->loadUser(core::jsonToInt64(TamorAPIController::Instance()->user_id));
        controller->profilePhotoUploadDidEnd(path);
    });
    save->setDidFailedBlock([weak, path](const RequestPtr&, const core::Error&) {
        if (auto controller = weak.lock()) controller->profilePhotoUploadDidEnd(path);
    });
    send(save);
}

void ContactsController::profilePhotoUploadDidEnd(const std::string& path) {
    LoadingView::sharedLoadingView()->hide();
    removeFile(path);
    if (uploadingImage == path) uploadingImage.reset();
}
