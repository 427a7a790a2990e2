#include <gtest/gtest.h>

#include "platform/core/Device.h"
#include "platform/gfx/Image.h"
#include "views/UISegmentedControlMy.h"

namespace {

class SegmentedControl : public ::testing::Test {
protected:
    void TearDown() override { core::Device::setOrientation(core::Orientation::Portrait); }

    // Whether the image is the named artwork (named images are shared, stretching keeps pixels).
    static bool isArtwork(const gfx::Image& image, const std::string& name) {
        return image.surface() != nullptr && image.surface() == gfx::Image::named(name).surface();
    }
};

TEST_F(SegmentedControl, StartsWithTwoSegmentsAndTheFirstSelected) {
    auto control = UISegmentedControlMy::create({0, 0, 200, 30});
    EXPECT_EQ(control->segmentCount(), 2);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    ASSERT_EQ(control->segments().size(), 2u);
    EXPECT_EQ(control->subviews().size(), 2u);
    EXPECT_EQ(control->backgroundColor(), gfx::Color::clear());
}

TEST_F(SegmentedControl, FramesSplitTheWidthAndOverlapInLandscape) {
    struct Case {
        core::Orientation orientation;
        double width;
        int count;
        std::vector<double> xs;
        double w;
    };
    const Case cases[] = {
        {core::Orientation::Portrait, 301, 3, {0, 101, 202}, 101},
        {core::Orientation::LandscapeLeft, 301, 3, {0, 100, 200}, 101},
        {core::Orientation::LandscapeRight, 200, 2, {0, 99}, 100},
        {core::Orientation::PortraitUpsideDown, 100, 4, {0, 25, 50, 75}, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "/" << c.count << " orientation " << int(c.orientation));
        core::Device::setOrientation(c.orientation);
        auto control = UISegmentedControlMy::create({10, 5, c.width, 29});
        control->setSegmentCount(c.count);
        ASSERT_EQ(control->segments().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(control->segments()[i]->frame(), (ui::Rect{c.xs[i], 0, c.w, 29})) << "segment " << i;
    }
}

TEST_F(SegmentedControl, ArtworkFollowsPositionSelectionAndOrientation) {
    core::Device::setOrientation(core::Orientation::Portrait);
    auto control = UISegmentedControlMy::create({0, 0, 300, 30});
    control->setSegmentCount(3);
    control->setSelectedSegmentIndexNoAction(1);
    auto& s = control->segments();
    EXPECT_TRUE(isArtwork(s[0]->backgroundImageForState(ui::ControlStateNormal), "NavigationBarButtonLeft"));
    EXPECT_TRUE(isArtwork(s[1]->backgroundImageForState(ui::ControlStateNormal), "NavigationBarButtonMiddle_Pressed"));
    EXPECT_TRUE(isArtwork(s[2]->backgroundImageForState(ui::ControlStateNormal), "NavigationBarButtonRight"));
    EXPECT_TRUE(isArtwork(s[2]->backgroundImageForState(ui::ControlStateHighlighted), "NavigationBarButtonRight_Pressed"));
    EXPECT_EQ(s[0]->backgroundImageForState(ui::ControlStateNormal).capInsets().left, 8);
    EXPECT_EQ(s[0]->backgroundImageForState(ui::ControlStateNormal).capInsets().top, 13);

    core::Device::setOrientation(core::Orientation::LandscapeLeft);
    control->layoutSubviews();
    EXPECT_TRUE(isArtwork(s[0]->backgroundImageForState(ui::ControlStateNormal), "NavigationBarButtonLeft_Landscape"));
    EXPECT_TRUE(isArtwork(s[1]->backgroundImageForState(ui::ControlStateNormal),
                          "NavigationBarButtonMiddle_Pressed_Landscape"));
    EXPECT_EQ(s[1]->backgroundImageForState(ui::ControlStateNormal).capInsets().top, 10);

    // A lone segment is the first one, not the last.
    control->setSegmentCount(1);
    control->setSelectedSegmentIndexNoAction(0);
    EXPECT_TRUE(isArtwork(control->segments()[0]->backgroundImageForState(ui::ControlStateNormal),
                          "NavigationBarButtonLeft_Pressed_Landscape"));
}

TEST_F(SegmentedControl, ArtworkFilesExist) {
    // A missing file would silently draw a grey placeholder of a different size.
    for (const char* name : {"NavigationBarButtonLeft", "NavigationBarButtonMiddle_Pressed_Landscape",
                             "NavigationBarButtonRight_Landscape"}) {
        gfx::Image image = gfx::Image::named(name);
        EXPECT_EQ(image.size().width, 17) << name;
    }
}

TEST_F(SegmentedControl, ValueChangedIsSentOnEverySelectionButNotForNoAction) {
    auto control = UISegmentedControlMy::create({0, 0, 200, 30});
    control->setSegmentCount(3);
    std::vector<int> sent;
    control->addTargetActionForControlEvents(
        [&](ui::Control& c, ui::ControlEvents) { sent.push_back(static_cast<UISegmentedControlMy&>(c).selectedSegmentIndex()); },
        ui::ControlEventValueChanged);

    control->setSelectedSegmentIndex(2);
    control->setSelectedSegmentIndex(2);
    control->segments()[1]->sendActionsForControlEvents(ui::ControlEventTouchDown);
    control->setSelectedSegmentIndexNoAction(0);
    EXPECT_EQ(sent, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
}

TEST_F(SegmentedControl, NewCountReplacesTheButtons) {
    auto control = UISegmentedControlMy::create({0, 0, 200, 30});
    auto old = control->segments()[0];
    int selected = 0;
    control->addTargetActionForControlEvents([&](ui::Control&, ui::ControlEvents) { ++selected; },
                                            ui::ControlEventValueChanged);
    control->setSegmentCount(4);
    EXPECT_EQ(old->superview(), nullptr);
    EXPECT_EQ(control->subviews().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(control->segments()[static_cast<std::size_t>(i)]->tag(), i);
        EXPECT_EQ(control->segments()[static_cast<std::size_t>(i)]->titleLabel().font(), gfx::Font("HelveticaNeue-Bold", 12));
    }
    // A removed button no longer selects anything.
    old->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_EQ(selected, 0);
}

TEST_F(SegmentedControl, TitlesAndImagesOutsideTheSegmentsAreIgnored) {
    auto control = UISegmentedControlMy::create({0, 0, 200, 30});
    control->setSegmentCount(2);
    control->setTitleForIndex("Friends", 1);
    control->setTitleForIndex("Nobody", 2);
    control->setTitleForIndex("Nobody", -1);
    control->setImageForIndex(gfx::Image::blank({10, 10}), 2);
    EXPECT_EQ(control->segments()[1]->titleForState(ui::ControlStateNormal), "Friends");
    EXPECT_FALSE(control->segments()[0]->titleForState(ui::ControlStateNormal).has_value());
    EXPECT_TRUE(control->segments()[0]->imageForState(ui::ControlStateNormal).isNull());
    EXPECT_TRUE(control->segments()[1]->imageForState(ui::ControlStateNormal).isNull());
}

TEST_F(SegmentedControl, NoSegmentsIsHarmless) {
    auto control = UISegmentedControlMy::create({0, 0, 200, 30});
    control->setSegmentCount(0);
    control->setSelectedSegmentIndex(3);
    control->layoutSubviews();
    control->setTitleForIndex("x", 0);
    EXPECT_TRUE(control->segments().empty());
    EXPECT_TRUE(control->subviews().empty());
}

}  // namespace
