#pragma once
// A map without map data: the visible region is drawn as a plain grid of latitude and longitude
// lines, with the pins laid over it at their coordinates. A pin that is draggable follows the
// finger; its new coordinate is read off the grid. The user's location comes from the
// LocationProvider, which has either no fix or a fixed position from a setting.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate&) const = default;
};

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;
    bool operator==(const CoordinateRegion&) const = default;
};

enum class MapType { Standard, Satellite, Hybrid };

// Where the device is. There is no positioning hardware here: the position is either absent
// (no fix) or the one the setting kFixedLocationKey names as "latitude,longitude".
class LocationProvider {
public:
    static constexpr const char* kFixedLocationKey = "FixedLocation";
    static std::optional<Coordinate> currentLocation();
    // Parses "latitude,longitude" (in range); none for anything else.
    static std::optional<Coordinate> parse(const std::string& text);
};

// The model of a pin: anything with a coordinate.
class Annotation {
public:
    virtual ~Annotation() = default;
    virtual Coordinate coordinate() const = 0;
    virtual void setCoordinate(Coordinate c) = 0;
};
using AnnotationPtr = std::shared_ptr<Annotation>;

enum class PinAnnotationColor { Red, Green, Purple };
enum class AnnotationViewDragState { None, Starting, Dragging, Canceling, Ending };

// The view of one pin: a coloured head on a needle whose tip stands at the coordinate.
class PinAnnotationView : public View {
public:
    static constexpr double kWidth = 16;
    static constexpr double kHeight = 32;

    PinAnnotationView(AnnotationPtr annotation, std::string reuseIdentifier);
    const AnnotationPtr& annotation() const { return annotation_; }
    void setAnnotation(AnnotationPtr a) { annotation_ = std::move(a); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    PinAnnotationColor pinColor() const { return pinColor_; }
    void setPinColor(PinAnnotationColor c) { pinColor_ = c; setNeedsDisplay(); }
    bool isDraggable() const { return draggable_; }
    void setDraggable(bool on) { draggable_ = on; }
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool on) { animatesDrop_ = on; }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool on) { canShowCallout_ = on; }
    bool isSelected() const { return selected_; }
    void setSelected(bool on) { selected_ = on; setNeedsDisplay(); }
    AnnotationViewDragState dragState() const { return dragState_; }
    void setDragState(AnnotationViewDragState s) { dragState_ = s; }

    void drawRect(gfx::Context& context, const Rect& rect) override;

private:
    AnnotationPtr annotation_;
    std::string reuseIdentifier_;
    PinAnnotationColor pinColor_ = PinAnnotationColor::Red;
    bool draggable_ = false;
    bool animatesDrop_ = false;
    bool canShowCallout_ = true;
    bool selected_ = false;
    AnnotationViewDragState dragState_ = AnnotationViewDragState::None;
};
using PinAnnotationViewPtr = std::shared_ptr<PinAnnotationView>;

class MapView;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The view for a pin; null takes the default (a red pin, not draggable).
    virtual PinAnnotationViewPtr mapViewViewForAnnotation(MapView&, const AnnotationPtr&) { return nullptr; }
    virtual void mapViewDidFinishLoadingMap(MapView&) {}
    virtual void mapViewAnnotationViewDidChangeDragStateFromOldState(MapView&, PinAnnotationView&,
                                                                     AnnotationViewDragState,
                                                                     AnnotationViewDragState) {}
    virtual void mapViewDidUpdateUserLocation(MapView&, Coordinate) {}
    // The location was asked for and there is no fix; description says so to the member.
    virtual void mapViewDidFailToLocateUserWithError(MapView&, const std::string& /*description*/) {}
};

class MapView : public View {
public:
    explicit MapView(const Rect& frame = {});

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapViewDelegate> d) { delegate_ = std::move(d); }

    const CoordinateRegion& region() const { return region_; }
    void setRegionAnimated(const CoordinateRegion& region, bool animated);
    MapType mapType() const { return mapType_; }
    void setMapType(MapType t);

    // The user's location: shown as a dot when on and known. Reading it asks the provider;
    // with no fix the coordinate is (0, 0) and isUserLocationKnown() is false.
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool on) { showsUserLocation_ = on; setNeedsDisplay(); }
    Coordinate userLocation() const;
    bool isUserLocationKnown() const;
    // Asks the provider now and tells the delegate of the fix, or that there is none (the
    // platform's location updates and failures arrive this way).
    void updateUserLocation();

    const std::vector<AnnotationPtr>& annotations() const { return annotations_; }
    void addAnnotation(const AnnotationPtr& a);
    void removeAnnotation(const AnnotationPtr& a);
    void selectAnnotationAnimated(const AnnotationPtr& a, bool animated);
    const std::vector<AnnotationPtr>& selectedAnnotations() const { return selected_; }
    PinAnnotationViewPtr viewForAnnotation(const AnnotationPtr& a) const;
    // A view of a removed pin, kept for reuse under its identifier.
    PinAnnotationViewPtr dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);

    // The map is "loaded" once it has been laid out; the delegate hears it once.
    bool isLoaded() const { return loaded_; }

    // Conversions between the region and points of this view.
    Point pointForCoordinate(Coordinate c) const;
    Coordinate coordinateForPoint(Point p) const;

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    void placePin(PinAnnotationView& view) const;
    void changeDragState(PinAnnotationView& view, AnnotationViewDragState state);
    void endDrag(AnnotationViewDragState last);

    std::weak_ptr<MapViewDelegate> delegate_;
    CoordinateRegion region_{{0, 0}, {1, 1}};
    MapType mapType_ = MapType::Standard;
    bool showsUserLocation_ = false;
    bool loaded_ = false;
    std::vector<AnnotationPtr> annotations_;
    std::vector<AnnotationPtr> selected_;
    std::vector<PinAnnotationViewPtr> views_;
    std::vector<PinAnnotationViewPtr> reusable_;
    PinAnnotationViewPtr dragging_;
    Point grab_;  // where on the pin the finger holds it
};

}  // namespace ui
