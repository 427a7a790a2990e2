// Comments, feedback items, news items, comments-feed items and friend requests: what each
// reads by its kind, and the heights of its cell.
#include <gtest/gtest.h>

#include <cmath>

#include "SDK/model/CellLayout.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorFriendRequest.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/CountString.h"
#include "platform/core/Strings.h"
#include "tests/SDK/posts/PostsTestSupport.h"

namespace {

using namespace posts_test;

class FeedItemsTest : public ::testing::Test {
protected:
    DeviceScope phone{core::DeviceProfile::phone()};
};

TEST_F(FeedItemsTest, CommentReadsEitherTextKeyAndLaysOut) {
    auto onlyMessage = TamorComment::initWithDictionary(json(R"({"id":3,"owner_id":4,"message":"hey [id2|Bo]"})"));
    EXPECT_EQ(onlyMessage->cid.toInt(), 3);
    EXPECT_EQ(onlyMessage->from_id.toInt(), 4);
    EXPECT_EQ(onlyMessage->text.toString(), "hey Bo");
    EXPECT_EQ(onlyMessage->message.toString(), "hey Bo");
    EXPECT_EQ(onlyMessage->customLinks->size(), 1u);

    auto empty = TamorComment::initWithDictionary(json("{}"));
    EXPECT_EQ(empty->heightPortrait, 62);
    EXPECT_EQ(empty->heightLandscape, 62);

    const std::string line = "A comment of one line";
    const auto h = measured(line, 13, 254, 414);
    auto one = TamorComment::initWithDictionary(core::Json{{"text", line}});
    EXPECT_EQ(one->heightPortrait, std::max(62.f, h.portraitSize.height + 52));
    EXPECT_EQ(one->heightLandscape, std::max(62.f, h.landscapeSize.height + 52));

    auto attached = TamorComment::initWithDictionary(json(R"({"attachments":[
        {"type":"link","link":{"url":"http://a"}},{"type":"doc","doc":{"did":1,"thumb":"t"}},
        {"type":"poll","poll":{"poll_id":1}},{"type":"geo","geo":{}}]})"));
    EXPECT_EQ(attached->attachHeight, 16 + 100 + 6 + 7);
    EXPECT_EQ(attached->heightPortrait, 129 + 48 + 4);
    EXPECT_EQ(attached->attachments->at(2)->frame, TamorAttachment::Frame{});

    auto photo = TamorComment::initWithDictionary(json(R"({"attachments":[{"type":"photo","photo":{"pid":1}}]})"));
    EXPECT_EQ(photo->attachHeight, 248 + 4 + 7);

    TamorComment composed;
    composed.text = "@ [id9|Zed]";
    composed.calculateSize();
    EXPECT_EQ(composed.text.toString(), "@ Zed");
    EXPECT_EQ(composed.message.toString(), "@ Zed");
}

TEST_F(FeedItemsTest, FeedbackObjectsByType) {
    auto follow = TamorNotification::initWithDictionary(
        json(R"({"type":"follow","date":5,"feedback":[{"owner_id":1},{"owner_id":2},{"owner_id":3}]})"));
    auto ids = std::get<std::vector<TamorValue>>(follow->feedback);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[2].toInt(), 3);
    EXPECT_EQ(follow->heightPortrait, 86);

    auto wall = TamorNotification::initWithDictionary(
        json(R"({"type":"wall","date":50,"feedback":{"id":1,"from_id":9,"owner_id":4,"date":1,"text":"x"}})"));
    auto post = std::get<std::shared_ptr<TamorPost>>(wall->feedback);
    EXPECT_EQ(post->from_id.toInt(), 4);
    EXPECT_EQ(post->date.toInt(), 50);

    struct Case {
        const char* type;
        std::size_t feedback, parent;  // variant indexes
    } cases[] = {
        {"friend_accepted", 1, 0}, {"mention", 2, 0},        {"mention_comments", 3, 1}, {"comment_photo", 3, 2},
        {"comment_video", 3, 3},   {"reply_comment", 3, 4},  {"reply_topic", 3, 5},      {"copy_post", 1, 1},
        {"like_photo", 1, 2},      {"copy_video", 1, 3},     {"like_comment", 1, 4},     {"poked", 0, 0},
    };
    for (const auto& c : cases) {
        auto n = TamorNotification::initWithDictionary(core::Json{{"type", c.type}});  // objects missing: empty ones
        EXPECT_EQ(n->feedback.index(), c.feedback) << c.type;
        EXPECT_EQ(n->parent.index(), c.parent) << c.type;
    }
}

TEST_F(FeedItemsTest, FeedbackHeights) {
    const std::string line = "Nice";
    const auto full = measured(line, 14, 254, 414);
    const auto narrow58 = measured(line, 14, 254 - 58, 414 - 58);
    const core::Json comment = {{"text", line}};
    const core::Json photoPost = json(R"({"attachments":[{"type":"photo","photo":{"pid":1}}]})");

    auto make = [&](const char* type, core::Json feedback, core::Json parent = core::Json::object()) {
        return TamorNotification::initWithDictionary({{"type", type}, {"feedback", feedback}, {"parent", parent}});
    };
    auto reply = make("reply_topic", comment);
    EXPECT_EQ(reply->heightPortrait, 68 + full.portraitSize.height);
    EXPECT_EQ(reply->heightLandscape, 68 + full.landscapeSize.height);
    EXPECT_EQ(make("like_comment", core::Json::array())->heightLandscape, 106);
    auto other = make("poked", comment);
    EXPECT_EQ(other->heightPortrait, 86);
    EXPECT_EQ(other->attrStr, nullptr);

    auto wall = make("wall", comment);
    EXPECT_EQ(wall->heightPortrait, 51 + full.portraitSize.height);
    core::Json withPhoto = photoPost;
    withPhoto["text"] = line;
    auto wallPhoto = make("wall", withPhoto);
    EXPECT_EQ(wallPhoto->sizeText, narrow58);
    EXPECT_EQ(wallPhoto->heightPortrait, 86 + std::max(0.f, narrow58.portraitSize.height - 35));
    EXPECT_EQ(wallPhoto->heightLandscape,
              86 + std::max(0.f, narrow58.landscapeSize.height - 35) - (narrow58.landscapeSize.height < 34 ? 17 : 0));

    EXPECT_EQ(make("comment_post", comment)->heightPortrait, 52 + full.portraitSize.height);
    EXPECT_EQ(make("comment_post", comment, photoPost)->sizeText, narrow58);
    EXPECT_EQ(make("comment_photo", comment)->sizeText, measured(line, 14, 254 - 60, 414 - 60));
}

TEST_F(FeedItemsTest, NewsPhotoItems) {
    core::Strings::setPreferredLanguage("en");
    TamorNewsfeed::UsersDict users{{5, TamorUser::initWithDictionary(json(R"({"uid":5,"sex":1})"))}};
    auto item = [&](const char* text) {
        TamorNewsfeed n;
        n.readParamsWithUsersDict(json(text), users);
        return n;
    };
    using core::Strings;
    auto phrase = [](const char* form, int n) {
        std::string s = Strings::localized(form);
        return s.replace(s.find("%@"), 2, std::to_string(n));
    };
    auto verb = [](const char* key, const std::string& p) {
        std::string s = Strings::localized(key);
        return s.replace(s.find("%@"), 2, p);
    };

    auto two = item(R"({"type":"photo","source_id":5,"date":3,"photos":[5,{"pid":1},{"pid":2}]})");
    ASSERT_TRUE(two.post_object);
    EXPECT_EQ(two.count.toInt(), 5);
    EXPECT_EQ(two.post_object->attachments->size(), 2u);
    EXPECT_EQ(two.post_object->from_id.toInt(), 5);
    EXPECT_EQ(two.post_object->text.toString(), verb("SheAdded", phrase("2 aphoto", 5)));

    struct Case {
        const char* in;
        std::string text;
        std::size_t attachments;
    } cases[] = {
        {R"({"type":"photo","source_id":6,"photos":[1]})", verb("HeAdded", phrase("1 aphoto", 1)), 0},
        {R"({"type":"photo","source_id":6})", verb("HeAdded", Strings::localized("No photos")), 0},
        {R"({"type":"photo","source_id":-20,"photos":[2,{"pid":1}]})", verb("ThisAdded", phrase("2 aphoto", 2)), 1},
        {R"({"type":"photo_tag","source_id":-20,"photo_tags":[2]})", verb("HeTagged", phrase("2 tphoto", 2)), 0},
        {R"({"type":"photo_tag","source_id":5,"photo_tags":[1,{"pid":1}]})", verb("SheTagged", phrase("1 tphoto", 1)), 1},
    };
    for (const auto& c : cases) {
        auto n = item(c.in);
        ASSERT_TRUE(n.post_object) << c.in;
        EXPECT_EQ(n.post_object->text.toString(), c.text) << c.in;
        EXPECT_EQ(n.post_object->attachments->size(), c.attachments) << c.in;
    }

    auto other = item(R"({"type":"friend","source_id":1,"date":2})");
    EXPECT_FALSE(other.post_object);
    EXPECT_EQ(other.serialize(), json(R"({"type":"friend","source_id":1,"date":2})"));

    const core::Json postItem = json(R"({"type":"post","source_id":-1,"date":4,"post_id":8,"text":"t"})");
    auto p = item(postItem.dump().c_str());
    EXPECT_EQ(p.post_object->id.toInt(), 8);
    core::Json archived = p.serialize();
    EXPECT_EQ(archived["id"], 8);
    EXPECT_EQ(archived["from_id"], -1);
    EXPECT_EQ(archived["type"], "post");
}

TEST_F(FeedItemsTest, CommentsFeedPhotoItemShowsThePhotoOnly) {
    auto c = TamorNewsfeedComment::initWithDictionary(json(
        R"({"type":"photo","source_id":7,"date":9,"pid":3,"owner_id":7,"attachments":[{"type":"audio","audio":{}}]})"));
    ASSERT_EQ(c->post_object->attachments->size(), 1u);
    EXPECT_TRUE(c->post_object->attachments->front()->photo);
    EXPECT_EQ(c->post_object->to_id.toInt(), 7);
    EXPECT_EQ(c->post_object->date.toInt(), 9);
}

TEST_F(FeedItemsTest, FriendRequestHeights) {
    auto none = TamorFriendRequest::initWithDictionary(json(R"({"uid":1,"message":"","mutual":{"users":[4,5]}})"));
    EXPECT_EQ(none->heightPortrait, 0);
    EXPECT_EQ(none->mutual.size(), 2u);
    EXPECT_TRUE(TamorFriendRequest::initWithDictionary(json(R"({"mutual":[4]})"))->mutual.empty());

    auto hi = TamorFriendRequest::initWithDictionary(json(R"({"uid":1,"message":"Hi &amp; hello"})"));
    EXPECT_EQ(hi->message.toString(), "Hi & hello");
    const auto line = model::sizeWithFont("Hi & hello", gfx::Font("Helvetica", 13), 254);
    EXPECT_GT(line.height, 0);
    EXPECT_EQ(hi->heightPortrait, line.height);
    EXPECT_EQ(hi->heightLandscape, line.height);
    EXPECT_EQ(model::narrowTextWidths().landscape, 414);  // 480 − 66
}

TEST(CountStringTest, FormsByLanguage) {
    struct Case {
        const char* language;
        int n;
        const char* expected;
    } cases[] = {
        {"ru", 0, "none"}, {"ru", 1, "1 one"},   {"ru", 21, "21 one"},  {"ru", 22, "22 few"},
        {"ru", 104, "104 few"}, {"ru", 11, "11 many"}, {"ru", 14, "14 many"}, {"ru", 112, "112 many"},
        {"ru", 25, "25 many"}, {"en", 1, "1 one"},   {"en", 2, "2 few"},   {"ru-RU", 5, "5 few"},
    };
    for (const auto& c : cases) {
        core::Strings::setPreferredLanguage(c.language);
        EXPECT_EQ(CountString::getCountStringForNumber(c.n, "none", "%@ one", "%@ few", "%@ many"), c.expected)
            << c.language << " " << c.n;
    }
    EXPECT_EQ(CountString::getCountStringForNumber(TamorValue(), "none", "%@ one", "%@ few", "%@ many"), "none");
    core::Strings::setPreferredLanguage("en");
    EXPECT_EQ(CountString::getCountStringForNumberNoFormat(0, "a", "b", "c"), "a");
}

}  // namespace
