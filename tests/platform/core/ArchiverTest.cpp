#include <gtest/gtest.h>

#include "platform/core/Archiver.h"

namespace {

using core::Archivable;
using core::Archiver;
using core::Bytes;
using core::Unarchiver;

// A small archivable tree: a named node with a score and children.
struct Node : Archivable {
    std::string name;
    std::int64_t score = 0;
    std::vector<core::ArchivablePtr> children;

    std::string archiveClassName() const override { return "TestNode"; }
    void encodeWithArchiver(Archiver& a) const override {
        a.encodeString("name", name);
        a.encodeInt64("score", score);
        a.encodeObjects("children", children);
    }
};

void registerNode() {
    core::ArchiveRegistry::registerClass("TestNode", [](const Unarchiver& u) -> core::ArchivablePtr {
        auto n = std::make_shared<Node>();
        n->name = u.decodeString("name").value_or("");
        n->score = u.decodeInt64("score").value_or(0);
        if (auto kids = u.decodeObjects("children")) n->children = *kids;
        return n;
    });
}

// Writes one value of every kind.
struct Everything : Archivable {
    std::shared_ptr<Node> child;
    std::string archiveClassName() const override { return "TestEverything"; }
    void encodeWithArchiver(Archiver& a) const override {
        a.encodeInt64("int", -9007199254740993LL);
        a.encodeDouble("double", 0.1);
        a.encodeDouble("whole", 2.0);
        a.encodeBool("bool", true);
        a.encodeString("string", "Привет\0x");
        a.encodeBytes("bytes", Bytes{0, 1, 255});
        a.encodeJson("json", nlohmann::json{{"n", 1}, {"f", 1.5}, {"s", "1"}, {"l", {1, "x", nullptr}}});
        a.encodeNull("null");
        a.encodeObject("child", child.get());
        a.encodeObject("nochild", nullptr);
    }
};

TEST(ArchiverTest, EveryKindRoundTrips) {
    registerNode();
    Everything e;
    e.child = std::make_shared<Node>();
    e.child->name = "kid";
    auto u = Unarchiver::fromData(Archiver::archivedDataWithRootObject(e));
    ASSERT_TRUE(u);
    EXPECT_EQ(u->className(), "TestEverything");
    EXPECT_EQ(u->decodeInt64("int"), -9007199254740993LL);
    EXPECT_EQ(u->decodeDouble("double"), 0.1);
    EXPECT_EQ(u->decodeDouble("whole"), 2.0);
    EXPECT_FALSE(u->decodeInt64("whole"));  // a double stays a double
    EXPECT_EQ(u->decodeBool("bool"), true);
    EXPECT_FALSE(u->decodeInt64("bool"));
    EXPECT_EQ(u->decodeString("string"), "Привет");
    EXPECT_EQ(u->decodeBytes("bytes"), (Bytes{0, 1, 255}));
    nlohmann::json json = *u->decodeJson("json");
    EXPECT_TRUE(json["n"].is_number_integer());
    EXPECT_TRUE(json["f"].is_number_float());
    EXPECT_TRUE(json["s"].is_string());
    EXPECT_EQ(json["l"], (nlohmann::json{1, "x", nullptr}));
    EXPECT_TRUE(u->decodeIsNull("null"));
    EXPECT_TRUE(u->containsValueForKey("null"));
    EXPECT_FALSE(u->containsValueForKey("nochild"));
    EXPECT_FALSE(u->decodeString("int"));  // wrong kind gives nothing
    auto child = std::dynamic_pointer_cast<Node>(u->decodeObject("child"));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->name, "kid");
}

TEST(ArchiverTest, NestedObjectsRebuildTheirClasses) {
    registerNode();
    Node root;
    root.name = "root";
    for (int i = 0; i < 3; ++i) {
        auto c = std::make_shared<Node>();
        c->score = i;
        c->children.push_back(std::make_shared<Node>());
        root.children.push_back(c);
    }
    std::string error;
    auto back = std::dynamic_pointer_cast<Node>(
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(root), &error));
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->children.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<Node>(back->children[2])->score, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<Node>(back->children[2])->children.size(), 1u);
}

TEST(ArchiverTest, DamagedDataIsAnError) {
    registerNode();
    Node n;
    n.name = "x";
    n.children.push_back(std::make_shared<Node>());
    Bytes good = Archiver::archivedDataWithRootObject(n);

    std::vector<std::pair<std::string, Bytes>> bad = {
        {"empty", {}},
        {"not cbor", {0xff, 0xff, 0xff}},
        {"trailing bytes", [&] { Bytes b = good; b.push_back(0); return b; }()},
        {"a bare number", nlohmann::json::to_cbor(nlohmann::json(5))},
        {"no class", nlohmann::json::to_cbor(nlohmann::json{{"values", nlohmann::json::object()}})},
        {"unknown class", nlohmann::json::to_cbor(nlohmann::json{{"class", "Nope"}, {"values", nlohmann::json::object()}})},
        // 100000 nested one-element arrays: refused before the reader can run out of stack.
        {"deep", [] { Bytes b(100000, 0x81); b.push_back(0x00); return b; }()},
    };
    for (std::size_t cut = 1; cut < good.size(); ++cut) bad.emplace_back("truncated", Bytes(good.begin(), good.begin() + cut));
    for (const auto& [what, bytes] : bad) {
        std::string error;
        EXPECT_EQ(Unarchiver::unarchiveObjectWithData(bytes, &error), nullptr) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

}  // namespace
