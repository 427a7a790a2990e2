#include <gtest/gtest.h>

#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhoto.h"

using core::Json;
using Type = TamorAttachmentObjectType;

namespace {

std::shared_ptr<TamorAttachmentObject> roundTrip(const TamorAttachmentObject& o) {
    return TamorAttachmentObject::initWithDictionary(o.serialize());
}

}  // namespace

TEST(TamorAttachmentObject, ComposedAttachmentsSurviveTheDraftRoundTrip) {
    TamorAttachmentObject place;
    place.type = Type::Place;
    place.path = "http://maps.example/static?center=55.7%2C37.6";
    place.attachObject = std::static_pointer_cast<TamorObject>(
        TamorGeo::initWithDictionary({{"type", "point"}, {"coordinates", "55.7 37.6"}}));

    TamorAttachmentObject newPhoto;
    newPhoto.type = Type::NewPhoto;
    newPhoto.path = "4F2A";

    TamorAttachmentObject audio;
    audio.type = Type::Audio;
    audio.attachString = TamorAttachmentObject::attachStringFor(Type::Audio, "5", "4567");
    audio.attachObject = std::static_pointer_cast<TamorObject>(
        TamorAudio::initWithDictionary({{"aid", 4567}, {"owner_id", 5}, {"artist", "A"}, {"title", "T"}}));

    TamorAttachmentObject forwarded;
    forwarded.type = Type::ForwardedMessages;
    forwarded.attachObject = TamorAttachmentObject::Messages{
        TamorMessage::initWithDictionary({{"mid", 10}, {"body", "first"}}),
        TamorMessage::initWithDictionary({{"mid", 11}, {"body", "second [id5|Ann]"}})};

    auto p = roundTrip(place);
    EXPECT_EQ(p->type, Type::Place);
    EXPECT_EQ(p->path, place.path);
    ASSERT_TRUE(p->object<TamorGeo>());
    EXPECT_EQ(p->object<TamorGeo>()->latitude.toString(), "55.7");
    EXPECT_EQ(p->object<TamorGeo>()->longitude.toString(), "37.6");

    Json photoArchive = newPhoto.serialize();
    EXPECT_EQ(photoArchive, (Json{{"type", 1}, {"name", "4F2A"}}));
    auto np = roundTrip(newPhoto);
    EXPECT_EQ(np->type, Type::NewPhoto);
    EXPECT_EQ(np->path.toString(), "4F2A");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(np->attachObject));
    TamorAttachmentObject newVideo;
    newVideo.type = Type::NewVideo;
    newVideo.path = "/tmp/clip.mov";
    EXPECT_EQ(newVideo.serialize(), (Json{{"type", 2}, {"name", "/tmp/clip.mov"}}));

    auto a = roundTrip(audio);
    EXPECT_EQ(a->type, Type::Audio);
    EXPECT_EQ(a->attachString.toString(), "audio5_4567");
    ASSERT_TRUE(a->object<TamorAudio>());
    EXPECT_EQ(a->object<TamorAudio>()->aid.toInt(), 4567);
    EXPECT_EQ(a->serialize(), audio.serialize());

    auto f = roundTrip(forwarded);
    EXPECT_EQ(f->type, Type::ForwardedMessages);
    ASSERT_TRUE(f->messages() && f->messages()->size() == 2);
    EXPECT_EQ((*f->messages())[0]->mid.toInt(), 10);
    EXPECT_EQ((*f->messages())[1]->mid.toInt(), 11);
    EXPECT_EQ((*f->messages())[1]->body.toString(), "second Ann");
    EXPECT_GT((*f->messages())[1]->sizePortrait.height, 0);  // laid out anew
    EXPECT_FALSE(f->serialize().contains("attach_string"));
}

TEST(TamorAttachmentObject, MissingTypeAndMissingObjects) {
    auto o = TamorAttachmentObject::initWithDictionary(Json::object());
    EXPECT_EQ(o->type, Type::Place);
    ASSERT_TRUE(o->object<TamorGeo>());
    EXPECT_TRUE(o->object<TamorGeo>()->latitude.empty());

    TamorAttachmentObject photo;
    photo.type = Type::Photo;
    photo.attachString = "photo1_2";
    EXPECT_EQ(photo.serialize(), (Json{{"type", 4}, {"attach_string", "photo1_2"}}));
    TamorAttachmentObject none;
    none.type = Type::ForwardedMessages;
    EXPECT_EQ(none.serialize(), (Json{{"type", 7}, {"AttachObject", Json::array()}}));

    // Unknown codes and kinds without an object read no object; bad entries are skipped.
    for (int code : {1, 2, 3, 42, -1}) {
        auto x = TamorAttachmentObject::initWithDictionary({{"type", code}, {"AttachObject", {{"pid", 1}}}});
        EXPECT_TRUE(std::holds_alternative<std::monostate>(x->attachObject)) << code;
        EXPECT_FALSE(x->serialize().contains("AttachObject")) << code;
    }
    auto mixed = TamorAttachmentObject::initWithDictionary({{"type", 7}, {"AttachObject", Json::array({1, {{"mid", 3}}})}});
    EXPECT_EQ(mixed->messages()->size(), 1u);
}

TEST(TamorAttachmentObject, ReferenceStrings) {
    const struct {
        Type type;
        const char* ref;
    } cases[] = {{Type::Photo, "photo5_7"}, {Type::Audio, "audio5_7"},     {Type::Video, "video5_7"},
                 {Type::WallPost, "wall5_7"}, {Type::Document, "doc5_7"}, {Type::Place, ""},
                 {Type::NewPhoto, ""},        {Type::ForwardedMessages, ""}};
    for (const auto& c : cases) EXPECT_EQ(TamorAttachmentObject::attachStringFor(c.type, "5", "7"), c.ref);
}
