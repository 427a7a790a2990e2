#include "SDK/model/TamorNewsfeed.h"

#include "SDK/model/ModelReading.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/CountString.h"
#include "platform/core/Strings.h"

using namespace model;

namespace {

std::shared_ptr<TamorAttachment> photoAttachment(const core::Json& photo) {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "photo";
    a->photo = TamorPhoto::initWithDictionary(photo);
    return a;
}

// "added 5 photos" / "was tagged in 5 photos", by who the source is.
std::string photoItemText(bool tag, std::int64_t source, const TamorNewsfeed::UsersDict& users, const TamorValue& count) {
    bool she = false;
    if (source >= 1) {
        auto it = users.find(source);
        she = it != users.end() && it->second && !it->second->sex.empty() && it->second->sex.toInt() == 1;
    }
    const char* verb = tag ? (she ? "SheTagged" : "HeTagged") : source < 1 ? "ThisAdded" : she ? "SheAdded" : "HeAdded";
    static constexpr const char* kTagged[] = {"1 tphoto", "2 tphoto", "3 tphoto"};
    static constexpr const char* kAdded[] = {"1 aphoto", "2 aphoto", "3 aphoto"};
    const char* const* forms = tag ? kTagged : kAdded;
    using core::Strings;
    const std::string phrase = CountString::getCountStringForNumber(
        count, Strings::localized("No photos"), Strings::localized(forms[0]), Strings::localized(forms[1]),
        Strings::localized(forms[2]));
    std::string text = Strings::localized(verb);
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, phrase);
    return text;
}

}  // namespace

std::shared_ptr<TamorNewsfeed> TamorNewsfeed::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorNewsfeed>();
    o->readParamsWithUsersDict(dict, {});
    return o;
}

void TamorNewsfeed::readParamsWithUsersDict(const core::Json& item, const UsersDict& users) {
    date = readValue(item, "date");
    type = readValue(item, "type");
    source_id = readValue(item, "source_id");
    if (auto it = users.find(source_id.toInt64()); it != users.end()) sourceUser = it->second;
    const std::string kind = type.isString() ? type.toString() : std::string();
    if (kind == "post") {
        post_object = TamorPost::initWithDictionary(item);
        return;
    }
    if (kind != "photo" && kind != "photo_tag") return;

    auto post = std::make_shared<TamorPost>();
    post->from_id = source_id;
    post->date = date;
    post->attachments.emplace();
    // Counted form: the total first, then the photos this item lists.
    if (const core::Json* list = core::jsonArrayIf(item, kind + "s"); list && !list->empty()) {
        if ((*list)[0].is_number() || (*list)[0].is_string()) count = TamorValue((*list)[0]);
        for (std::size_t i = 1; i < list->size(); ++i)
            if ((*list)[i].is_object()) post->attachments->push_back(photoAttachment((*list)[i]));
    }
    post->text = photoItemText(kind == "photo_tag", source_id.toInt64(), users, count);
    post->calculateSize();
    post_object = std::move(post);
}

core::Json TamorNewsfeed::serialize() const {
    core::Json out = core::Json::object();
    put(out, "date", date);
    put(out, "type", type);
    put(out, "source_id", source_id);
    if (post_object) {
        core::Json post = post_object->serialize();
        if (post.is_object())
            for (auto& [k, v] : post.items()) out[k] = v;
    }
    return out;
}

std::shared_ptr<TamorNewsfeedComment> TamorNewsfeedComment::initWithDictionary(const core::Json& item) {
    auto o = std::make_shared<TamorNewsfeedComment>();
    o->date = readValue(item, "date");
    o->type = readValue(item, "type");
    o->source_id = readValue(item, "source_id");
    o->post_object = TamorPost::initWithDictionary(item);
    o->post_object->date = o->date;
    // The item is the photo itself; whatever attachments it lists are not shown.
    if (o->type.isString() && o->type.toString() == "photo")
        o->post_object->attachments = std::vector<std::shared_ptr<TamorAttachment>>{photoAttachment(item)};
    o->post_object->calculateSize();
    o->post_object->to_id = o->source_id;
    return o;
}
