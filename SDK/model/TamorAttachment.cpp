#include "SDK/model/TamorAttachment.h"

#include <array>

#include "SDK/model/ModelReading.h"

using namespace model;

namespace {

// Type, the key of its object (the same but for "message") and the field that holds it. The
// order is the order in which serialize looks for a set object.
template <class T>
using Slot = std::shared_ptr<T> TamorAttachment::*;

struct Kind {
    const char* type;
    const char* key;
    // Builds the object from the value under key (any kind: a missing or ill-kinded value
    // gives an empty object) into its field.
    void (*build)(TamorAttachment&, const core::Json&);
    const TamorObject* (*get)(const TamorAttachment&);
};

template <class T, Slot<T> field>
void buildInto(TamorAttachment& a, const core::Json& value) {
    a.*field = T::initWithDictionary(value);
}

template <class T, Slot<T> field>
const TamorObject* getFrom(const TamorAttachment& a) {
    return (a.*field).get();
}

#define TAMOR_KIND(type, key, Class, field) \
    Kind { type, key, &buildInto<Class, &TamorAttachment::field>, &getFrom<Class, &TamorAttachment::field> }

const std::array<Kind, 13> kKinds{{
    TAMOR_KIND("audio", "audio", TamorAudio, audio),
    TAMOR_KIND("doc", "doc", TamorDocument, doc),
    TAMOR_KIND("photo", "photo", TamorPhoto, photo),
    TAMOR_KIND("wall", "wall", TamorPost, wall),
    TAMOR_KIND("video", "video", TamorVideo, video),
    TAMOR_KIND("page", "page", attachment_page, page),
    TAMOR_KIND("posted_photo", "posted_photo", TamorPhoto, posted_photo),
    TAMOR_KIND("graffiti", "graffiti", attachment_graffiti, graffiti),
    TAMOR_KIND("link", "link", attachment_link, link),
    TAMOR_KIND("poll", "poll", TamorPoll, poll),
    TAMOR_KIND("note", "note", attachment_note, note),
    TAMOR_KIND("geo", "geo", TamorGeo, geo),
    TAMOR_KIND("message", "message", TamorMessage, mess),
}};

#undef TAMOR_KIND

}  // namespace

std::shared_ptr<TamorAttachment> TamorAttachment::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorAttachment>();
    o->type = readValue(dict, "type");
    if (!o->type.isString()) return o;
    const std::string& type = o->type.json().get_ref<const std::string&>();
    for (const Kind& k : kKinds) {
        if (type != k.type) continue;
        const core::Json* value = core::jsonFind(dict, k.key);
        k.build(*o, value ? *value : core::Json());
        break;
    }
    return o;
}

core::Json TamorAttachment::serialize() const {
    core::Json d = core::Json::object();
    put(d, "type", type);
    // Every kind but the forwarded message, in table order; the first set one is stored.
    for (std::size_t i = 0; i + 1 < kKinds.size(); ++i) {
        if (const TamorObject* object = kKinds[i].get(*this)) {
            putObject(d, kKinds[i].key, object);
            return d;
        }
    }
    if (mess) return nullptr;
    return d;
}
