#include <gtest/gtest.h>

#include "SDK/model/TamorUser.h"
#include "SDK/text/UIFastLabelLayout.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "platform/ui/Snapshot.h"
#include "storage/APIStorage.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/TestSupport.h"
#include "tests/views/AttachmentFakes.h"
#include "views/ChatAttachView.h"
#include "views/ChatAttachViewCache.h"
#include "views/TamorImageLoader.h"

namespace {

using Attachments = std::vector<std::shared_ptr<TamorAttachment>>;

std::shared_ptr<TamorAttachment> withFrame(std::shared_ptr<TamorAttachment> a, float x, float y, float w, float h) {
    a->frame = {x, y, w, h};
    return a;
}

std::shared_ptr<TamorAttachment> photo(float x, float y, float w, float h, std::string name = "p") {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "photo";
    a->photo = std::make_shared<TamorPhoto>();
    a->photo->src = "http://127.0.0.1:9/" + name + ".jpg";
    a->photo->src_big = "http://127.0.0.1:9/" + name + "_big.jpg";
    return withFrame(a, x, y, w, h);
}

std::shared_ptr<TamorAttachment> doc(float h, const char* thumb = nullptr) {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "doc";
    a->doc = std::make_shared<TamorDocument>();
    a->doc->title = "report.pdf";
    a->doc->url = "http://127.0.0.1:9/report.pdf";
    if (thumb) a->doc->thumb = thumb;
    return withFrame(a, 0, 0, 0, h);
}

std::shared_ptr<TamorAttachment> link(float h, const char* title = "A site") {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "link";
    a->link = std::make_shared<attachment_link>();
    a->link->url = "http://example.org/http://x";
    if (title) a->link->title = title;
    return withFrame(a, 0, 0, 0, h);
}

std::shared_ptr<TamorAttachment> poll(float h) {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "poll";
    a->poll = std::make_shared<TamorPoll>();
    a->poll->question = "Tea or coffee?";
    return withFrame(a, 0, 0, 0, h);
}

std::shared_ptr<TamorAttachment> graffiti(float w, float h) {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "graffiti";
    a->graffiti = std::make_shared<attachment_graffiti>();
    a->graffiti->src = "http://127.0.0.1:9/g.png";
    a->graffiti->src_big = "http://127.0.0.1:9/g_big.png";
    return withFrame(a, 0, 0, w, h);
}

std::shared_ptr<TamorAttachment> audio(std::shared_ptr<TamorAudio> track, float h = 48) {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "audio";
    a->audio = std::move(track);
    return withFrame(a, 0, 0, 0, h);
}

std::shared_ptr<TamorAttachment> forwarded(int level, float h, int uid = 7) {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "message";
    a->mess = std::make_shared<TamorMessage>();
    a->mess->level = level;
    a->mess->uid = uid;
    a->mess->date = 1700000000;
    a->mess->sizeText.portraitSize = {120, 20};
    return withFrame(a, 0, 0, 0, h);
}

std::shared_ptr<TamorAttachment> place(double lat, double lon) {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "geo";
    a->geo = std::make_shared<TamorGeo>();
    a->geo->latitude = lat;
    a->geo->longitude = lon;
    return withFrame(a, 0, 0, 0, 50);
}

class Block : public WithAttachmentFakes {
protected:
    void SetUp() override {
        WithAttachmentFakes::SetUp();
        core::RunLoop::main().setManualClock(true);
        loader = std::make_shared<TamorImageLoader>(cacheDir.str());
        ChatAttachView::setImageLoader(loader);
        core::UserDefaults::standard()->removeObjectForKey("retina");
    }
    void TearDown() override {
        block.reset();
        ChatAttachView::setImageLoader(nullptr);
        ui::Application::sharedApplication().resetForTesting();
        core::RunLoop::main().setManualClock(false);
        WithAttachmentFakes::TearDown();
    }

    void build(Attachments list) {
        block->setAttachments(std::move(list));
        block->buildAttachments();
    }
    // The views the block shows, by attachment index (placeholders left out).
    std::vector<std::pair<int, ui::Rect>> rows() const {
        std::vector<std::pair<int, ui::Rect>> out;
        for (const auto& v : block->subviews())
            if (v->tag() >= 0 && typeid(*v) != typeid(ui::View)) out.emplace_back(v->tag(), v->frame());
        return out;
    }
    template <class V>
    std::shared_ptr<V> viewAt(int tag) const {
        for (const auto& v : block->subviews())
            if (auto typed = std::dynamic_pointer_cast<V>(v); typed && v->tag() == tag) return typed;
        return nullptr;
    }

    testsupport::TempDir cacheDir;
    std::shared_ptr<TamorImageLoader> loader;
    std::shared_ptr<ChatAttachView> block = std::make_shared<ChatAttachView>(ui::Rect{0, 0, 300, 600});
};

TEST_F(Block, StacksRowsBelowThePhotosAtTheirModelFrames) {
    using Rows = std::vector<std::pair<int, ui::Rect>>;
    struct Case {
        const char* name;
        Attachments list;
        bool hidePolls;
        Rows expected;
    };
    const Case cases[] = {
        {"only photos", {photo(0, 0, 149, 100), photo(151, 0, 149, 100)}, false,
         {{0, {0, 0, 149, 100}}, {1, {151, 0, 149, 100}}}},
        {"photos then a document", {photo(0, 0, 200, 150.7f), doc(36)}, false,
         {{0, {0, 0, 200, 150.7f}}, {1, {0, 156, 281, 36}}}},
        {"a photo after a row keeps its frame and the offset", {link(30), photo(0, 0, 100, 80), link(30)}, false,
         {{0, {0, 0, 291, 30}}, {1, {0, 0, 100, 80}}, {2, {0, 36, 291, 30}}}},
        {"a hidden poll moves the next row 2 points", {link(30), poll(40), link(30)}, true,
         {{0, {0, 0, 291, 30}}, {2, {0, 38, 291, 30}}}},
        {"a shown poll has its row", {link(30), poll(40), link(30)}, false,
         {{0, {0, 0, 291, 30}}, {1, {0, 36, 291, 40}}, {2, {0, 82, 291, 30}}}},
        {"forwarded levels 1, 2, 2", {forwarded(1, 100), forwarded(2, 60), forwarded(2, 50)}, false,
         {{0, {0, 0, 300, 222}}, {1, {5, 106, 295, 116}}, {2, {5, 172, 295, 50}}}},
        {"a kind without view still takes its place", {withFrame(std::make_shared<TamorAttachment>(), 0, 0, 0, 20),
                                                          link(30)}, false,
         {{1, {0, 26, 291, 30}}}},
        {"place and document with preview", {place(55.75, 37.62), doc(100, "http://127.0.0.1:9/t.jpg"),
                                                     withFrame(std::make_shared<TamorAttachment>(), 0, 0, 0, 0)},
         false, {{0, {0, 0, 100, 50}}, {1, {0, 56, 130, 100}}}},
    };
    for (const auto& c : cases) {
        block->hidePolls = c.hidePolls;
        build(c.list);
        EXPECT_EQ(rows(), c.expected) << c.name;
    }
}

TEST_F(Block, RowsAreFilledFromTheirAttachments) {
    auto wall = std::make_shared<TamorAttachment>();
    wall->wall = std::make_shared<TamorPost>();
    wall->frame = {0, 0, 0, 40};
    auto video = std::make_shared<TamorAttachment>();
    video->video = std::make_shared<TamorVideo>();
    video->video->duration = 125;
    video->frame = {0, 0, 100, 80};
    build({link(30, nullptr), wall, doc(36), video});

    auto bare = viewAt<PageView>(0);
    EXPECT_TRUE(bare->pageLabel()->isHidden());
    EXPECT_EQ(bare->linkButton()->frame(), (ui::Rect{0, 0, 281, 30}));
    EXPECT_EQ(bare->linkButton()->currentTitle(), "example.org/x");

    auto post = viewAt<PageView>(1);
    EXPECT_EQ(post->linkButton()->currentTitle(), core::Strings::localized("Look"));
    EXPECT_EQ(post->pageLabel()->text(), core::Strings::localized("wall"));
    EXPECT_EQ(post->linkButton()->frame(), (ui::Rect{0, 16, 281, 23}));
    EXPECT_EQ(post->wallPost, wall->wall);

    auto document = viewAt<MediaView>(2);
    EXPECT_EQ(document->label()->text(), "report.pdf");
    EXPECT_EQ(document->label()->frame(), (ui::Rect{20, 0, 229, 16}));
    EXPECT_TRUE(document->imageLabel()->isHidden());
    EXPECT_EQ(document->image()->frame(), (ui::Rect{0, 0, 16, 16}));

    EXPECT_EQ(viewAt<VideoViewMy>(3)->timeLabel()->text(), "2:05");
    EXPECT_EQ(viewAt<VideoViewMy>(3)->v(), video->video);
}

TEST_F(Block, PhotoSourceFollowsTheRetinaSetting) {
    const std::string big = "http://127.0.0.1:9/a_big.jpg_4_200_150_aspfill";
    const std::string small = "http://127.0.0.1:9/b.jpg_4_100_100_aspfill";
    build({photo(0, 0, 200, 150, "a"), photo(0, 152, 100, 100, "b")});
    EXPECT_TRUE(loader->pendingLoad(big));
    EXPECT_TRUE(loader->pendingLoad(small));
    EXPECT_EQ(loader->pendingLoadCount(), 2u);

    core::UserDefaults::standard()->setBool("retina", true);
    build({photo(0, 0, 200, 150, "a")});
    EXPECT_TRUE(loader->pendingLoad("http://127.0.0.1:9/a.jpg_4_200_150_aspfill"));
    // Rebuilding dropped the earlier loads.
    EXPECT_EQ(loader->pendingLoadCount(), 1u);
    build({});
    EXPECT_EQ(loader->pendingLoadCount(), 0u);
}

TEST_F(Block, SamePictureTwiceIsOneLoadAndBothFadeIn) {
    auto a = photo(0, 0, 100, 100, "same");
    auto b = photo(0, 102, 100, 100, "same");
    ASSERT_FALSE(core::writeFileAtomically(loader->cachePathForKey(a->photo->src.toString()),
                                          gfx::Image::placeholder({50, 50}).encodePNG()));
    build({a, b});
    EXPECT_EQ(loader->pendingLoadCount(), 1u);
    auto first = viewAt<ImageViewMy>(0), second = viewAt<ImageViewMy>(1);
    EXPECT_EQ(first->placeholderView()->alpha(), 1);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !first->image().isNull() && !second->image().isNull(); }, 10));
    EXPECT_EQ(first->placeholderView()->alpha(), 0);
    EXPECT_EQ(second->alpha(), 1);

    // The next build finds the picture in memory and shows it at once.
    build({photo(0, 0, 100, 100, "same")});
    EXPECT_FALSE(viewAt<ImageViewMy>(0)->image().isNull());
    EXPECT_EQ(loader->pendingLoadCount(), 0u);
}

TEST_F(Block, EmptyListReturnsEveryViewToThePool) {
    auto& pool = ChatAttachViewCache::sharedCache();
    build({photo(0, 0, 100, 100), doc(36), link(30), audio(track(1, 5)), forwarded(1, 80)});
    EXPECT_EQ(pool.images().lent.at(block->guid()).size(), 1u);
    EXPECT_EQ(block->audios().size(), 1u);
    EXPECT_FALSE(block->subviews().empty());
    build({});
    EXPECT_TRUE(block->subviews().empty());
    EXPECT_TRUE(block->audios().empty());
    EXPECT_FALSE(pool.images().lent.contains(block->guid()));
    EXPECT_FALSE(pool.messageViews().lent.contains(block->guid()));
    build({link(30)});
    block.reset();  // going away returns the loans too
    EXPECT_EQ(pool.pageViews().lent.size(), 0u);
}

TEST_F(Block, TapsOpenPhotosDocumentsAndPlaces) {
    block->feed = 1700000000;
    block->feed_type = "photo";
    block->feed_count = 12;
    block->feed_user = -4;
    auto g = graffiti(80, 60);
    build({photo(0, 0, 100, 100), photo(102, 0, 100, 100), g, doc(36), place(55.75, 37.62), link(30)});
    ui::TapGestureRecognizer recognizer;
    viewAt<ImageViewMy>(2)->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
    block->tap(*viewAt<ImageViewMy>(2)->gestureRecognizers().front());
    block->attachTapped(*(*block->attachments())[3]);
    block->attachTapped(*(*block->attachments())[4]);
    block->attachTapped(*(*block->attachments())[5]);  // a link row opens itself
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"photos 3 at 2", "document http://127.0.0.1:9/report.pdf",
                                                        "place 55.750000 37.620000"}));
    EXPECT_EQ(screens->photos[2]->src_big, g->graffiti->src_big);
    EXPECT_EQ(screens->feed.feed_count.toInt(), 12);
    EXPECT_EQ(screens->feed.feed_user.toInt(), -4);

    // An index outside the list is ignored.
    auto stray = std::make_shared<ui::View>();
    stray->setTag(-1);
    stray->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
    block->tap(*stray->gestureRecognizers().front());
    EXPECT_EQ(screens->calls.size(), 3u);
}

TEST_F(Block, AudioWithAddressesStartsAQueueOfTheBlocksTracks) {
    auto first = track(1, 5, "http://127.0.0.1:9/1.mp3"), second = track(2, 5, "http://127.0.0.1:9/2.mp3");
    build({audio(first), link(30), audio(second)});
    ASSERT_EQ(block->audios().size(), 2u);
    block->audios()[1]->playButtonPressed();
    EXPECT_EQ(player->calls, std::vector<std::string>{"queue 2 at 1"});
    EXPECT_TRUE(first->from_attach && second->from_attach);
}

TEST_F(Block, AudioWithoutAddressGoesThroughTheEngine) {
    build({audio(track(11, -3)), audio(track(12, 8))});
    block->audios()[1]->playButtonPressed();
    EXPECT_EQ(player->calls, (std::vector<std::string>{"stop", "progress 0.000000"}));
    EXPECT_EQ(engine->calls, std::vector<std::string>{"audio -3_11,8_12 8 12"});
    EXPECT_EQ(engine->byAid.size(), 2u);
    EXPECT_EQ(engine->byAid.at("12"), block->audios()[1]->ownerAudio());
}

TEST_F(Block, ForwardedMessageShowsItsSenderOrTheLoadingPlaceholder) {
    auto user = std::make_shared<TamorUser>();
    user->uid = 77;
    user->first_name = "Ann";
    APIStorage::sharedStorage()->addUser(user);
    build({forwarded(1, 80, 77), forwarded(1, 80, 78)});
    auto known = viewAt<MessageView>(0), unknown = viewAt<MessageView>(1);
    EXPECT_EQ(known->nameLabel()->text(), "Ann");
    EXPECT_EQ(known->avatarImage()->tag(), 77);
    EXPECT_EQ(unknown->nameLabel()->text(), core::Strings::localized("LoadingUser"));
    EXPECT_FALSE(unknown->timeLabel()->text().empty());
    EXPECT_EQ(known->textLabel()->frame(), (ui::Rect{6, 34, 120, 20}));
    EXPECT_EQ(known->attachView()->frame(), (ui::Rect{6, 56, 294, 24}));
}

TEST_F(Block, TouchesOnLabelsAndEmptySpaceGoToTheHost) {
    build({doc(36), link(30)});
    EXPECT_EQ(block->hitTest({100, 47}, nullptr), nullptr);  // the link's caption
    EXPECT_EQ(block->hitTest({10, 300}, nullptr), nullptr);  // nothing there
    EXPECT_EQ(block->hitTest({100, 65}, nullptr), viewAt<PageView>(1)->linkButton());
    EXPECT_EQ(block->hitTest({5, 5}, nullptr), viewAt<MediaView>(0)->image());
    EXPECT_EQ(block->hitTest({200, 10}, nullptr), viewAt<MediaView>(0));  // its name opens it too
}

TEST_F(Block, StaticMapAddressIsEscaped) {
    ChatAttachView::setStaticMapHost("http://maps.local");
    TamorGeo geo;
    geo.latitude = 55.75;
    geo.longitude = 37.62;
    EXPECT_EQ(ChatAttachView::staticMapURL(geo),
              "http://maps.local/maps/api/staticmap?center=55.75,37.62&zoom=15&size=100x50&maptype=roadmap&scale=2"
              "&markers=color:black%7Csize:mid%7C55.75,37.62&sensor=false");
    // No service set: no address, and the place shows without a picture.
    ChatAttachView::setStaticMapHost("");
    EXPECT_EQ(ChatAttachView::staticMapURL(geo), "");
}

TEST_F(Block, SelectionReachesEveryRow) {
    build({doc(36), link(30), audio(track(1, 5)), forwarded(1, 80)});
    block->setHighlighted(true);
    EXPECT_TRUE(viewAt<MediaView>(0)->label()->isHighlighted());
    EXPECT_TRUE(viewAt<PageView>(1)->pageLabel()->isHighlighted());
    EXPECT_TRUE(viewAt<SongView>(2)->authorLabel()->isHighlighted());
    EXPECT_TRUE(viewAt<MessageView>(3)->nameLabel()->isHighlighted());
    block->setHighlighted(false);
    EXPECT_FALSE(viewAt<MessageView>(3)->nameLabel()->isHighlighted());
}

// A message's block with one of every common kind, its pictures already in memory.
TEST_F(Block, SnapshotMatchesTheReference) {
    auto picture = [&](const std::string& url, const std::string& filter, gfx::Color colour, ui::Size size) {
        gfx::Context c(size, 1);
        c.setFillColor(colour);
        c.fillRect({0, 0, size.width, size.height});
        gfx::Image image = c.makeImage();
        loader->storeImageImageDataForKeyToDiskAndFilterAndFilterImage(image, std::nullopt, url, false, filter, image);
    };
    picture("http://127.0.0.1:9/a_big.jpg", "4_180_120_aspfill", {0.2, 0.45, 0.75, 1}, {180, 120});
    picture("http://127.0.0.1:9/b.jpg", "4_98_59_aspfill", {0.85, 0.5, 0.2, 1}, {98, 59});
    picture("http://127.0.0.1:9/c.jpg", "4_98_59_aspfill", {0.3, 0.7, 0.35, 1}, {98, 59});
    auto fwd = forwarded(1, 70);
    fwd->mess->attrStr = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(
        "See you at tamor.ru/club5 tonight", gfx::Font("Helvetica", 14), {});
    UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        fwd->mess->attrStr, 240, 300, false);
    fwd->mess->sizeText.portraitSize = {static_cast<float>(fwd->mess->attrStr->drawSizePortrait.width),
                                        static_cast<float>(fwd->mess->attrStr->drawSizePortrait.height)};
    block->setFrame({0, 0, 280, 420});
    build({photo(0, 0, 180, 120, "a"), photo(182, 0, 98, 59, "b"), photo(182, 61, 98, 59, "c"),
           audio(track(1, 5)), doc(36), link(30), fwd});

    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 440});
    root->setBackgroundColor(gfx::Color::white());
    block->setFrame({10, 10, 280, 420});
    root->addSubview(block);
    // The time depends on the machine's zone and clock preference; the picture must not.
    viewAt<MessageView>(6)->timeLabel()->setText("10:13");
    root->layoutIfNeeded();
    testsupport::expectMatchesReference(ui::snapshotImage(*root, 2), "tests/views/data/attachment-block.png");
}

}  // namespace
