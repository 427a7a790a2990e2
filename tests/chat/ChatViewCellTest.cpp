#include <gtest/gtest.h>

#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatPalette.h"
#include "chat/ChatViewCell.h"
#include "views/MediaView.h"
#include "platform/core/RunLoop.h"
#include "storage/APIStorage.h"
#include "views/TamorImageLoader.h"

namespace {

std::shared_ptr<TamorMessage> message(float bw, float bh, float tw, float th) {
    auto m = std::make_shared<TamorMessage>();
    m->mid = 10;
    m->sizePortrait = {bw, bh};
    m->sizeText.portraitSize = {tw, th};
    return m;
}

}  // namespace

// The bubble's parts for each direction and conversation kind, on the numbers worked by hand.
TEST(ChatViewCell, GeometryForEachDirectionAndKind) {
    auto m = message(100, 60, 80, 18);
    struct Case {
        const char* name;
        bool out, chat;
        double width;
        ui::Rect bubble, text, time, attach;
    };
    const Case cases[] = {
        {"incoming, private", false, false, 320, {4, 4, 103, 52}, {19, 6, 80, 18}, {109, 30, 60, 21}, {19, 30, 89, 18}},
        {"incoming, chat: face space", false, true, 320, {34, 4, 103, 52}, {49, 6, 80, 18}, {139, 30, 60, 21},
         {49, 30, 89, 18}},
        {"outgoing", true, false, 320, {214, 4, 103, 52}, {224, 6, 80, 18}, {152, 30, 60, 21}, {224, 30, 89, 18}},
        {"outgoing, editing", true, true, 288, {182, 4, 103, 52}, {192, 6, 80, 18}, {120, 30, 60, 21},
         {192, 30, 89, 18}},
    };
    for (const Case& c : cases) {
        ChatBubbleGeometry g = ChatViewCell::geometry(*m, c.out, c.chat, c.width, 60, 30, 1);
        EXPECT_EQ(g.bubble, c.bubble) << c.name;
        EXPECT_EQ(g.text, c.text) << c.name;
        EXPECT_EQ(g.time, c.time) << c.name;
        EXPECT_EQ(g.attachView, c.attach) << c.name;
    }
    // The outgoing bubble ends 3 points from the edge (285 while editing on a phone); the
    // fail button and sent mark stand left of the time text.
    ChatBubbleGeometry edit = ChatViewCell::geometry(*m, true, false, 288, 60, 30, 1);
    EXPECT_EQ(edit.bubble.maxX(), 285);
    EXPECT_EQ(edit.failButton, (ui::Rect{182 - 30 - 34, 28, 27, 27}));
    EXPECT_EQ(edit.sentImage, (ui::Rect{182 - 30 - 24, 36, 14, 13}));
    EXPECT_EQ(ChatViewCell::geometry(*m, false, false, 320, 60, 30, 2).text.y(), 7);
}

// A document without a preview, shown in a cell that has not yet held a message, puts its
// title right of its icon at once, not where the empty attachment area's width left it.
TEST(ChatViewCell, ADocumentsTitleStandsRightOfItsIconInAFreshCell) {
    auto cell = ChatViewCell::create(false);
    cell->setFrame({0, 0, 320, 60});
    auto m = message(220, 60, 0, 0);
    auto doc = std::make_shared<TamorAttachment>();
    doc->type = "doc";
    doc->doc = std::make_shared<TamorDocument>();
    doc->doc->title = "Lease.pdf";
    doc->frame = {0, 0, 200, 16};
    m->attachments.emplace({doc});
    cell->setMessage(m);
    std::shared_ptr<MediaView> row;
    for (const auto& v : cell->attachView->subviews())
        if (auto r = std::dynamic_pointer_cast<MediaView>(v)) row = r;
    ASSERT_TRUE(row);
    EXPECT_GE(row->label()->frame().x(), row->image()->frame().maxX());
    EXPECT_GT(row->label()->frame().width(), 50);
    EXPECT_LE(row->label()->frame().maxX(), row->frame().width());
}

TEST(ChatViewCell, SendReadAndDeleteStates) {
    auto cell = ChatViewCell::create(true);
    cell->setFrame({0, 0, 320, 60});
    auto m = message(100, 60, 80, 18);
    m->out = 1;
    m->read_state = 0;
    m->sendState = TamorMessage::kSendStateFailed;
    cell->setMessage(m);
    EXPECT_EQ(cell->failButton->alpha(), 1);
    EXPECT_EQ(cell->sentImage->alpha(), 0);
    EXPECT_EQ(cell->backgroundViewUnread->alpha(), 1);

    m->sendState = TamorMessage::kSendStateUnread;
    cell->updateSendProgress();
    EXPECT_EQ(cell->failButton->alpha(), 0);
    EXPECT_EQ(cell->sentImage->alpha(), 1);
    m->isSending = true;  // a resend keeps the mark hidden until the answer
    cell->updateSendProgress();
    EXPECT_EQ(cell->sentImage->alpha(), 0);

    m->read_state = 1;
    cell->updateReadState();
    EXPECT_EQ(cell->backgroundViewUnread->alpha(), 0);
    m->delete_state = 1;
    cell->updateDeleteState();
    EXPECT_DOUBLE_EQ(cell->contentView()->alpha(), 0.3);
}

// A reused bubble of a multi-user chat whose new sender is not cached must not keep the face
// of the one before it, nor receive that one's load when it lands.
TEST(ChatViewCell, AnUncachedSenderShowsTheLoadingFaceAndDropsTheOldLoad) {
    core::RunLoop::main().setManualClock(true);
    auto storage = APIStorage::sharedStorage();
    storage->addUser(TamorUser::initWithDictionary(
        {{"uid", 501}, {"first_name", "Nadia"}, {"photo_rec", "http://127.0.0.1:9/face-501.png"}, {"photo_medium_rec", "http://127.0.0.1:9/face-501.png"}}));
    auto cell = ChatViewCell::create(false);
    cell->setIsChat(true);
    cell->initAsOut(false);
    cell->setFrame({0, 0, 320, 60});
    auto first = message(100, 60, 80, 18);
    first->from_id = 501;
    cell->setMessage(first);
    auto loader = TamorImageLoader::Instance();
    EXPECT_TRUE(loader->pendingLoad(TamorImageLoader::memoryKey("http://127.0.0.1:9/face-501.png", ChatViewCell::kFaceFilter)));

    cell->faceImage->setImage(gfx::Image::named("AvatarLoading_4"));  // as if the first face came
    auto second = message(100, 60, 80, 18);
    second->from_id = 99999;  // not in the cache
    cell->setMessage(second);
    EXPECT_FALSE(loader->pendingLoad(TamorImageLoader::memoryKey("http://127.0.0.1:9/face-501.png", ChatViewCell::kFaceFilter)));
    // The loading face (drawn from its colour when the picture is not among the resources).
    EXPECT_EQ(cell->faceImage->image().isNull(), chat_palette::named("AvatarLoading_50").isNull());
    core::RunLoop::main().setManualClock(false);
}
