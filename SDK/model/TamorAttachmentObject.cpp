#include "SDK/model/TamorAttachmentObject.h"

#include "SDK/model/ModelReading.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorVideo.h"

using namespace model;
using Type = TamorAttachmentObjectType;

namespace {

// The model object a kind carries, built from its archive; nullptr for kinds without one.
std::shared_ptr<TamorObject> objectFor(Type type, const core::Json& archive) {
    switch (type) {
        case Type::Place: return TamorGeo::initWithDictionary(archive);
        case Type::Photo: return TamorPhoto::initWithDictionary(archive);
        case Type::Audio: return TamorAudio::initWithDictionary(archive);
        case Type::Video: return TamorVideo::initWithDictionary(archive);
        case Type::WallPost: return TamorPost::initWithDictionary(archive);
        case Type::Document: return TamorDocument::initWithDictionary(archive);
        default: return nullptr;
    }
}

bool carriesObject(Type type) {
    switch (type) {
        case Type::Place:
        case Type::Photo:
        case Type::Audio:
        case Type::Video:
        case Type::WallPost:
        case Type::Document: return true;
        default: return false;
    }
}

}  // namespace

std::shared_ptr<TamorAttachmentObject> TamorAttachmentObject::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorAttachmentObject>();
    o->path = readValue(dict, "name");
    int code = readValue(dict, "type").toInt();
    o->type = static_cast<Type>(code);
    o->attachString = readValue(dict, "attach_string");
    const core::Json* archive = core::jsonFind(dict, "AttachObject");
    const core::Json none;
    if (o->type == Type::ForwardedMessages) {
        Messages list;
        if (archive && archive->is_array()) {
            list.reserve(archive->size());
            for (const core::Json& entry : *archive)
                if (entry.is_object()) list.push_back(TamorMessage::initWithDictionary(entry));
        }
        o->attachObject = std::move(list);
    } else if (carriesObject(o->type)) {
        o->attachObject = objectFor(o->type, archive ? *archive : none);
    }
    return o;
}

core::Json TamorAttachmentObject::serialize() const {
    core::Json d = core::Json::object();
    put(d, "name", path);
    put(d, "attach_string", attachString);
    d["type"] = static_cast<int>(type);
    if (type == Type::ForwardedMessages) {
        core::Json list = core::Json::array();
        if (const Messages* m = messages())
            for (const auto& message : *m)
                if (message) list.push_back(message->serialize());
        d["AttachObject"] = std::move(list);
    } else if (carriesObject(type)) {
        if (const auto* o = std::get_if<std::shared_ptr<TamorObject>>(&attachObject); o && *o) {
            core::Json archive = (*o)->serialize();
            if (!archive.is_null()) d["AttachObject"] = std::move(archive);
        }
    }
    return d;
}

std::string TamorAttachmentObject::attachStringFor(Type type, const std::string& ownerId, const std::string& itemId) {
    const char* prefix = nullptr;
    switch (type) {
        case Type::Photo: prefix = "photo"; break;
        case Type::Audio: prefix = "audio"; break;
        case Type::Video: prefix = "video"; break;
        case Type::WallPost: prefix = "wall"; break;
        case Type::Document: prefix = "doc"; break;
        default: return {};
    }
    return prefix + ownerId + "_" + itemId;
}
