#include "chat/MapKitController.h"

#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "views/HeaderButton.h"
#include "views/UIButtonCustom.h"
#include "shell/ScreenExit.h"

std::shared_ptr<MapKitController> MapKitController::initWithSelect(bool select) {
    auto c = std::make_shared<MapKitController>();
    c->isSelect = select;
    return c;
}

std::shared_ptr<MapKitController> MapKitController::initWithLatLon(double latitude, double longitude) {
    auto c = std::make_shared<MapKitController>();
    c->lat = latitude;
    c->lon = longitude;
    return c;
}

MapKitController::~MapKitController() {
    if (Map) Map->setDelegate({});
}

void MapKitController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 416});
    root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->setBackgroundColor(gfx::Color::rgb255(219, 226, 236));
    setView(root);
    Map = std::make_shared<ui::MapView>(ui::Rect{0, 0, 320, 372});
    Map->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    Map->setShowsUserLocation(true);
    root->addSubview(Map);
    MapTypeSegment = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{
        core::Strings::localized("MapStandard"), core::Strings::localized("MapSatellite"),
        core::Strings::localized("MapHybrid")});
    MapTypeSegment->setFrame({10, 379, 300, 30});
    MapTypeSegment->setSelectedSegmentIndex(0);
    MapTypeSegment->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    root->addSubview(MapTypeSegment);
    BackButton = std::make_shared<ui::Button>();
    BackButton->setFrame({0, 0, 60, 30});
    DoneButton = std::make_shared<ui::Button>();
    DoneButton->setFrame({0, 0, 60, 30});
}

void MapKitController::viewDidLoad() {
    if (isSelect) setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    std::weak_ptr<MapKitController> weak = std::static_pointer_cast<MapKitController>(shared_from_this());
    Map->setDelegate(std::static_pointer_cast<ui::MapViewDelegate>(weak.lock()));
    setTitleHeader(core::Strings::localized(isSelect ? "ChoosePlace" : "Place"));

    BackButton->setTitleForState(core::Strings::localized("Back"), ui::ControlStateNormal);
    updateSizeForTitle(*BackButton, true);
    BackButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto self = weak.lock()) self->BackButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));

    if (isSelect) {
        DoneButton->setTitleForState(core::Strings::localized("Done"), ui::ControlStateNormal);
        updateSizeForTitle(*DoneButton, false);
        header_button::layout(*DoneButton, header_button::Kind::Plain, core::Device::orientation());
        DoneButton->addTargetActionForControlEvents(
            [weak](ui::Control&, ui::ControlEvents) {
                if (auto self = weak.lock()) self->DoneButtonClick();
            },
            ui::ControlEventTouchUpInside);
        setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(DoneButton), false);
    }
    MapTypeSegment->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto self = weak.lock()) self->MapSegmentTypeChanged();
        },
        ui::ControlEventValueChanged);

    myAnnotation = std::make_shared<MyAnnotation>();
    placePin();
    if (isSelect && !wasMoved) followUser(Map->userLocation());
    updateDoneButton();
}

void MapKitController::placePin() {
    if (lat && lon) {
        myAnnotation->setCoordinate({*lat, *lon});
        Map->setRegionAnimated({{*lat, *lon}, {kSpan, kSpan}}, false);
    }
    Map->addAnnotation(myAnnotation);
    Map->selectAnnotationAnimated(myAnnotation, true);
}

void MapKitController::followUser(ui::Coordinate location) {
    myAnnotation->setCoordinate(location);
    Map->setRegionAnimated({location, {kSpan, kSpan}}, true);
}

void MapKitController::updateDoneButton() {
    if (isSelect && DoneButton) DoneButton->setEnabled(wasMoved || Map->isUserLocationKnown());
}

void MapKitController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    navigationItem()->setHidesBackButton(true);
    willRotateToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
    // The platform delivers the location (when there is one) once the map is on screen.
    std::weak_ptr<MapKitController> weak = std::static_pointer_cast<MapKitController>(shared_from_this());
    core::RunLoop::main().post([weak] {
        if (auto self = weak.lock(); self && self->Map) self->Map->updateUserLocation();
    });
}

void MapKitController::viewDidUnload() {
    if (Map) Map->setDelegate({});
    CContainerViewController::viewDidUnload();
    Map.reset();
    MapTypeSegment.reset();
}

void MapKitController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    const bool tablet = core::Device::isTablet();
    ui::View::animateWithDurationAnimations(duration, [&] {
        header_button::layout(*BackButton, header_button::Kind::Back, o);
        header_button::layout(*DoneButton, header_button::Kind::Plain, o);
        const ui::Rect v = view()->bounds();
        if (tablet)
            Map->setFrame({0, 40, v.width(), v.height() - 84});
        else
            Map->setFrame({0, 0, v.width(), v.height() - 44});
        MapTypeSegment->setFrame({10, v.height() - 37, v.width() - 20, 30});
    });
}

// --- Actions

void MapKitController::BackButtonPressed() {
    screen_exit::leave(*this);
}

void MapKitController::DoneButtonClick() {
    if (!myAnnotation) return;
    // Keeps this screen alive through the delegate, which may close it.
    auto self = shared_from_this();
    const ui::Coordinate c = myAnnotation->coordinate();
    if (auto d = delegate.lock()) d->placeDidSelectedLon(c.latitude, c.longitude);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void MapKitController::MapSegmentTypeChanged() {
    switch (MapTypeSegment->selectedSegmentIndex()) {
        case 0: Map->setMapType(ui::MapType::Standard); break;
        case 1: Map->setMapType(ui::MapType::Satellite); break;
        case 2: Map->setMapType(ui::MapType::Hybrid); break;
        default: break;
    }
}

// --- Map delegate

ui::PinAnnotationViewPtr MapKitController::mapViewViewForAnnotation(ui::MapView& map, const ui::AnnotationPtr& a) {
    auto view = map.dequeueReusableAnnotationViewWithIdentifier(kPinReuse);
    if (view)
        view->setAnnotation(a);
    else
        view = std::make_shared<ui::PinAnnotationView>(a, kPinReuse);
    view->setPinColor(ui::PinAnnotationColor::Purple);
    view->setCanShowCallout(false);
    view->setAnimatesDrop(true);
    view->setSelected(true);
    view->setDraggable(isSelect);
    return view;
}

void MapKitController::mapViewDidFinishLoadingMap(ui::MapView& map) {
    for (const auto& a : map.annotations())
        if (a == myAnnotation) return;
    if (!myAnnotation) myAnnotation = std::make_shared<MyAnnotation>();
    placePin();
}

void MapKitController::mapViewAnnotationViewDidChangeDragStateFromOldState(ui::MapView&, ui::PinAnnotationView&,
                                                                           ui::AnnotationViewDragState,
                                                                           ui::AnnotationViewDragState) {
    wasMoved = true;
    updateDoneButton();
}

void MapKitController::mapViewDidUpdateUserLocation(ui::MapView&, ui::Coordinate location) {
    if (isSelect && !wasMoved && myAnnotation) {
        followUser(location);
        Map->setNeedsLayout();
    }
    updateDoneButton();
}
