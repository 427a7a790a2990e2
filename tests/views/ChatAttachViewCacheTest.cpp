#include <gtest/gtest.h>

#include "views/ChatAttachViewCache.h"

namespace {

class Pool : public ::testing::Test {
protected:
    void SetUp() override { pool.createPreCache(); }
    ChatAttachViewCache pool;
};

TEST_F(Pool, StartsWithTenFreeViewsOfEachKindAtTheirSizes) {
    EXPECT_EQ(pool.images().free.size(), 10u);
    EXPECT_EQ(pool.mediaViews().free.size(), 10u);
    EXPECT_EQ(pool.audios().free.size(), 10u);
    EXPECT_EQ(pool.pageViews().free.size(), 10u);
    EXPECT_EQ(pool.videoViews().free.size(), 10u);
    EXPECT_EQ(pool.messageViews().free.size(), 10u);
    EXPECT_TRUE(pool.images().lent.empty() && pool.messageViews().lent.empty());
    EXPECT_EQ(pool.audios().free.front()->frame(), (ui::Rect{0, 0, 200, 48}));
    EXPECT_EQ(pool.pageViews().free.front()->frame(), (ui::Rect{0, 0, 200, 48}));
    EXPECT_EQ(pool.videoViews().free.front()->frame(), (ui::Rect{0, 0, 100, 80}));
    EXPECT_EQ(pool.messageViews().free.front()->frame(), (ui::Rect{0, 0, 200, 50}));
    EXPECT_EQ(pool.images().free.front()->frame(), ui::Rect{});
}

TEST_F(Pool, LendsOldestFirstGrowsWhenEmptyAndTakesAllBack) {
    auto oldest = pool.images().free.front();
    std::vector<std::shared_ptr<ImageViewMy>> lent;
    for (int i = 0; i < 11; ++i) lent.push_back(pool.getFreeImage("A"));
    EXPECT_EQ(lent.front(), oldest);
    EXPECT_TRUE(pool.images().free.empty());
    EXPECT_EQ(pool.images().lent.at("A").size(), 11u);

    pool.freeCacheForGuid("A");
    EXPECT_EQ(pool.images().free.size(), 11u);
    EXPECT_FALSE(pool.images().lent.contains("A"));
    // Returned views go after the ones already free, in loan order.
    EXPECT_EQ(pool.images().free.front(), lent.front());
    EXPECT_EQ(pool.images().free.back(), lent.back());
}

TEST_F(Pool, FreeingOneOwnerLeavesAnotherOnScreen) {
    auto block = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 300});
    auto other = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 300});
    auto mine = pool.getFreeImage("A");
    auto theirs = pool.getFreeImage("B");
    block->addSubview(mine);
    block->addSubview(mine->placeholderView());
    other->addSubview(theirs);
    mine->setImage(gfx::Image::placeholder({10, 10}));
    theirs->setImage(gfx::Image::placeholder({10, 10}));

    pool.freeCacheForGuid("A");
    EXPECT_EQ(mine->superview(), nullptr);
    EXPECT_EQ(mine->placeholderView()->superview(), nullptr);
    EXPECT_TRUE(mine->image().isNull());
    EXPECT_EQ(theirs->superview(), other);
    EXPECT_FALSE(theirs->image().isNull());
    EXPECT_EQ(pool.images().lent.at("B").size(), 1u);

    EXPECT_EQ(pool.images().free.size(), 9u);
    // A GUID without loans changes nothing.
    pool.freeCacheForGuid("none");
    EXPECT_EQ(pool.images().free.size(), 9u);
    EXPECT_EQ(pool.images().lent.size(), 1u);
}

TEST_F(Pool, ReturnedViewsLoseTheirContent) {
    auto page = pool.getFreePage("A");
    page->nid = 5;
    page->gid = -3;
    page->pid = 6;
    page->url = "http://x";
    page->title = "T";
    page->wallPost = std::make_shared<TamorPost>();
    auto doc = pool.getFreeMediaView("A");
    doc->image()->setImage(gfx::Image::placeholder({10, 10}));
    doc->image()->setHighlightedImage(gfx::Image::placeholder({10, 10}));
    auto video = pool.getFreeVideo("A");
    video->thumbImage()->setImage(gfx::Image::placeholder({10, 10}));
    auto message = pool.getFreeMessage("A");
    auto song = pool.getFreeAudio("A");
    auto host = std::make_shared<ui::View>();
    for (ui::ViewPtr v : std::vector<ui::ViewPtr>{page, doc, video, message, song}) host->addSubview(v);

    pool.freeCacheForGuid("A");
    EXPECT_TRUE(page->nid.empty() && page->gid.empty() && page->pid.empty() && page->url.empty() &&
                page->title.empty() && !page->wallPost);
    EXPECT_TRUE(doc->image()->image().isNull());
    EXPECT_TRUE(doc->image()->highlightedImage().isNull());
    EXPECT_TRUE(video->thumbImage()->image().isNull());
    EXPECT_TRUE(host->subviews().empty());
    EXPECT_EQ(pool.pageViews().free.back(), page);
    EXPECT_EQ(pool.audios().free.size(), 10u);
}

}  // namespace
