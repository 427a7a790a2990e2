// Reading, archiving and the feed and full-view layout of posts, on a phone of 320 by 480.
#include <gtest/gtest.h>

#include <cmath>

#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorPost.h"
#include "tests/SDK/posts/PostsTestSupport.h"

namespace {

using namespace posts_test;

class TamorPostTest : public ::testing::Test {
protected:
    DeviceScope phone{core::DeviceProfile::phone()};
};

std::shared_ptr<TamorPost> post(const char* text) { return TamorPost::initWithDictionary(json(text)); }

TEST_F(TamorPostTest, ReadsFallbacksAndRepostRule) {
    auto p = post(R"({"post_id":7,"source_id":-3,"text":"hi [id5|Ann] &amp; you","date":9})");
    EXPECT_EQ(p->id.toInt(), 7);
    EXPECT_EQ(p->from_id.toInt(), -3);
    EXPECT_EQ(p->to_id.toInt(), -3);  // the author's own wall
    EXPECT_EQ(p->text.toString(), "hi Ann & you");
    EXPECT_EQ(p->textUnparsed.toString(), "hi [id5|Ann] & you");
    ASSERT_EQ(p->customLinks->size(), 1u);
    EXPECT_EQ(p->customLinks->front().url, "id5");

    struct Case {
        const char* in;
        bool repost;
    } cases[] = {
        {R"({"from_id":5,"copy_owner_id":5})", false},  // own post naming itself: plain
        {R"({"from_id":5,"copy_owner_id":"5","copy_text":""})", false},
        {R"({"from_id":5,"copy_owner_id":5,"copy_text":"mine"})", true},
        {R"({"from_id":5,"copy_owner_id":6})", true},
    };
    for (const auto& c : cases) EXPECT_EQ(post(c.in)->isRepost(), c.repost) << c.in;
}

TEST_F(TamorPostTest, GeoBecomesAnAttachmentAndTheArchiveKeepsMarkup) {
    auto p = post(R"({"id":1,"from_id":2,"to_id":3,"text":"[club7|Cats] go","copy_text":"x [id1|A]",
                      "copy_owner_id":4,"attachments":[{"type":"audio","audio":{"aid":1}}],
                      "geo":{"type":"point","coordinates":"1 2"},"copy_comment_id":5})");
    ASSERT_TRUE(p->attachments);
    ASSERT_EQ(p->attachments->size(), 2u);
    EXPECT_EQ(p->attachments->back()->type.toString(), "geo");
    ASSERT_TRUE(p->attachments->back()->geo);

    core::Json archive = p->serialize();
    EXPECT_EQ(archive["text"], "[club7|Cats] go");
    EXPECT_EQ(archive["copy_text"], "x [id1|A]");
    EXPECT_FALSE(archive.contains("copy_comment_id"));
    EXPECT_FALSE(archive.contains("geo"));
    EXPECT_EQ(archive["attachments"].size(), 2u);

    auto back = TamorPost::initWithDictionary(archive);
    EXPECT_EQ(back->text.toString(), "Cats go");
    EXPECT_EQ(back->customLinks, p->customLinks);
    EXPECT_EQ(back->customLinksCopy, p->customLinksCopy);
    EXPECT_EQ(back->serialize(), archive);
    EXPECT_EQ(back->heightPortrait, p->heightPortrait);
}

TEST_F(TamorPostTest, TextHeightsAndHeaderOffsets) {
    auto empty = post("{}");
    EXPECT_EQ(empty->attrStr, nullptr);
    EXPECT_EQ(empty->heightPortrait, 62);
    EXPECT_EQ(empty->heightLandscape, 62);
    EXPECT_EQ(empty->heightPortraitView, 45);
    EXPECT_EQ(empty->heightLandscapeView, 45);

    const auto feed = measured("Hello", 14, 320 - 66, 480 - 66);
    const auto view = measured("Hello", 15, 320 - 18, 480 - 18);
    struct Case {
        const char* in;
        float extra;  // repost and signer lines
    } cases[] = {
        {R"({"text":"Hello"})", 0},
        {R"({"text":"Hello","from_id":1,"copy_owner_id":2})", 22},
        {R"({"text":"Hello","signer_id":8})", 22},
        {R"({"text":"Hello","from_id":1,"copy_owner_id":2,"signer_id":8})", 44},
    };
    for (const auto& c : cases) {
        auto p = post(c.in);
        EXPECT_EQ(p->heightPortrait, std::max(62.f, std::ceil(feed.portraitSize.height + c.extra + 54))) << c.in;
        EXPECT_EQ(p->heightLandscape, std::max(62.f, std::ceil(feed.landscapeSize.height + c.extra + 54))) << c.in;
        EXPECT_EQ(p->heightPortraitView, std::ceil(view.portraitSize.height + c.extra + 43)) << c.in;
        EXPECT_EQ(p->heightLandscapeView, std::ceil(view.landscapeSize.height + c.extra + 43)) << c.in;
    }

    // A repost without text of its own: the header alone counts as text above the block.
    auto bare = post(R"({"from_id":1,"copy_owner_id":2})");
    EXPECT_EQ(bare->heightPortraitView, std::ceil(22.f + 30 + 7 + 6));
}

TEST_F(TamorPostTest, ComposedPostIsParsedOnceByCalculateSize) {
    TamorPost p;
    p.text = "to [id5|Ann]";
    p.cpy_text = "[club1|G]";
    p.calculateSize();
    EXPECT_EQ(p.text.toString(), "to Ann");
    EXPECT_EQ(p.cpy_text.toString(), "G");
    ASSERT_TRUE(p.attrStr);
    p.calculateSize();  // the links exist now: not parsed again
    EXPECT_EQ(p.customLinks->size(), 1u);
}

TEST_F(TamorPostTest, AttachmentFramesAndHeights) {
    const char* audio = R"({"type":"audio","audio":{"aid":1}})";
    const char* titledLink = R"({"type":"link","link":{"url":"http://a","title":"T"}})";
    struct Case {
        std::string text;
        std::vector<std::string> attachments;
        float attachHeight;
    } cases[] = {
        {"", {titledLink}, 30},
        {"", {R"({"type":"link","link":{"url":"http://a"}})"}, 16},
        {"x", {titledLink}, 16 + 9},
        {"", {audio, R"({"type":"video","video":{"vid":1}})"}, 43 + 6 + 80},
        {"", {R"({"type":"doc","doc":{"did":1,"thumb":"t"}})", R"({"type":"doc","doc":{"did":1}})"}, 100 + 6 + 20},
        {"", {R"({"type":"graffiti","graffiti":{"gid":1}})", R"({"type":"poll","poll":{"poll_id":1}})",
              R"({"type":"geo","geo":{"type":"point"}})"}, 50 + 30 + 52 + 12},
        {"", {R"({"type":"page","page":{"pid":1}})", R"({"type":"note","note":{"nid":1}})"}, 30 + 6 + 30},
        {"", {R"({"type":"wall","wall":{"id":1}})", R"({"type":"sticker"})"}, 0},
    };
    for (const auto& c : cases) {
        core::Json d = core::Json::object();
        if (!c.text.empty()) d["text"] = c.text;
        d["attachments"] = core::Json::array();
        for (const auto& a : c.attachments) d["attachments"].push_back(core::Json::parse(a));
        auto p = TamorPost::initWithDictionary(d);
        EXPECT_EQ(p->attachHeight, c.attachHeight) << d.dump();
        const float text = c.text.empty() ? 0 : measured(c.text, 14, 254, 414).portraitSize.height;
        EXPECT_EQ(p->heightPortrait, std::max(62.f, std::ceil(text + c.attachHeight + 54))) << d.dump();
    }

    auto linked = post(R"({"text":"see","attachments":[{"type":"link","link":{"url":"http://a","title":"T"}}]})");
    EXPECT_TRUE(linked->attachments->front()->link->title.empty());
    EXPECT_EQ(linked->attachments->front()->frame, (TamorAttachment::Frame{0, 0, 0, 16}));

    auto page = post(R"({"attachments":[{"type":"page","page":{"pid":1,"title":"Rules"}}]})");
    const auto& f = page->attachments->front()->frame;
    EXPECT_GT(f.width, 0);
    EXPECT_LE(f.width, 254);
    EXPECT_EQ(f.height, 30);
}

TEST_F(TamorPostTest, MosaicBlock) {
    // A photo without a size is square: the phone's whole 248-point box.
    const char* photo = R"({"type":"photo","photo":{"pid":1}})";
    const char* audio = R"({"type":"audio","audio":{"aid":1}})";
    auto build = [](const std::string& text, std::vector<const char*> attachments) {
        core::Json d = {{"attachments", core::Json::array()}};
        if (!text.empty()) d["text"] = text;
        for (const char* a : attachments) d["attachments"].push_back(core::Json::parse(a));
        return TamorPost::initWithDictionary(d);
    };

    auto photosOnly = build("", {photo});
    EXPECT_EQ(photosOnly->attachments->front()->frame, (TamorAttachment::Frame{0, 0, 248, 248}));
    EXPECT_EQ(photosOnly->attachHeight, 248 + 4);
    EXPECT_EQ(photosOnly->heightPortrait, 248 + 4 + 54);
    EXPECT_EQ(photosOnly->heightPortraitView, 248 + 4 + 45);

    auto mixed = build("Look", {audio, photo});
    EXPECT_TRUE(mixed->attachments->front()->photo);  // photos first
    EXPECT_EQ(mixed->attachHeight, 43 + 6 + 248 + 9);
    const float text = measured("Look", 14, 254, 414).portraitSize.height;
    EXPECT_EQ(mixed->heightPortrait, std::ceil(text + 43 + 6 + 248 + 9 + 54));

    DeviceScope tablet{core::DeviceProfile::tablet()};
    EXPECT_EQ(build("", {photo})->attachments->front()->frame, (TamorAttachment::Frame{0, 0, 320, 320}));
}

}  // namespace

// The feed builds a long text only as far as its preview shows; opening it builds and
// measures the whole text, links past the preview included, and the heights follow.
TEST_F(TamorPostTest, LongFeedTextIsBuiltWholeWhenOpened) {
    std::string text;
    while (text.size() < 20000) text += "a long walk along the river in the rain ";
    text += "tamor.ru/id5";
    core::Json in = {{"text", text}};
    auto p = TamorPost::initWithDictionary(in);
    ASSERT_TRUE(p->attrStr);
    EXPECT_LT(p->attrStr->attrString.length(), text.size());
    const auto cut = p->sizeText.portraitSizeTruncated;
    EXPECT_NE(cut.height, 0);
    EXPECT_TRUE(p->attrStr->mutableLinks.empty());

    p->setExpanded(true);
    EXPECT_TRUE(p->expanded);
    EXPECT_EQ(p->attrStr->attrString.string(), text);
    ASSERT_EQ(p->attrStr->mutableLinks.size(), 1u);
    EXPECT_EQ(p->attrStr->mutableLinks[0].url, "http://tamor.ru/id5");
    const auto whole = measured(text, 14, 320 - 66, 480 - 66);
    EXPECT_EQ(p->sizeText.portraitSize, whole.portraitSize);
    EXPECT_EQ(p->sizeText.landscapeSize, whole.landscapeSize);
    EXPECT_EQ(p->sizeText.portraitSizeTruncated, cut);
    EXPECT_EQ(p->heightPortrait, std::ceil(whole.portraitSize.height + 54));
    EXPECT_EQ(p->heightLandscape, std::ceil(whole.landscapeSize.height + 54));

    // Built again (a composer's calculateSize) while open: still whole.
    p->calculateSize();
    EXPECT_EQ(p->attrStr->attrString.string(), text);
    EXPECT_EQ(p->heightPortrait, std::ceil(whole.portraitSize.height + 54));
}
