// Photos, albums, videos, audio tracks and documents.
#include <gtest/gtest.h>

#include "tests/SDK/model/ModelTestPrinting.h"

#include "SDK/model/TamorAlbum.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPhotoAlbum.h"
#include "SDK/model/TamorVideo.h"
#include "SDK/util/TamorUtilities.h"

namespace {

using core::Json;

template <class T>
std::shared_ptr<T> rebuilt(const T& object) {
    return std::dynamic_pointer_cast<T>(TamorObject::unarchive(TamorObject::archivedData(object)));
}

TEST(MediaObjectsTest, Video) {
    auto v = TamorVideo::initWithDictionary(Json::parse(R"({
        "id":5,"owner_id":-2,"title":"T &amp; U","description":"D<br>E","thumb":"th","date":100,
        "files":{"mp4_360":"a","external":"b"},"player":"p","views":"9","duration":60,"link":"l",
        "privacy_comment":{"type":"friends"},"privacy_view":{"type":"all"},"can_comment":1})"));
    EXPECT_EQ(v->vid.json(), Json(5));
    EXPECT_EQ(v->image.json(), Json("th"));
    EXPECT_EQ(v->privacy_comment.toString(), "friends");
    EXPECT_EQ(v->privacy_view.toString(), "all");
    EXPECT_EQ(v->files["mp4_360"], "a");
    v->access_key = "k";

    auto back = rebuilt(*v);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serialize(), v->serialize());
    EXPECT_EQ(back->vid.json(), Json(5));
    EXPECT_EQ(back->title.toString(), "T & U");
    EXPECT_EQ(back->description.toString(), "D\nE");
    EXPECT_EQ(back->files, v->files);
    EXPECT_TRUE(back->privacy_comment.empty());
    EXPECT_TRUE(back->privacy_view.empty());
    EXPECT_TRUE(back->can_comment.empty());
    EXPECT_TRUE(back->access_key.empty());

    EXPECT_EQ(TamorVideo::initWithDictionary(Json::parse(R"({"vid":1,"id":2,"image":"i","thumb":"t"})"))->serialize(),
              Json::parse(R"({"vid":1,"image":"i","thumb":"t"})"));
    EXPECT_TRUE(TamorVideo::initWithDictionary(Json::parse(R"({"files":["a"],"privacy_view":"all"})"))->files.is_null());
}

TEST(MediaObjectsTest, AudioArtistAndTitle) {
    struct Case {
        const char* in;
        TamorValue artist, title;
    } cases[] = {
        {R"({"performer":" P\t","title":" x\t"})", "P", "x"},
        {R"({"artist":"","performer":"P"})", "P", {}},
        {R"({"artist":"   ","performer":"P"})", "", {}},  // blanks alone: empty, no fallback
        {R"({"artist":"A &amp; B","title":"\t&lt;3 "})", "A & B", "<3"},
        {R"({"artist":null,"performer":7})", 7, {}},
    };
    for (const auto& c : cases) {
        auto a = TamorAudio::initWithDictionary(Json::parse(c.in));
        EXPECT_EQ(a->artist, c.artist) << c.in;
        EXPECT_EQ(a->title, c.title) << c.in;
    }
    auto a = TamorAudio::initWithDictionary(Json::parse(
        R"({"aid":1,"owner_id":2,"artist":"A","title":"T","duration":"300","url":"u","lyrics_id":4,"genre":5})"));
    a->from_attach = true;
    auto back = rebuilt(*a);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serialize(), Json::parse(R"({"aid":1,"owner_id":2,"artist":"A","title":"T","duration":"300","url":"u","lyrics_id":4})"));
    EXPECT_FALSE(back->from_attach);
}

TEST(MediaObjectsTest, PhotoDocumentAndAlbums) {
    auto without = TamorPhoto::initWithDictionary(Json::parse(R"({"pid":1,"user_id":5})"));
    EXPECT_FALSE(without->likes);
    EXPECT_EQ(without->serialize(), (Json{{"pid", 1}}));
    auto with = TamorPhoto::initWithDictionary(Json::parse(R"({"pid":1,"likes":{"count":3},"text":"&quot;hi&quot;"})"));
    ASSERT_TRUE(with->likes);
    EXPECT_EQ(with->serialize(), Json::parse(R"({"pid":1,"likes":{"count":3},"text":"\"hi\""})"));
    EXPECT_FALSE(TamorPhoto::initWithDictionary(Json::parse(R"({"likes":[1]})"))->likes);

    auto photo = TamorPhoto::initWithDictionary(Json::parse(R"({"src_big":"b","src_xbig":"x"})"));
    EXPECT_EQ(TamorUtilities::srcForPhotoWithQuality(*photo, 2), "x");  // this process runs as a newer phone

    const char* doc = R"({"title":"R&eacute;sum&eacute;","did":1,"owner_id":2,"size":3,"url":"u","ext":"pdf",
                          "thumb":"t","thumb_s":"s","access_key":"k"})";
    auto d = rebuilt(*TamorDocument::initWithDictionary(Json::parse(doc)));
    ASSERT_TRUE(d);
    Json expected = Json::parse(doc);
    expected["title"] = "Résumé";
    EXPECT_EQ(d->serialize(), expected);

    auto album = TamorPhotoAlbum::initWithDictionary(Json::parse(R"({"aid":1,"title":"A&amp;B","created":1,"updated":2})"));
    EXPECT_FALSE(album->can_upload.toBool());
    EXPECT_EQ(album->title.toString(), "A&B");
    EXPECT_TRUE(album->serialize().is_null());
    EXPECT_EQ(TamorAlbum::initWithDictionary(Json::parse(R"({"album_id":"9"})"))->album_id.toInt(), 9);
}

}  // namespace
