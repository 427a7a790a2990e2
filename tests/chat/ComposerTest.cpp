// The conversation screen's composer over an engine whose requests are recorded: the text as it
// is sent, the attachment list the pickers fill, the strip's tiles, the attach sheet, typing
// notices, send by Enter and the forwarded ids.
#include <gtest/gtest.h>

#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "chat/ChatViewController.h"
#include "messaging/MessagesController.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "storage/APIStorage.h"
#include "tests/support/TestSupport.h"

namespace {

using Type = TamorAttachmentObjectType;

TEST(ComposerText, CleaningTrimsAndFoldsRunsOfSpacesAndLineFeeds) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  a   b\n\n\n\nc  ", "a b\n\nc"},
        {"a\nb", "a\nb"},
        {"a\n\nb", "a\n\nb"},
        {"a\tb  \t c", "a\tb \t c"},  // tabs inside stay
        {" \n\t ", ""},
        {"\n\n hi \n\n", "hi"},
        {"x  \n\n\n  y", "x \n\n y"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChatViewController::cleanMessageText(c.in), c.out) << c.in;
}

class Composer : public ::testing::Test {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        ui::Application::sharedApplication().resetForTesting();
        engine = MessagesController::sharedController();
        engine->cleanUp();
        engine->setRequestSender([this](const std::shared_ptr<TamorRequest>& r) { sent.push_back(r); });
        auto dialog = std::make_shared<TamorMessage>();
        dialog->uid = 2;
        APIStorage::sharedStorage()->saveChatDataForUidWithMessageAndAttachments(2, std::nullopt, core::Json());
        screen = ChatViewController::initWithChat(dialog);
        screen->view()->setFrame({0, 0, 320, 416});
        screen->viewWillAppear(false);
        screen->view()->layoutIfNeeded();
    }
    void TearDown() override {
        for (auto& s : ui::ActionSheet::visibleActionSheets()) s->dismissWithClickedButtonIndexAnimated(s->cancelButtonIndex(), false);
        // Nothing composed is left behind as a draft for the next test.
        screen->attachments.clear();
        screen->MessageField->setText("");
        screen->forceClose();
        screen.reset();
        engine->cleanUp();
        engine->setRequestSender(nullptr);
        core::Clock::setNow(std::nullopt);
        ui::Application::sharedApplication().resetForTesting();
    }
    template <class R>
    std::vector<std::shared_ptr<R>> sentOf() const {
        std::vector<std::shared_ptr<R>> out;
        for (const auto& r : sent)
            if (auto t = std::dynamic_pointer_cast<R>(r)) out.push_back(t);
        return out;
    }
    static std::shared_ptr<TamorAudio> audio(std::int64_t owner, std::int64_t aid) {
        auto a = std::make_shared<TamorAudio>();
        a->owner_id = owner;
        a->aid = aid;
        a->artist = "Orla Venn";
        a->title = "Low Tide";
        return a;
    }
    static std::shared_ptr<TamorMessage> message(std::int64_t mid, double date) {
        return TamorMessage::initWithDictionary({{"mid", mid}, {"uid", 3}, {"date", date}, {"out", 0}, {"body", "m"}});
    }
    std::vector<std::string> sheetTitles() {
        auto sheets = ui::ActionSheet::visibleActionSheets();
        std::vector<std::string> titles;
        if (sheets.empty()) return titles;
        for (int i = 0; i < sheets.back()->numberOfButtons(); ++i) titles.push_back(sheets.back()->buttonTitleAtIndex(i));
        return titles;
    }

    testsupport::TempDir settings;
    std::shared_ptr<MessagesController> engine;
    std::vector<std::shared_ptr<TamorRequest>> sent;
    std::shared_ptr<ChatViewController> screen;
};

TEST_F(Composer, PickedItemsAreNamedByOwnerAndIdAndKeptInPickOrder) {
    auto photo = std::make_shared<TamorPhoto>();
    photo->owner_id = -42;
    photo->pid = 7;
    photo->src_small = "http://127.0.0.1/p.jpg";
    screen->didSelectPhoto(photo);
    screen->didSelectAudio(audio(5, 11));
    screen->didSelectAudio(audio(5, 11));  // the same track twice: two entries
    auto post = std::make_shared<TamorPost>();
    post->to_id = -20;
    post->id = 305;
    screen->attachPost(post);
    ASSERT_EQ(screen->attachments.size(), 4u);
    EXPECT_EQ(screen->attachments[0]->attachString.toString(), "photo-42_7");
    EXPECT_EQ(screen->attachments[0]->path.toString(), "http://127.0.0.1/p.jpg");
    EXPECT_EQ(screen->attachments[1]->attachString.toString(), "audio5_11");
    EXPECT_EQ(screen->attachments[2]->attachString.toString(), "audio5_11");
    EXPECT_EQ(screen->attachments[3]->attachString.toString(), "wall-20_305");
    // The first pick opened the strip and Send is on without any text.
    EXPECT_TRUE(screen->isAttachMenuShowed);
    EXPECT_TRUE(screen->SendButton->isEnabled());
    // Four tiles and the add tile.
    EXPECT_EQ(screen->AttachScroll->subviews().size(), 5u);
}

TEST_F(Composer, ForwardingTwiceKeepsOneEntryWithBothBatchesInOrder) {
    screen->attachMessages({message(10, 1.7e9), message(11, 1.7e9 + 1)});
    screen->attachMessages({message(12, 1.7e9 + 2)});
    ASSERT_EQ(screen->attachments.size(), 1u);
    ASSERT_NE(screen->attachments[0]->messages(), nullptr);
    std::vector<std::int64_t> mids;
    for (const auto& m : *screen->attachments[0]->messages()) mids.push_back(m->mid.toInt64());
    EXPECT_EQ(mids, (std::vector<std::int64_t>{10, 11, 12}));
}

TEST_F(Composer, APlaceHidesThePlaceSourceUntilItsTileIsDeleted) {
    screen->placeDidSelectedLon(59.93, 30.31);
    ASSERT_EQ(screen->attachments.size(), 1u);
    EXPECT_TRUE(screen->isGeoSelected);
    EXPECT_EQ(screen->attachments[0]->type, Type::Place);
    // A second place cannot be added while one is attached.
    screen->placeDidSelectedLon(1, 2);
    EXPECT_EQ(screen->attachments.size(), 1u);

    screen->deleteButtonClick(nullptr);
    auto titles = sheetTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), core::Strings::localized("PlaceSelect")), 0);
    ASSERT_FALSE(ui::ActionSheet::visibleActionSheets().empty());
    ui::ActionSheet::visibleActionSheets().back()->dismissWithClickedButtonIndexAnimated(6, false);  // cancel

    // The place tile's delete button brings it back.
    auto tile = screen->AttachScroll->subviews().front();
    std::shared_ptr<ui::Button> remove;
    for (const auto& v : tile->subviews())
        if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) remove = b;
    ASSERT_TRUE(remove);
    screen->deleteButtonClick(remove.get());
    EXPECT_FALSE(screen->isGeoSelected);
    EXPECT_TRUE(screen->attachments.empty());
    EXPECT_FALSE(screen->SendButton->isEnabled());
    screen->deleteButtonClick(nullptr);
    titles = sheetTitles();
    ASSERT_EQ(titles.size(), 8u);
    EXPECT_EQ(titles[6], core::Strings::localized("PlaceSelect"));
}

TEST_F(Composer, DeletingTheSecondOfThreeTilesLetsTheThirdDeleteIndexOne) {
    screen->didSelectAudio(audio(1, 1));
    screen->didSelectAudio(audio(1, 2));
    screen->didSelectAudio(audio(1, 3));
    auto deleteButtonOf = [&](const std::shared_ptr<ui::View>& tile) {
        for (const auto& v : tile->subviews())
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) return b;
        return std::shared_ptr<ui::Button>();
    };
    auto tiles = screen->AttachScroll->subviews();
    ASSERT_EQ(tiles.size(), 4u);
    const ui::Rect secondPlace = tiles[1]->frame();
    screen->deleteButtonClick(deleteButtonOf(tiles[1]).get());
    EXPECT_EQ(tiles[1]->tag(), -1);  // leaving
    EXPECT_EQ(tiles[2]->frame(), secondPlace);
    EXPECT_EQ(deleteButtonOf(tiles[2])->tag(), 1);
    ASSERT_EQ(screen->attachments.size(), 2u);
    EXPECT_EQ(screen->attachments[1]->attachString.toString(), "audio1_3");
    // The shrinking tile leaves the strip when its animation ends.
    core::RunLoop::main().runUntil([&] { return screen->AttachScroll->subviews().size() == 3; }, 2);
    EXPECT_EQ(screen->AttachScroll->subviews().size(), 3u);
}

TEST_F(Composer, TextOnlySendShowsTheEchoAtOnceAndEmptiesTheInput) {
    screen->MessageField->setText("  hello   there ");
    screen->messageFieldDidChange();
    ASSERT_TRUE(screen->SendButton->isEnabled());
    screen->SendButtonPressed();
    auto sends = sentOf<messages_send_req>();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0]->message.asString(), "hello there");
    EXPECT_EQ(sends[0]->uid.asInt64(), 2);
    EXPECT_FALSE(sends[0]->attachments.isSet());
    EXPECT_EQ(screen->MessageField->text(), "");
    EXPECT_FALSE(screen->SendButton->isEnabled());
    EXPECT_FALSE(screen->sending);
    ASSERT_EQ(engine->pendingMessages.size(), 1u);
    auto echo = engine->pendingMessages.front();
    EXPECT_TRUE(echo->isSending);
    EXPECT_EQ(echo->out.toInt(), 1);
    EXPECT_EQ(screen->indexPathOfMessage(echo), (std::optional<ui::IndexPath>{ui::IndexPath{2, 0}}));
}

TEST_F(Composer, EnterSendsWhenTheSettingIsOnAndInsertsNothing) {
    EXPECT_TRUE(screen->messageFieldShouldChange("\n"));  // setting off: a line break
    core::UserDefaults::standard()->setBool("SendByEnter", true);
    EXPECT_FALSE(screen->messageFieldShouldChange("\n"));  // empty: nothing sent
    EXPECT_TRUE(sentOf<messages_send_req>().empty());
    screen->MessageField->setText("ok");
    screen->messageFieldDidChange();
    EXPECT_FALSE(screen->messageFieldShouldChange("\n"));
    EXPECT_EQ(sentOf<messages_send_req>().size(), 1u);
    EXPECT_TRUE(screen->messageFieldShouldChange("a"));
}

TEST_F(Composer, TypingNoticesGoAtMostEveryTwoSeconds) {
    core::Clock::setNow(1.7e9);
    screen->MessageField->setText("a");
    screen->messageFieldDidChange();
    screen->MessageField->setText("ab");
    screen->messageFieldDidChange();
    EXPECT_EQ(sentOf<messages_setActivity_req>().size(), 1u);
    core::Clock::advance(2.5);
    screen->messageFieldDidChange();
    ASSERT_EQ(sentOf<messages_setActivity_req>().size(), 2u);
    EXPECT_EQ(sentOf<messages_setActivity_req>()[1]->uid.asInt64(), 2);
    // An emptied input sends nothing.
    core::Clock::advance(5);
    screen->MessageField->setText("");
    screen->messageFieldDidChange();
    EXPECT_EQ(sentOf<messages_setActivity_req>().size(), 2u);
}

TEST_F(Composer, ForwardedIdsSkipLocalMessagesAndFollowMessageOrder) {
    screen->attachMessages({message(30, 1.7e9 + 30), message(-4, 1.7e9 + 10), message(20, 1.7e9 + 20)});
    screen->SendButtonPressed();
    auto sends = sentOf<messages_send_req>();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0]->forward_messages.asString(), "20,30");
    auto echo = engine->pendingMessages.front();
    EXPECT_EQ(echo->fwdString.toString(), "20,30");
    ASSERT_TRUE(echo->fwd_messages);
    EXPECT_EQ(echo->fwd_messages->size(), 2u);
}

TEST_F(Composer, DeletingAPendingEchoStopsItsSend) {
    screen->MessageField->setText("never mind");
    screen->SendButtonPressed();
    ASSERT_EQ(engine->pendingMessages.size(), 1u);
    auto echo = engine->pendingMessages.front();
    auto request = sentOf<messages_send_req>().front();
    screen->ChatTable->setEditing(true);
    screen->selectedMessages = {echo};
    screen->DeleteEditButtonPressed();
    EXPECT_TRUE(engine->pendingMessages.empty());
    EXPECT_FALSE(screen->indexPathOfMessage(echo));
    // A late answer of the stopped send changes nothing.
    request->runDidFinishBlock();
    EXPECT_TRUE(echo->mid.empty());
}

}  // namespace
