// Values from the network of a kind the field does not expect read as the field's default.
#include <gtest/gtest.h>

#include <functional>

#include "SDK/model/TamorUser.h"
#include "tests/fuzz/model/ModelReaders.h"
#include "tests/fuzz/model/ModelSamples.h"

namespace {

using core::Json;

bool holdsNull(const Json& v) {
    if (v.is_null()) return true;
    if (v.is_structured())
        for (const Json& child : v)
            if (holdsNull(child)) return true;
    return false;
}

TEST(HostileValuesTest, EveryReaderTakesEveryKindUnderEveryKey) {
    for (const Json& hostile : modeltest::hostileValues()) {
        Json dict = Json::object();
        for (const std::string& key : modeltest::allKeys()) dict[key] = hostile;
        for (const auto& [name, read] : modeltest::allReaders()) {
            auto object = read(dict);
            ASSERT_TRUE(object) << name;
            Json archive = object->serialize();
            EXPECT_TRUE(archive.is_null() || archive.is_object()) << name;
            // Posts and messages keep the dictionary they were built from as it came.
            bool keepsItsDictionary = name == std::string("TamorPost") || name == std::string("TamorMessage");
            EXPECT_FALSE(!keepsItsDictionary && archive.is_object() && holdsNull(archive)) << name << " " << hostile.dump().substr(0, 40);
        }
        EXPECT_TRUE(modeltest::readEverything(dict));
        // The dictionary itself arriving as something else.
        EXPECT_TRUE(modeltest::readEverything(hostile));
    }
}

TEST(HostileValuesTest, WrongKindsReadAsDefaults) {
    auto u = TamorUser::initWithDictionary(Json::parse(R"({"uid":{"a":1},"first_name":[1],"last_name":"L",
        "online":null,"last_seen":5,"counters":[],"relatives":{"a":1},"lists":{"a":1},"sex":"2x","rate":1e300,
        "city":18446744073709551615})"));
    EXPECT_TRUE(u->uid.empty());
    EXPECT_EQ(u->uid.toInt(), 0);
    EXPECT_TRUE(u->first_name.empty());
    EXPECT_TRUE(u->online.empty());
    EXPECT_TRUE(u->last_seen.empty());
    EXPECT_FALSE(u->counters);
    EXPECT_FALSE(u->relatives);
    EXPECT_TRUE(u->lists.is_null());
    EXPECT_EQ(u->sex.toInt(), 2);
    EXPECT_EQ(u->rate.toInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(u->city.toInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(u->serialize(), Json::parse(R"({"sex":2,"last_name":"L"})"));

    auto a = TamorAttachment::initWithDictionary(Json::parse(R"({"type":"photo","photo":"x"})"));
    ASSERT_TRUE(a->photo);  // an empty photo, as for a missing one
    EXPECT_TRUE(a->photo->pid.empty());
}

}  // namespace
