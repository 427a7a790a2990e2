// The model family's contract, shown on attachments and the four small attachment kinds.
#include <gtest/gtest.h>

#include "tests/SDK/model/ModelTestPrinting.h"

#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorCity.h"

namespace {

using core::Json;

std::shared_ptr<TamorAttachment> attachment(const char* json) { return TamorAttachment::initWithDictionary(Json::parse(json)); }

TEST(TamorAttachmentTest, ReadsByTypeAndArchivesTheOneObject) {
    struct Case {
        const char* in;
        const char* archive;  // "null" for nothing
    } cases[] = {
        {R"({"type":"posted_photo","posted_photo":{"pid":1,"src":"u"}})",
         R"({"type":"posted_photo","posted_photo":{"pid":1,"src":"u"}})"},
        {R"({"type":"photo"})", R"({"type":"photo","photo":{}})"},  // no object: an empty photo
        {R"({"type":"sticker","sticker":{"id":1}})", R"({"type":"sticker"})"},
        {R"({"photo":{"pid":1}})", R"({})"},
        {R"({"type":5,"photo":{"pid":1}})", R"({"type":5})"},
        {R"({"type":"message","message":{"mid":3}})", "null"},
        {R"({"type":"audio","audio":{"aid":1,"artist":" A ","performer":"P"}})",
         R"({"type":"audio","audio":{"aid":1,"artist":"A"}})"},
        {R"({"type":"doc","doc":{"did":2,"ext":"pdf"}})", R"({"type":"doc","doc":{"did":2,"ext":"pdf"}})"},
        {R"({"type":"wall","wall":{"id":4,"text":"x"}})", R"({"type":"wall","wall":{"id":4,"text":"x"}})"},
        {R"({"type":"video","video":{"id":5,"thumb":"t"}})",
         R"({"type":"video","video":{"vid":5,"thumb":"t","image":"t"}})"},
        {R"({"type":"page","page":{"pid":6,"gid":7,"title":"a &amp; b"}})",
         R"({"type":"page","page":{"pid":6,"gid":7,"title":"a & b"}})"},
        {R"({"type":"graffiti","graffiti":{"gid":8,"owner_id":-1,"src":"s","src_big":"b"}})",
         R"({"type":"graffiti","graffiti":{"gid":8,"owner_id":-1,"src":"s","src_big":"b"}})"},
        {R"({"type":"link","link":{"url":"http://x","title":"T&lt;","image_src":"i","description":"d<br>e"}})",
         R"({"type":"link","link":{"url":"http://x","title":"T<","image_src":"i","description":"d\ne"}})"},
        {R"({"type":"poll","poll":{"poll_id":9,"question":"Q &amp;"}})",
         R"({"type":"poll","poll":{"poll_id":9,"question":"Q &amp;"}})"},
        {R"({"type":"note","note":{"nid":10,"ncom":"2","owner_id":1,"title":"N"}})",
         R"({"type":"note","note":{"nid":10,"ncom":"2","owner_id":1,"title":"N"}})"},
        {R"({"type":"geo","geo":{"coordinates":"1.5 2.5","type":"point"}})",
         R"({"type":"geo","geo":{"coordinates":"1.5 2.5","type":"point"}})"},
    };
    for (const auto& c : cases) {
        auto a = attachment(c.in);
        EXPECT_EQ(a->serialize(), Json::parse(c.archive)) << c.in;
        EXPECT_EQ(a->frame, TamorAttachment::Frame{}) << c.in;
    }

    auto posted = attachment(cases[0].in);
    EXPECT_TRUE(posted->posted_photo);
    EXPECT_FALSE(posted->photo);
    EXPECT_TRUE(attachment(cases[5].in)->mess);
}

TEST(TamorAttachmentTest, FirstSetObjectWinsWhenBuiltByHand) {
    TamorAttachment a;
    a.type = "photo";
    a.video = TamorVideo::initWithDictionary(Json{{"vid", 1}});
    a.photo = TamorPhoto::initWithDictionary(Json{{"pid", 2}});
    a.mess = TamorMessage::initWithDictionary(Json{{"mid", 3}});
    EXPECT_EQ(a.serialize(), (Json{{"type", "photo"}, {"photo", {{"pid", 2}}}}));
}

TEST(TamorAttachmentTest, ArchivesOnlyWhatItHas) {
    EXPECT_TRUE(TamorObject::initWithDictionary(Json{{"a", 1}})->serialize().is_null());
    EXPECT_TRUE(TamorCity::initWithDictionary(Json{{"cid", 1}})->serialize().is_null());
    EXPECT_EQ(attachment_link::initWithDictionary(Json::object())->serialize(), Json::object());
    EXPECT_EQ(attachment_link::initWithDictionary(Json())->serialize(), Json::object());
}

TEST(TamorAttachmentTest, ArchiveKeepsKindsAndDecodesTextsOnceMore) {
    auto a = attachment(R"({"type":"photo","photo":{"pid":"12","aid":7,"width":1.5,"owner_id":-3,
        "text":"&amp;lt;b&amp;gt; &amp; co","likes":{"count":"4","user_likes":1}}})");
    // One level of escaping comes off when read...
    EXPECT_EQ(a->photo->text.toString(), "&lt;b&gt; & co");

    std::string error;
    auto back = std::dynamic_pointer_cast<TamorAttachment>(TamorObject::unarchive(TamorObject::archivedData(*a), &error));
    ASSERT_TRUE(back) << error;
    ASSERT_TRUE(back->photo);
    EXPECT_EQ(back->photo->pid.json(), Json("12"));
    EXPECT_EQ(back->photo->aid.json(), Json(7));
    EXPECT_TRUE(back->photo->width.json().is_number_float());
    EXPECT_EQ(back->photo->owner_id.toInt64(), -3);
    EXPECT_EQ(back->photo->likes->count.json(), Json("4"));
    // ...and the rebuilt object reads its archived text through the same unescaping.
    EXPECT_EQ(back->photo->text.toString(), "<b> & co");
}

}  // namespace
