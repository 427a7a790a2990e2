// The place picker on the map stand-in: following the member's location until a drag, Done
// only once there is a place to report, the fixed pin of a shown place, and the map types.
#include <gtest/gtest.h>

#include "chat/MapKitController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/MapView.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/Window.h"
#include "tests/support/TestSupport.h"

namespace {

class Picked : public MapKitControllerDelegate {
public:
    void placeDidSelectedLon(double latitude, double longitude) override { places.push_back({latitude, longitude}); }
    std::vector<ui::Coordinate> places;
};

class PlacePicker : public ::testing::Test {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        ui::Application::sharedApplication().resetForTesting();
    }
    void TearDown() override {
        if (window) window->setHidden(true);
        ui::Application::sharedApplication().resetForTesting();
    }
    std::shared_ptr<MapKitController> open(std::shared_ptr<MapKitController> map) {
        map->delegate = picked;
        map->view()->setFrame({0, 0, 320, 416});
        map->viewWillAppear(false);
        map->view()->layoutIfNeeded();
        core::RunLoop::main().runUntil([] { return false; }, 0.05);
        return map;
    }
    static void setLocation(const char* text) { core::UserDefaults::standard()->setString(ui::LocationProvider::kFixedLocationKey, text); }
    // Drags the pin's tip by (dx, dy) points with a finger on the screen.
    void dragPin(MapKitController& map, double dx, double dy) {
        if (!window) {
            window = std::make_shared<ui::Window>();
            window->setFrame({0, 0, 320, 480});
            window->addSubview(map.view());
            window->makeKeyAndVisible();
        }
        auto pin = map.Map->viewForAnnotation(map.myAnnotation);
        ASSERT_TRUE(pin);
        const ui::Rect f = pin->frame();
        const ui::Point from = map.Map->convertPointToView({f.midX(), f.maxY() - 4}, nullptr);
        ui::screenTouches::down(1, from);
        ui::screenTouches::move(1, {from.x + dx / 2, from.y + dy / 2});
        ui::screenTouches::move(1, {from.x + dx, from.y + dy});
        ui::screenTouches::up(1, {from.x + dx, from.y + dy});
    }

    testsupport::TempDir settings;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Picked> picked = std::make_shared<Picked>();
};

TEST_F(PlacePicker, WithoutAFixOrADragDoneWaits) {
    auto map = open(MapKitController::initWithSelect(true));
    EXPECT_FALSE(map->DoneButton->isEnabled());
    EXPECT_EQ(map->myAnnotation->coordinate(), (ui::Coordinate{0, 0}));
    // A fix arrives: the pin and the region follow it, and Done reports it.
    setLocation("59.9386,30.3141");
    map->Map->updateUserLocation();
    EXPECT_EQ(map->myAnnotation->coordinate(), (ui::Coordinate{59.9386, 30.3141}));
    EXPECT_EQ(map->Map->region(), (ui::CoordinateRegion{{59.9386, 30.3141}, {0.01, 0.01}}));
    ASSERT_TRUE(map->DoneButton->isEnabled());
    map->DoneButtonClick();
    ASSERT_EQ(picked->places.size(), 1u);
    EXPECT_EQ(picked->places[0], (ui::Coordinate{59.9386, 30.3141}));
}

TEST_F(PlacePicker, ADraggedPinStaysWhereItWasLeft) {
    setLocation("10,20");
    auto map = open(MapKitController::initWithSelect(true));
    EXPECT_EQ(map->myAnnotation->coordinate(), (ui::Coordinate{10, 20}));
    ASSERT_TRUE(map->Map->viewForAnnotation(map->myAnnotation)->isDraggable());
    dragPin(*map, 30, -40);
    EXPECT_TRUE(map->wasMoved);
    const ui::Coordinate dropped = map->myAnnotation->coordinate();
    EXPECT_GT(dropped.latitude, 10);   // up the screen is north
    EXPECT_GT(dropped.longitude, 20);  // right is east
    // Later location updates leave the pin and the region alone.
    setLocation("11,21");
    const auto region = map->Map->region();
    map->Map->updateUserLocation();
    EXPECT_EQ(map->myAnnotation->coordinate(), dropped);
    EXPECT_EQ(map->Map->region(), region);
    map->DoneButtonClick();
    ASSERT_EQ(picked->places.size(), 1u);
    EXPECT_EQ(picked->places[0], dropped);
}

TEST_F(PlacePicker, AShownPlaceIsCentredWithAFixedPurplePin) {
    setLocation("1,1");
    auto map = open(MapKitController::initWithLatLon(55.75, 37.62));
    EXPECT_EQ(map->Map->region(), (ui::CoordinateRegion{{55.75, 37.62}, {0.01, 0.01}}));
    auto pin = map->Map->viewForAnnotation(map->myAnnotation);
    ASSERT_TRUE(pin);
    EXPECT_FALSE(pin->isDraggable());
    EXPECT_EQ(pin->pinColor(), ui::PinAnnotationColor::Purple);
    map->Map->updateUserLocation();
    EXPECT_EQ(map->myAnnotation->coordinate(), (ui::Coordinate{55.75, 37.62}));
    dragPin(*map, 30, 30);
    EXPECT_EQ(map->myAnnotation->coordinate(), (ui::Coordinate{55.75, 37.62}));
}

TEST_F(PlacePicker, TheSegmentsSwitchTheMapType) {
    auto map = open(MapKitController::initWithLatLon(1, 2));
    for (auto [index, type] : {std::pair{1, ui::MapType::Satellite}, std::pair{2, ui::MapType::Hybrid},
                               std::pair{0, ui::MapType::Standard}}) {
        map->MapTypeSegment->setSelectedSegmentIndex(index);
        map->MapSegmentTypeChanged();
        EXPECT_EQ(map->Map->mapType(), type);
    }
}

TEST(LocationProvider, ReadsOnlyAPlainPairInRange) {
    EXPECT_EQ(ui::LocationProvider::parse("59.9,30.3"), (ui::Coordinate{59.9, 30.3}));
    EXPECT_EQ(ui::LocationProvider::parse("-33.86, 151.2"), (ui::Coordinate{-33.86, 151.2}));
    for (const char* bad : {"", "59.9", "91,0", "0,181", "a,b", "1,2,3", "nan,0"})
        EXPECT_FALSE(ui::LocationProvider::parse(bad)) << bad;
}

}  // namespace
