#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ostream>

#include "SDK/model/TamorPhotoMosaic.h"

using Frame = TamorAttachment::Frame;

void PrintTo(const Frame& f, std::ostream* os) { *os << "(" << f.x << ", " << f.y << ", " << f.width << ", " << f.height << ")"; }

namespace {

// A photo attachment whose reported size gives the ratio num / den exactly as the service's
// integers would.
std::shared_ptr<TamorAttachment> photo(int num, int den) {
    auto a = std::make_shared<TamorAttachment>();
    a->type = "photo";
    a->photo = std::make_shared<TamorPhoto>();
    a->photo->width = num;
    a->photo->height = den;
    return a;
}

std::shared_ptr<TamorAttachment> square() { return photo(1, 1); }

std::vector<Frame> layout(const std::vector<std::shared_ptr<TamorAttachment>>& list, float w, float h) {
    TamorPhotoMosaic::processThumbsForWidthHeight(list, w, h);
    std::vector<Frame> frames;
    for (const auto& a : list) frames.push_back(a->frame);
    return frames;
}

struct Case {
    const char* name;
    std::vector<std::pair<int, int>> ratios;
    float w, h;
    std::vector<Frame> frames;
};

}  // namespace

TEST(PhotoMosaic, LaysOutEveryWorkedArrangement) {
    const Case cases[] = {
        {"one square, phone", {{1, 1}}, 248, 248, {{0, 0, 248, 248}}},
        {"one square scaled into the tablet box", {{1, 1}}, 408, 320, {{0, 0, 320, 320}}},
        {"one tall photo at twice the width, scaled", {{2, 5}}, 248, 248, {{0, 0, 124, 248}}},
        {"two wide photos stacked", {{2, 1}, {21, 10}}, 408, 320, {{0, 0, 408, 159}, {0, 161, 408, 159}}},
        {"two 1.5 photos stacked on the phone", {{3, 2}, {3, 2}}, 248, 248, {{0, 0, 248, 123}, {0, 125, 248, 123}}},
        {"two 1.5 photos as halves on the tablet", {{3, 2}, {3, 2}}, 408, 320, {{0, 0, 203, 135}, {205, 0, 203, 135}}},
        {"qw proportional", {{1, 1}, {3, 1}}, 248, 248, {{0, 0, 61, 61}, {63, 0, 184, 61}}},
        {"qnw: tall left, two stacked right", {{1, 1}, {7, 10}, {13, 10}}, 248, 248,
         {{0, 0, 184, 248}, {186, 0, 62, 159}, {186, 161, 62, 86}}},
        {"nqqq: last photo two points taller", {{6, 10}, {1, 1}, {1, 1}, {1, 1}}, 248, 248,
         {{0, 0, 148, 248}, {150, 0, 81, 81}, {150, 83, 81, 81}, {150, 166, 81, 83}}},
        {"five squares choose 2,3", {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, 248, 248,
         {{0, 0, 123, 123}, {125, 0, 123, 123}, {0, 125, 81, 81}, {83, 125, 81, 81}, {166, 125, 81, 81}}},
        {"seven squares choose 1,6 and overflow the box",
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, 248, 248,
         {{0, 0, 248, 248}, {0, 250, 39, 39}, {41, 250, 39, 39}, {82, 250, 39, 39}, {123, 250, 39, 39},
          {164, 250, 39, 39}, {205, 250, 39, 39}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<TamorAttachment>> list;
        for (auto [num, den] : c.ratios) list.push_back(photo(num, den));
        EXPECT_EQ(layout(list, c.w, c.h), c.frames);
    }
}

TEST(PhotoMosaic, FiveSquaresCandidateCostsPickTheCheapestKey) {
    // The row heights of the candidate splits, and their costs against a 248-point box.
    const float W = 248, H = 248;
    std::vector<float> ones(5, 1.0f);
    auto rowHeight = [&](std::size_t k) {
        return TamorPhotoMosaic::calculateMultiThumbsHeightWidthMargin(std::span<const float>(ones.data(), k), W, 2);
    };
    EXPECT_FLOAT_EQ(rowHeight(1), 248);
    EXPECT_FLOAT_EQ(rowHeight(2), 123);
    EXPECT_NEAR(rowHeight(3), 81.33f, 0.01f);
    EXPECT_FLOAT_EQ(rowHeight(4), 60.5f);
    EXPECT_FLOAT_EQ(rowHeight(5), 48);
    // 2,3 (41.67) beats 3,2 (41.67 before its 1.1 penalty) and 1,4 (62.5).
    float cost23 = std::fabs(rowHeight(2) + rowHeight(3) + 2 - H);
    float cost32 = std::fabs(rowHeight(3) + rowHeight(2) + 2 - H) * 1.1f;
    EXPECT_NEAR(cost23, 41.67f, 0.01f);
    EXPECT_NEAR(cost32, 45.83f, 0.01f);
}

TEST(PhotoMosaic, TiesKeepTheKeyVisitedFirst) {
    // In a 100 by 83 box five squares fill rows 2,3 and 3,2 exactly: both cost 0 (the penalty of
    // 3,2 multiplies 0), so the earlier key, 2,3, stays.
    std::vector<std::shared_ptr<TamorAttachment>> list;
    for (int i = 0; i < 5; ++i) list.push_back(square());
    EXPECT_EQ(layout(list, 100, 83), (std::vector<Frame>{{0, 0, 49, 49},
                                                         {51, 0, 49, 49},
                                                         {0, 51, 32, 32},
                                                         {34, 51, 32, 32},
                                                         {68, 51, 32, 32}}));
}

TEST(PhotoMosaic, PhotosWithoutUsableSizesCountAsSquares) {
    auto missing = std::make_shared<TamorAttachment>();
    missing->photo = std::make_shared<TamorPhoto>();  // no width or height
    auto posted = std::make_shared<TamorAttachment>();
    posted->posted_photo = std::make_shared<TamorPhoto>();
    posted->posted_photo->width = 1000;  // a posted photo never uses its size
    posted->posted_photo->height = 10;
    auto zeroHeight = photo(640, 0);
    auto zeroWidth = photo(0, 480);
    for (const auto& a : {missing, posted, zeroHeight, zeroWidth}) EXPECT_EQ(TamorPhotoMosaic::ratioOf(*a), 1.0f);
    // So two of them lay out as the "qq" halves, with finite frames.
    EXPECT_EQ(layout({zeroHeight, posted}, 248, 248), (std::vector<Frame>{{0, 0, 123, 123}, {125, 0, 123, 123}}));
}

TEST(PhotoMosaic, LeavesOtherAttachmentsAndPhotolessListsAlone) {
    auto link = std::make_shared<TamorAttachment>();
    link->link = std::make_shared<attachment_link>();
    link->frame = {1, 2, 3, 4};
    EXPECT_EQ(layout({link}, 248, 248), (std::vector<Frame>{{1, 2, 3, 4}}));
    // Photos are found among other attachments; the others keep their frames.
    auto p = square();
    EXPECT_EQ(layout({link, p}, 248, 248), (std::vector<Frame>{{1, 2, 3, 4}, {0, 0, 248, 248}}));
}

TEST(PhotoMosaic, PlacementRuleAndHelpers) {
    auto a = square(), b = square();
    TamorAttachment* list[] = {a.get(), b.get()};
    TamorPhotoMosaic::positionAttachInArrayAtIndexWithSizeBreakAfterFloating(list, 0, {10.9f, 20.2f}, true, true);
    EXPECT_EQ(a->frame, (Frame{0, 0, 10, 20}));
    const struct {
        bool breakAfter, floating;
        Frame expected;
    } rules[] = {
        {false, false, {12, 0, 5, 6}},
        {true, false, {0, 22, 5, 6}},
        {false, true, {0, 22, 5, 6}},
    };
    for (const auto& r : rules) {
        TamorPhotoMosaic::positionAttachInArrayAtIndexWithSizeBreakAfterFloating(list, 1, {5.5f, 6.99f}, r.breakAfter,
                                                                                 r.floating);
        EXPECT_EQ(b->frame, r.expected);
    }
    b->frame = {7, 7, 7, 7};
    TamorPhotoMosaic::positionAttachInArrayAtIndexWithSizeBreakAfterFloating(list, 1, {5, 6}, true, true);
    EXPECT_EQ(b->frame, (Frame{7, 7, 7, 7}));

    EXPECT_EQ(TamorPhotoMosaic::sum({}), 0.0f);
    EXPECT_EQ(TamorPhotoMosaic::oi('q'), 2);
    EXPECT_EQ(TamorPhotoMosaic::oi('n'), 1);
    EXPECT_EQ(TamorPhotoMosaic::oi('w'), 0);
    EXPECT_EQ(TamorPhotoMosaic::orientationLetter(1.2f), 'q');
    EXPECT_EQ(TamorPhotoMosaic::orientationLetter(1.21f), 'w');
    EXPECT_EQ(TamorPhotoMosaic::orientationLetter(0.79f), 'n');
}

TEST(PhotoMosaic, ThousandsOfPhotosFromADamagedAnswerAreLaidOutInTwoRowsAtOnce) {
    // Beyond a hundred photos only one and two rows are tried, in time linear in their number
    // (the search of three rows takes seconds here even for 5000): the best for 30000 squares is 1 and
    // 29999, every photo placed.
    std::vector<std::shared_ptr<TamorAttachment>> list;
    for (int i = 0; i < 30000; ++i) list.push_back(square());
    const auto start = std::chrono::steady_clock::now();
    const auto frames = layout(list, 248, 248);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(frames.front(), (Frame{0, 0, 248, 248}));
    for (std::size_t i = 1; i < frames.size(); ++i) ASSERT_EQ(frames[i].y, 250) << i;
}
