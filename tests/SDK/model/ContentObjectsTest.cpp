// Notes, pages, polls, places, summaries, topics, counters, cities and countries.
#include <gtest/gtest.h>

#include "tests/SDK/model/ModelTestPrinting.h"

#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorCounters.h"
#include "SDK/model/TamorCountry.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorNote.h"
#include "SDK/model/TamorPoll.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorCity.h"

namespace {

using core::Json;

TEST(ContentObjectsTest, GeoCoordinates) {
    struct Case {
        const char* in;
        TamorValue latitude, longitude;
        const char* archive;
    } cases[] = {
        {R"({"coordinates":"55.75 37.61","type":"point"})", "55.75", "37.61",
         R"({"coordinates":"55.75 37.61","type":"point"})"},
        {R"({"coordinates":"55.75  37.61"})", "55.75", "", R"({"coordinates":"55.75 "})"},
        {R"({"coordinates":"1 2 3"})", "1", "2", R"({"coordinates":"1 2"})"},
        {R"({"coordinates":"55.75"})", "55.75", {}, R"({})"},
        {R"({"coordinates":55.75})", {}, {}, R"({})"},
    };
    for (const auto& c : cases) {
        auto g = TamorGeo::initWithDictionary(Json::parse(c.in));
        EXPECT_EQ(g->latitude, c.latitude) << c.in;
        EXPECT_EQ(g->longitude, c.longitude) << c.in;
        EXPECT_EQ(g->serialize(), Json::parse(c.archive)) << c.in;
    }

    auto place = TamorGeo::initWithDictionary(Json::parse(
        R"({"type":"place","place":{"title":"Caf&eacute;","place_id":3,"address":"a &amp; b"}})"));
    ASSERT_TRUE(place->place);
    EXPECT_EQ(place->place->title.toString(), "Caf&eacute;");  // place texts are kept as received
    EXPECT_EQ(place->serialize()["place"], Json::parse(R"({"title":"Caf&eacute;","place_id":3,"address":"a &amp; b"})"));
    EXPECT_FALSE(TamorGeo::initWithDictionary(Json::parse(R"({"type":"point","place":{"place_id":3}})"))->place);
    EXPECT_TRUE(TamorGeo::initWithDictionary(Json::parse(R"({"type":"place"})"))->place);
}

TEST(ContentObjectsTest, PollAnswers) {
    auto empty = TamorPoll::initWithDictionary(Json::parse(R"({"poll_id":1,"answers":[]})"));
    EXPECT_FALSE(empty->answers);
    EXPECT_EQ(empty->serialize(), (Json{{"poll_id", 1}}));

    auto poll = TamorPoll::initWithDictionary(Json::parse(
        R"({"question":"Tom &amp; Jerry?","votes":"3","answers":[{"id":1,"text":"Yes &amp; no","rate":33.3},7,{"id":2}]})"));
    EXPECT_EQ(poll->question.toString(), "Tom &amp; Jerry?");
    ASSERT_TRUE(poll->answers);
    ASSERT_EQ(poll->answers->size(), 2u);  // an element that is no object is skipped
    EXPECT_EQ((*poll->answers)[0]->text.toString(), "Yes & no");
    EXPECT_EQ(poll->serialize()["answers"],
              Json::parse(R"([{"id":1,"text":"Yes & no","rate":33.3},{"id":2}])"));
    EXPECT_EQ(poll->serialize()["votes"], Json("3"));
}

TEST(ContentObjectsTest, CommentSummaryTopicCountersAndPlaces) {
    auto noList = TamorComments::initWithDictionary(Json::parse(R"({"count":2,"can_post":1,"list":{"a":1}})"));
    EXPECT_FALSE(noList->list);
    auto withList = TamorComments::initWithDictionary(Json::parse(R"({"count":2,"list":[{"id":1},{"id":2}]})"));
    ASSERT_TRUE(withList->list);
    EXPECT_EQ(withList->list->size(), 2u);
    EXPECT_EQ(withList->serialize(), (Json{{"count", 2}}));

    auto topic = TamorTopic::initWithDictionary(Json::parse(
        R"({"id":"77","title":"A &gt; B","first_comment":"[id1|Ann] &amp; [club2|Cats]","last_comment":"#x [id3:bp-1_2|Bo]"})"));
    EXPECT_EQ(topic->tid.json(), Json("77"));
    EXPECT_EQ(topic->title.toString(), "A > B");
    EXPECT_EQ(topic->first_comment.toString(), "Ann & Cats");
    EXPECT_EQ(topic->last_comment.toString(), "#x Bo");
    EXPECT_EQ(TamorTopic::initWithDictionary(Json::parse(R"({"tid":1,"id":2})"))->tid.toInt(), 1);

    auto counters = TamorCounters::initWithDictionary(Json::parse(R"({"friends":"12","topics":5,"documents":3})"));
    EXPECT_EQ(counters->friends.toInt(), 12);
    EXPECT_EQ(counters->documents.toInt(), 3);
    EXPECT_TRUE(counters->topics.empty());  // set by the group loaders, never read

    struct Case {
        const char* in;
        Json cid;
    } cities[] = {
        {R"({"cid":"12","name":"Saint &amp; City"})", 12},
        {R"({"name":"x"})", 0},
        {R"({"cid":"abc"})", 0},
        {R"({"cid":3.9})", 3},
        {R"({"cid":{"x":1}})", 0},
    };
    for (const auto& c : cities) {
        EXPECT_EQ(TamorCity::initWithDictionary(Json::parse(c.in))->cid.json(), c.cid) << c.in;
        EXPECT_EQ(TamorCountry::initWithDictionary(Json::parse(c.in))->cid.json(), c.cid) << c.in;
    }
    EXPECT_EQ(TamorCity::initWithDictionary(Json::parse(cities[0].in))->name.toString(), "Saint & City");

    auto note = TamorNote::initWithDictionary(Json::parse(R"({"text":"a&lt;br&gt;b","text_wiki":"[[a&amp;]]"})"));
    EXPECT_EQ(note->text.toString(), "a\nb");
    EXPECT_EQ(note->text_wiki.toString(), "[[a&amp;]]");
}

}  // namespace
