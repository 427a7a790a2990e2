#pragma once
// The map screen with one pin. To choose a place (initWithSelect) the pin follows the member's
// location until they drag it, and Done hands its coordinate to the delegate; to show a place
// received in a message (initWithLatLon) the pin stands fixed at it.
#include <memory>
#include <optional>

#include "chat/MyAnnotation.h"
#include "platform/ui/Button.h"
#include "platform/ui/MapView.h"
#include "platform/ui/SegmentedControl.h"
#include "shell/CContainerViewController.h"

class MapKitControllerDelegate {
public:
    virtual ~MapKitControllerDelegate() = default;
    virtual void placeDidSelectedLon(double latitude, double longitude) = 0;
};

class MapKitController : public CContainerViewController,
                         public ui::MapViewDelegate {
public:
    static constexpr double kSpan = 0.01;
    static constexpr const char* kPinReuse = "Pin";

    static std::shared_ptr<MapKitController> initWithSelect(bool select);
    static std::shared_ptr<MapKitController> initWithLatLon(double latitude, double longitude);
    ~MapKitController() override;

    std::weak_ptr<MapKitControllerDelegate> delegate;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    unsigned supportedInterfaceOrientations() override { return 26; }
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;

    void BackButtonPressed();
    void DoneButtonClick();
    void MapSegmentTypeChanged();

    // ui::MapViewDelegate
    ui::PinAnnotationViewPtr mapViewViewForAnnotation(ui::MapView& map, const ui::AnnotationPtr& a) override;
    void mapViewDidFinishLoadingMap(ui::MapView& map) override;
    void mapViewAnnotationViewDidChangeDragStateFromOldState(ui::MapView& map, ui::PinAnnotationView& view,
                                                             ui::AnnotationViewDragState state,
                                                             ui::AnnotationViewDragState old) override;
    void mapViewDidUpdateUserLocation(ui::MapView& map, ui::Coordinate location) override;

    bool isSelect = false;
    std::optional<double> lat, lon;
    bool wasMoved = false;
    std::shared_ptr<ui::MapView> Map;
    std::shared_ptr<ui::Button> BackButton, DoneButton;
    std::shared_ptr<MyAnnotation> myAnnotation;
    std::shared_ptr<ui::SegmentedControl> MapTypeSegment;

private:
    // Pin and region from the given place (when both numbers are set), then the pin on the map.
    void placePin();
    void followUser(ui::Coordinate location);
    // Done reports a place only once there is one: a location fix or a dragged pin.
    void updateDoneButton();
};
