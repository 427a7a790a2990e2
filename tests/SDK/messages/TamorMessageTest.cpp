#include <gtest/gtest.h>

#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhotoMosaic.h"
#include "SDK/text/UIFastLabelLayout.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Device.h"

using core::Json;
using Frame = TamorAttachment::Frame;

namespace {

// Each test picks the device and the clock; both are process-wide, so they are put back.
class MessageLayout : public ::testing::Test {
protected:
    void SetUp() override { use(core::DeviceProfile::phone(), false); }
    void TearDown() override {
        core::Device::configure(core::DeviceProfile::phone());
        core::setUses24HourClockPreference(std::nullopt);
        TamorAPIController::Instance()->is24hour = core::uses24HourClock();
    }
    static void use(const core::DeviceProfile& device, bool clock24) {
        core::Device::configure(device);
        core::setUses24HourClockPreference(clock24);
        TamorAPIController::Instance()->is24hour = clock24;
    }

    // The measured size of a body at a text width, as the bubble layout measures it.
    static FastAttributedStringSize::Size textSize(const std::string& body, float width) {
        auto s = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(body, gfx::Font("Helvetica", 16));
        return UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
                   s, width, width, false)
            .portraitSize;
    }
};

const std::string kLongBody =
    "A body long enough to wrap over several lines in any of the bubble widths, so that the width it "
    "is laid out in shows in its measured size.";

Json photoAttachment(int w, int h) {
    return {{"type", "photo"}, {"photo", {{"pid", 1}, {"owner_id", 2}, {"width", w}, {"height", h}}}};
}

// A chain of forwards: the message at depth d forwards the one at depth d + 1.
Json forwardChain(int depth) {
    Json m = {{"mid", depth}, {"body", "level " + std::to_string(depth)}};
    if (depth < 9) m["fwd_messages"] = Json::array({forwardChain(depth + 1)});
    return m;
}

}  // namespace

TEST_F(MessageLayout, PlainMessageHasNoAttachmentListAndAMinimumHeight) {
    auto m = TamorMessage::initWithDictionary({{"mid", 7}, {"uid", 5}, {"out", 0}, {"body", "Hello"}});
    EXPECT_FALSE(m->attachments.has_value());
    EXPECT_FALSE(m->fwd_messages.has_value());
    EXPECT_FALSE(m->ignoreMidSort);
    auto t = textSize("Hello", 190);
    EXPECT_EQ(m->sizeText.portraitSize, t);
    EXPECT_EQ(m->sizePortrait, (TamorMessage::Size{std::ceil(t.width + 22), std::max(std::ceil(t.height + 18), 31.0f)}));

    auto empty = TamorMessage::initWithDictionary({{"mid", 8}});
    EXPECT_EQ(empty->sizePortrait, (TamorMessage::Size{22, 31}));
}

TEST_F(MessageLayout, TextWidthByDeviceClockAndForwardLevel) {
    const struct {
        bool tablet, clock24, forwarded;
        int level;
        float width;
    } cases[] = {
        {false, false, false, 0, 190}, {false, true, false, 0, 200}, {true, false, false, 0, 350},
        {true, true, false, 0, 360},   {false, true, true, 1, 180},  {false, false, true, 9, 140},
        {false, false, true, 8, 145},  {true, true, true, 1, 340},   {true, false, true, 9, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tablet << c.clock24 << c.forwarded << c.level);
        use(c.tablet ? core::DeviceProfile::tablet() : core::DeviceProfile::phone(), c.clock24);
        TamorMessage m;
        m.forwarded = c.forwarded;
        m.level = c.level;
        EXPECT_EQ(m.maxTextWidth(), c.width);
    }
    // The width reaches the text measuring.
    use(core::DeviceProfile::tablet(), true);
    auto wide = TamorMessage::initWithDictionary({{"body", kLongBody}});
    EXPECT_EQ(wide->sizeText.portraitSize, textSize(kLongBody, 360));
    use(core::DeviceProfile::phone(), false);
    auto narrow = TamorMessage::initWithDictionary({{"body", kLongBody}});
    EXPECT_EQ(narrow->sizeText.portraitSize, textSize(kLongBody, 190));
}

TEST_F(MessageLayout, OnePhotoOnATwelveHourPhone) {
    // A 2:1 photo in the 196 by 140 mosaic box is 196 by 98.
    auto m = TamorMessage::initWithDictionary({{"body", "Look"}, {"attachments", Json::array({photoAttachment(200, 100)})}});
    ASSERT_TRUE(m->attachments && m->attachments->size() == 1);
    EXPECT_EQ((*m->attachments)[0]->frame, (Frame{0, 0, 196, 98}));
    auto t = textSize("Look", 190);
    EXPECT_EQ(m->sizePortrait.height, std::ceil(t.height + 98 + 4 + 4 + 18));
    EXPECT_EQ(m->sizePortrait.width, std::ceil(196.0f + 22));
}

TEST_F(MessageLayout, PhotosMoveToTheFrontAndOtherKindsTakeTheirSizes) {
    Json attachments = Json::array({
        {{"type", "audio"}, {"audio", {{"aid", 1}, {"owner_id", 2}}}},
        photoAttachment(100, 100),
        {{"type", "link"}, {"link", {{"url", "http://example.com"}}}},
        {{"type", "video"}, {"video", {{"vid", 1}, {"owner_id", 2}}}},
        {{"type", "doc"}, {"doc", {{"did", 1}, {"owner_id", 2}, {"thumb", "http://t"}}}},
        {{"type", "doc"}, {"doc", {{"did", 2}, {"owner_id", 2}}}},
        {{"type", "graffiti"}, {"graffiti", {{"gid", 1}}}},
        {{"type", "wall"}, {"wall", {{"id", 1}, {"to_id", 2}}}},
        {{"type", "poll"}, {"poll", {{"poll_id", 1}}}},
        {{"type", "note"}, {"note", {{"nid", 1}}}},
    });
    auto m = TamorMessage::initWithDictionary({{"attachments", attachments}, {"geo", {{"type", "point"}, {"coordinates", "55.7 37.6"}}}});
    const auto& list = *m->attachments;
    ASSERT_EQ(list.size(), 11u);
    EXPECT_TRUE(list[0]->photo);
    EXPECT_EQ(list[0]->frame, (Frame{0, 0, 140, 140}));  // a square photo fills the box height
    // A link without a title is one line; a poll and a note have a line for their kind above
    // their title, so the two do not overlap.
    const Frame expected[] = {{0, 0, 190, 45}, {0, 0, 190, 16}, {0, 0, 100, 82}, {0, 0, 130, 104}, {0, 0, 190, 20},
                              {0, 0, 100, 50}, {0, 0, 190, 34}, {0, 0, 190, 30}, {0, 0, 0, 30},    {0, 0, 100, 52}};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(list[i + 1]->frame, expected[i]) << i;
    EXPECT_TRUE(list[10]->geo);
    EXPECT_FALSE(m->geo);
    // Empty text; 10 shown kinds, each 6 apart; the photo bottom and its 4; the last is no photo.
    float h = 0 + 6 * 10 + (45 + 16 + 82 + 104 + 20 + 50 + 34 + 30 + 30 + 52) + 140 + 4;
    EXPECT_EQ(m->sizePortrait, (TamorMessage::Size{std::ceil(190.0f + 22), std::ceil(h + 18)}));
}

TEST_F(MessageLayout, NestedForwardsAreLiftedDepthFirst) {
    Json b = {{"mid", 3}, {"body", "B"}};
    Json a = {{"mid", 2}, {"body", "A"}, {"fwd_messages", Json::array({b})}};
    auto m = TamorMessage::initWithDictionary({{"mid", 1}, {"body", "top"}, {"fwd_messages", Json::array({a})}});
    ASSERT_TRUE(m->attachments && m->attachments->size() == 2);
    auto A = (*m->attachments)[0]->mess;
    auto B = (*m->attachments)[1]->mess;
    ASSERT_TRUE(A && B);
    EXPECT_EQ(A->mid.toInt(), 2);
    EXPECT_EQ(B->mid.toInt(), 3);
    EXPECT_TRUE(A->forwarded && B->forwarded);
    EXPECT_EQ(A->level, 1);
    EXPECT_EQ(B->level, 2);
    EXPECT_TRUE(A->attachments && A->attachments->empty());
    ASSERT_TRUE(A->fwd_messages && A->fwd_messages->size() == 1);
    EXPECT_EQ((*A->fwd_messages)[0], B);
    ASSERT_EQ(m->fwd_messages->size(), 1u);

    // Phone, level 1: text within 180, bubble at least 120 wide.
    auto tA = textSize("A", 180);
    EXPECT_EQ(A->sizePortrait, (TamorMessage::Size{120, std::ceil(tA.height) + 36}));
    // The top bubble holds A's and B's bubbles, each 6 below the previous.
    auto tTop = textSize("top", 190);
    float h = tTop.height + 6 + A->sizePortrait.height + 6 + B->sizePortrait.height;
    EXPECT_EQ(m->sizePortrait, (TamorMessage::Size{std::ceil(120.0f + 22), std::ceil(h + 18)}));
}

TEST_F(MessageLayout, DeepForwardLevelsKeepTheMinimumWidth) {
    auto m = TamorMessage::initWithDictionary(forwardChain(0));
    ASSERT_EQ(m->attachments->size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const auto& f = (*m->attachments)[static_cast<std::size_t>(i)]->mess;
        EXPECT_EQ(f->level, i + 1);
        EXPECT_EQ(f->maxTextWidth(), std::max(185.0f - 5 * static_cast<float>(i + 1), 140.0f));
        // Inside a forwarded message the lifted forwards add nothing.
        EXPECT_EQ(f->sizePortrait.height, std::ceil(textSize(f->body.toString(), f->maxTextWidth()).height) + 36);
    }
    EXPECT_EQ((*m->attachments)[8]->mess->sizePortrait.width, std::ceil(std::max(120.0f, textSize("level 9", 140).width + 45)));

    // A hostile nesting depth is cut off instead of exhausting the stack.
    Json deep = {{"mid", 0}};
    for (int i = 0; i < 200; ++i) {
        Json outer = {{"mid", i + 1}, {"fwd_messages", Json::array()}};
        outer["fwd_messages"].push_back(std::move(deep));
        deep = std::move(outer);
    }
    auto d = TamorMessage::initWithDictionary(deep);
    EXPECT_EQ(d->attachments->size(), static_cast<std::size_t>(TamorMessage::kMaxForwardLevel));
}

TEST_F(MessageLayout, MentionsBecomeLinksAndTheArchiveKeepsTheMarkup) {
    auto m = TamorMessage::initWithDictionary({{"mid", 4}, {"body", "Hi [id5|Ann] &amp; you"}, {"title", "a &lt; b"}});
    EXPECT_EQ(m->bodyUnparsed.toString(), "Hi [id5|Ann] & you");
    EXPECT_EQ(m->body.toString(), "Hi Ann & you");
    EXPECT_EQ(m->title.toString(), "a < b");
    ASSERT_EQ(m->customLinks.size(), 1u);
    EXPECT_EQ(m->customLinks[0].url, "id5");
    Json d = m->serialize();
    EXPECT_EQ(d["body"], "Hi [id5|Ann] & you");
    auto again = TamorMessage::initWithDictionary(d);
    EXPECT_EQ(again->customLinks, m->customLinks);
    EXPECT_EQ(again->body, m->body);

    // A local echo with only the plain text archives that.
    TamorMessage echo;
    echo.body = "plain";
    EXPECT_EQ(echo.serialize()["body"], "plain");
}

TEST_F(MessageLayout, ArchiveKeysOfFailedAndOtherMessagesAndRoundTrip) {
    Json failed = {{"mid", -3}, {"body", "retry me"}, {"sendState", 2}, {"attachString", "photo1_2,doc1_3"},
                   {"fwdString", "10,11"}, {"out", 1}};
    Json d = TamorMessage::initWithDictionary(failed)->serialize();
    EXPECT_EQ(d["sendState"], 2);
    EXPECT_EQ(d["attachString"], "photo1_2,doc1_3");
    EXPECT_EQ(d["fwdString"], "10,11");
    for (int state : {0, 1}) {
        Json other = failed;
        other["sendState"] = state;
        Json o = TamorMessage::initWithDictionary(other)->serialize();
        EXPECT_FALSE(o.contains("sendState") || o.contains("attachString") || o.contains("fwdString")) << state;
    }

    Json full = {{"mid", 9},       {"uid", 5},         {"from_id", 5},       {"date", 1700000000}, {"out", 0},
                 {"read_state", 1}, {"title", "Chat"},  {"chat_id", 2},       {"chat_active", "1,5"},
                 {"users_count", 2}, {"admin_id", 1},   {"body", "with all"},
                 {"fwd_messages", Json::array({{{"mid", 3}, {"body", "old"}}})},
                 {"geo", {{"type", "point"}, {"coordinates", "55.7 37.6"}}}};
    auto m = TamorMessage::initWithDictionary(full);
    Json archive = m->serialize();
    for (const char* key : {"mid", "uid", "from_id", "date", "out", "read_state", "title", "chat_id", "chat_active",
                            "users_count", "admin_id", "body"})
        EXPECT_EQ(archive[key], full[key]) << key;
    EXPECT_FALSE(archive.contains("geo"));
    // The forwarded message archives under "fwd_messages" only; the place under "attachments".
    ASSERT_EQ(archive["attachments"].size(), 1u);
    EXPECT_EQ(archive["attachments"][0]["type"], "geo");
    auto back = TamorMessage::initWithDictionary(archive);
    ASSERT_EQ(back->attachments->size(), 2u);
    EXPECT_TRUE((*back->attachments)[0]->geo);
    EXPECT_EQ((*back->attachments)[1]->mess->mid.toInt(), 3);
    EXPECT_EQ(back->sizePortrait, m->sizePortrait);
    EXPECT_EQ(back->serialize(), archive);
}

TEST_F(MessageLayout, UpdateTakesThePresentFieldsOfAFresherCopy) {
    auto m = TamorMessage::initWithDictionary({{"mid", 5}, {"out", 0}, {"title", "old"}, {"body", "text"}, {"read_state", 0}, {"date", 1}});
    auto size = m->sizePortrait;
    auto fresher = TamorMessage::initWithDictionary({{"mid", 5}, {"out", 1}, {"read_state", 1}, {"date", 2}});
    m->updateMessageWithMessage(*fresher);
    EXPECT_EQ(m->out.toInt(), 1);
    EXPECT_EQ(m->read_state.toInt(), 1);
    EXPECT_EQ(m->title.toString(), "old");
    EXPECT_EQ(m->body.toString(), "text");
    EXPECT_EQ(m->date.toInt(), 1);  // not among the merged fields
    EXPECT_EQ(m->sizePortrait, size);
}
