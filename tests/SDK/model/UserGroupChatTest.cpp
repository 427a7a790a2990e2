// Members, communities and chats.
#include <gtest/gtest.h>

#include "tests/SDK/model/ModelTestPrinting.h"

#include "SDK/model/TamorChat.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"

namespace {

using core::Json;

std::shared_ptr<TamorUser> user(const char* json) { return TamorUser::initWithDictionary(Json::parse(json)); }

TEST(UserGroupChatTest, UserReading) {
    auto u = user(R"({"uid":"5","first_name":"Ann &amp; Co","last_name":"Lee","photo":"p","sex":2,"online":1,
        "last_seen":{"time":1700000000},"counters":{"friends":3},"relatives":[{"type":"sibling","uid":7}],
        "lists":[1,2],"activity":"busy<br>now","nickname":"&lt;n&gt;","bdate":"1.2"})");
    EXPECT_EQ(u->uid.json(), Json("5"));
    EXPECT_EQ(u->first_name.toString(), "Ann & Co");
    EXPECT_EQ(u->photo_rec.toString(), "p");  // falls back to the small photo
    EXPECT_EQ(u->last_seen.json(), Json(1700000000));
    EXPECT_EQ(u->counters->friends.toInt(), 3);
    ASSERT_TRUE(u->relatives);
    EXPECT_EQ((*u->relatives)[0]->uid.toInt(), 7);
    EXPECT_EQ(u->lists, Json::parse("[1,2]"));
    EXPECT_EQ(u->activity.toString(), "busy\nnow");
    EXPECT_EQ(u->nickname.toString(), "<n>");
    EXPECT_FALSE(user(R"({"uid":1})")->counters);
    EXPECT_EQ(user(R"({"photo":"p","photo_rec":"r"})")->photo_rec.toString(), "r");

    struct Case {
        const char* in;
        TamorValue first, last;
    } names[] = {
        {R"({"first_name":"Cher"})", "", "Cher"},
        {R"({"first_name":"Cher","last_name":""})", "", "Cher"},
        {R"({"first_name":"A","last_name":"B"})", "A", "B"},
        {R"({})", "", {}},
    };
    for (const auto& c : names) {
        auto n = user(c.in);
        EXPECT_EQ(n->first_name, c.first) << c.in;
        EXPECT_EQ(n->last_name, c.last) << c.in;
    }
}

TEST(UserGroupChatTest, UserArchive) {
    auto u = user(R"({"uid":"5","sex":"2","first_name":"A","last_name":"B","photo":"p","photo_rec":"r",
        "photo_medium":"m","photo_medium_rec":"mr","photo_big":12,"last_seen":{"time":"1700000000"},
        "online":1,"screen_name":"s","phone":"1"})");
    Json archive = u->serialize();
    EXPECT_EQ(archive, Json::parse(R"({"uid":5,"sex":2,"first_name":"A","last_name":"B","photo":"p","photo_rec":"r",
        "photo_medium":"m","photo_medium_rec":"mr","photo_big":"12","last_seen":{"time":1700000000.0}})"));
    EXPECT_TRUE(archive["last_seen"]["time"].is_number_float());

    auto back = std::dynamic_pointer_cast<TamorUser>(TamorObject::unarchive(TamorObject::archivedData(*u)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serialize(), archive);
    EXPECT_EQ(back->uid.toInt(), 5);
    EXPECT_EQ(back->last_seen.toInt64(), 1700000000);
    EXPECT_TRUE(back->online.empty());
    EXPECT_EQ(user("{}")->serialize(), Json::parse(R"({"first_name":""})"));
}

TEST(UserGroupChatTest, UserMerge) {
    auto cached = user(R"({"uid":1,"first_name":"A","last_name":"B","online":1,"phone":"111",
        "last_seen":{"time":200},"faculty":3,"faculty_name":"Math","city":4})");
    cached->activity_audio = TamorAudio::initWithDictionary(Json{{"aid", 1}});
    cached->bdateIntervalSort = 7;

    auto fresher = user(R"({"uid":2,"first_name":"C","last_name":"D","phone":"","last_seen":{"time":100},
        "faculty":9,"city":0})");
    fresher->friendState = 3;
    cached->updateUserWithUser(*fresher);
    EXPECT_EQ(cached->uid.toInt(), 1);                // never merged
    EXPECT_EQ(cached->first_name.toString(), "C");
    EXPECT_EQ(cached->online.toInt(), 1);             // absent keeps ours
    EXPECT_EQ(cached->phone.toString(), "111");       // an empty text does not replace
    EXPECT_EQ(cached->last_seen.toInt(), 200);        // an older time does not replace
    EXPECT_EQ(cached->city.toInt(), 0);               // a present zero does
    EXPECT_EQ(cached->friendState.toInt(), 3);
    EXPECT_FALSE(cached->activity_audio);             // always taken, so cleared
    EXPECT_EQ(cached->faculty.toInt(), 9);
    EXPECT_TRUE(cached->faculty_name.empty());        // the old name belonged to the old faculty
    EXPECT_EQ(cached->bdateIntervalSort, 7);

    auto newer = user(R"({"last_seen":{"time":300},"phone":"222","faculty":9,"faculty_name":"Art"})");
    newer->activity_audio = TamorAudio::initWithDictionary(Json{{"aid", 2}});
    cached->updateUserWithUser(*newer);
    EXPECT_EQ(cached->last_seen.toInt(), 300);
    EXPECT_EQ(cached->phone.toString(), "222");
    EXPECT_EQ(cached->faculty_name.toString(), "Art");
    EXPECT_EQ(cached->activity_audio->aid.toInt(), 2);
}

TEST(UserGroupChatTest, GroupSiteAndArchive) {
    struct Case {
        const char* site;
        TamorValue out;
    } cases[] = {
        {"example.com", "http://example.com"},
        {"HTTP://Example.com", "HTTP://Example.com"},
        {"www.x.ru/page?a=1&amp;b=2", "http://www.x.ru/page?a=1&b=2"},
        {"https://x.org", "https://x.org"},  // a scheme is kept, never doubled
        {"ftp://files.x", "ftp://files.x"},
        {"not a url", {}},
        {"x%zz", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TamorGroup::initWithDictionary(Json{{"site", c.site}})->site, c.out) << c.site;

    auto g = TamorGroup::initWithDictionary(Json::parse(R"({"gid":1,"name":"A &amp; B","screen_name":"ab","type":"page",
        "is_admin":1,"is_closed":0,"is_member":"1","photo":"p","photo_big":"pb","photo_medium":"pm","city":2,
        "can_post":1,"description":"d<br/>e","wiki_page":"w","site":"x.ru"})"));
    EXPECT_EQ(g->serialize(), Json::parse(R"({"gid":1,"name":"A & B","screen_name":"ab","type":"page","is_admin":1,
        "is_closed":0,"is_member":"1","photo":"p","photo_big":"pb","photo_medium":"pm","city":2,"description":"d\ne",
        "wiki_page":"w","site":"http://x.ru"})"));
    auto back = std::dynamic_pointer_cast<TamorGroup>(TamorObject::unarchive(TamorObject::archivedData(*g)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serialize(), g->serialize());
}

TEST(UserGroupChatTest, ChatKeepsItsMembersAsDelivered) {
    auto chat = TamorChat::initWithDictionary(Json::parse(R"({"chat_id":3,"title":"&lt;3","admin_id":"1","users":[1,"2",{"uid":3}]})"));
    EXPECT_EQ(chat->users, Json::parse(R"([1,"2",{"uid":3}])"));
    EXPECT_EQ(chat->title.toString(), "<3");
    EXPECT_TRUE(chat->serialize().is_null());
}

}  // namespace
