#include "platform/ui/MapView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"

namespace ui {

// --- Location

std::optional<Coordinate> LocationProvider::parse(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::string a = text.substr(0, comma), b = text.substr(comma + 1);
    char* endA = nullptr;
    char* endB = nullptr;
    const double lat = std::strtod(a.c_str(), &endA);
    const double lon = std::strtod(b.c_str(), &endB);
    auto rest = [](const char* p) {
        while (*p == ' ') ++p;
        return *p == '\0';
    };
    if (a.empty() || b.empty() || !rest(endA) || !rest(endB)) return std::nullopt;
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::abs(lat) > 90 || std::abs(lon) > 180) return std::nullopt;
    return Coordinate{lat, lon};
}

std::optional<Coordinate> LocationProvider::currentLocation() {
    auto defaults = core::UserDefaults::standard();
    if (!defaults) return std::nullopt;
    const auto value = defaults->objectForKey(kFixedLocationKey);
    if (!value.is_string()) return std::nullopt;
    return parse(value.get<std::string>());
}

// --- Pin

PinAnnotationView::PinAnnotationView(AnnotationPtr annotation, std::string reuseIdentifier)
    : View(Rect{0, 0, kWidth, kHeight}), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
}

void PinAnnotationView::drawRect(gfx::Context& c, const Rect&) {
    gfx::Color head = pinColor_ == PinAnnotationColor::Purple  ? gfx::Color::rgb255(150, 60, 200)
                      : pinColor_ == PinAnnotationColor::Green ? gfx::Color::rgb255(40, 170, 60)
                                                               : gfx::Color::rgb255(210, 40, 40);
    c.setStrokeColor(gfx::Color::gray(0.3));
    c.setLineWidth(2);
    c.beginPath();
    c.moveTo({kWidth / 2, kWidth - 2});
    c.lineTo({kWidth / 2, kHeight});
    c.strokePath();
    c.setFillColor(head);
    c.beginPath();
    c.addEllipse({1, 1, kWidth - 2, kWidth - 2});
    c.fillPath();
    if (selected_) {
        c.setStrokeColor(gfx::Color::white());
        c.setLineWidth(1.5);
        c.beginPath();
        c.addEllipse({1, 1, kWidth - 2, kWidth - 2});
        c.strokePath();
    }
}

// --- Map

MapView::MapView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    setBackgroundColor(gfx::Color::rgb255(236, 232, 222));
}

void MapView::setRegionAnimated(const CoordinateRegion& region, bool) {
    CoordinateRegion r = region;
    r.center.latitude = std::clamp(r.center.latitude, -90.0, 90.0);
    r.center.longitude = std::clamp(r.center.longitude, -180.0, 180.0);
    if (!(r.span.latitudeDelta > 0)) r.span.latitudeDelta = region_.span.latitudeDelta;
    if (!(r.span.longitudeDelta > 0)) r.span.longitudeDelta = region_.span.longitudeDelta;
    region_ = r;
    setNeedsLayout();
    setNeedsDisplay();
}

void MapView::setMapType(MapType t) {
    mapType_ = t;
    setNeedsDisplay();
}

Coordinate MapView::userLocation() const { return LocationProvider::currentLocation().value_or(Coordinate{}); }

bool MapView::isUserLocationKnown() const { return LocationProvider::currentLocation().has_value(); }

void MapView::updateUserLocation() {
    if (!showsUserLocation_) return;
    auto fix = LocationProvider::currentLocation();
    if (!fix) {
        if (auto d = delegate()) d->mapViewDidFailToLocateUserWithError(*this, core::Strings::localized("LocationUnknown"));
        return;
    }
    setNeedsDisplay();
    if (auto d = delegate()) d->mapViewDidUpdateUserLocation(*this, *fix);
}

Point MapView::pointForCoordinate(Coordinate c) const {
    const Rect b = bounds();
    const double x = b.midX() + (c.longitude - region_.center.longitude) / region_.span.longitudeDelta * b.width();
    const double y = b.midY() - (c.latitude - region_.center.latitude) / region_.span.latitudeDelta * b.height();
    return {x, y};
}

Coordinate MapView::coordinateForPoint(Point p) const {
    const Rect b = bounds();
    const double w = std::max(1.0, b.width()), h = std::max(1.0, b.height());
    Coordinate c{region_.center.latitude - (p.y - b.midY()) / h * region_.span.latitudeDelta,
                 region_.center.longitude + (p.x - b.midX()) / w * region_.span.longitudeDelta};
    c.latitude = std::clamp(c.latitude, -90.0, 90.0);
    c.longitude = std::clamp(c.longitude, -180.0, 180.0);
    return c;
}

void MapView::addAnnotation(const AnnotationPtr& a) {
    if (!a || std::find(annotations_.begin(), annotations_.end(), a) != annotations_.end()) return;
    annotations_.push_back(a);
    PinAnnotationViewPtr view;
    if (auto d = delegate()) view = d->mapViewViewForAnnotation(*this, a);
    if (!view) view = std::make_shared<PinAnnotationView>(a, "");
    view->setAnnotation(a);
    views_.push_back(view);
    addSubview(view);
    placePin(*view);
}

void MapView::removeAnnotation(const AnnotationPtr& a) {
    auto at = std::find(annotations_.begin(), annotations_.end(), a);
    if (at == annotations_.end()) return;
    const auto index = static_cast<std::size_t>(at - annotations_.begin());
    annotations_.erase(at);
    std::erase(selected_, a);
    PinAnnotationViewPtr view = views_[index];
    views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(index));
    if (dragging_ == view) dragging_.reset();
    view->removeFromSuperview();
    view->setSelected(false);
    if (!view->reuseIdentifier().empty()) reusable_.push_back(view);
}

void MapView::selectAnnotationAnimated(const AnnotationPtr& a, bool) {
    auto view = viewForAnnotation(a);
    if (!view) return;
    for (const auto& v : views_) v->setSelected(v == view);
    selected_ = {a};
}

PinAnnotationViewPtr MapView::viewForAnnotation(const AnnotationPtr& a) const {
    for (const auto& v : views_)
        if (v->annotation() == a) return v;
    return nullptr;
}

PinAnnotationViewPtr MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    for (auto it = reusable_.begin(); it != reusable_.end(); ++it) {
        if ((*it)->reuseIdentifier() != identifier) continue;
        auto view = *it;
        reusable_.erase(it);
        return view;
    }
    return nullptr;
}

void MapView::placePin(PinAnnotationView& view) const {
    if (!view.annotation()) return;
    const Point tip = pointForCoordinate(view.annotation()->coordinate());
    view.setFrame({tip.x - PinAnnotationView::kWidth / 2, tip.y - PinAnnotationView::kHeight, PinAnnotationView::kWidth,
                   PinAnnotationView::kHeight});
}

void MapView::layoutSubviews() {
    for (const auto& v : views_)
        if (v != dragging_) placePin(*v);
    if (!loaded_ && bounds().width() > 0 && bounds().height() > 0) {
        loaded_ = true;
        // Told after the layout pass, so the delegate may change the pins.
        std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
        core::RunLoop::main().post([weak] {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate()) d->mapViewDidFinishLoadingMap(*self);
        });
    }
}

// Grid lines at a round step of degrees, so that panning shows the lines moving with the map.
void MapView::drawRect(gfx::Context& c, const Rect& rect) {
    const Rect b = bounds();
    gfx::Color land = gfx::Color::rgb255(236, 232, 222), line = gfx::Color::rgb255(200, 194, 180);
    if (mapType_ == MapType::Satellite) {
        land = gfx::Color::rgb255(62, 84, 60);
        line = gfx::Color::rgb255(90, 112, 86);
    } else if (mapType_ == MapType::Hybrid) {
        land = gfx::Color::rgb255(62, 84, 60);
        line = gfx::Color::rgb255(240, 220, 120);
    }
    c.setFillColor(land);
    c.fillRect(rect);
    const double target = region_.span.latitudeDelta / 8;
    double step = std::pow(10.0, std::floor(std::log10(std::max(target, 1e-9))));
    if (target / step >= 5) step *= 5;
    else if (target / step >= 2) step *= 2;
    c.setStrokeColor(line);
    c.setLineWidth(1);
    const Coordinate topLeft = coordinateForPoint({b.x(), b.y()});
    const Coordinate bottomRight = coordinateForPoint({b.maxX(), b.maxY()});
    int guard = 0;
    for (double lat = std::floor(bottomRight.latitude / step) * step; lat <= topLeft.latitude && guard < 400;
         lat += step, ++guard) {
        const double y = std::round(pointForCoordinate({lat, 0}).y) + 0.5;
        c.beginPath();
        c.moveTo({b.x(), y});
        c.lineTo({b.maxX(), y});
        c.strokePath();
    }
    const double lonStep = step * std::max(1.0, region_.span.longitudeDelta / region_.span.latitudeDelta *
                                                    b.height() / std::max(1.0, b.width()));
    guard = 0;
    for (double lon = std::floor(topLeft.longitude / lonStep) * lonStep; lon <= bottomRight.longitude && guard < 400;
         lon += lonStep, ++guard) {
        const double x = std::round(pointForCoordinate({0, lon}).x) + 0.5;
        c.beginPath();
        c.moveTo({x, b.y()});
        c.lineTo({x, b.maxY()});
        c.strokePath();
    }
    if (showsUserLocation_) {
        if (auto fix = LocationProvider::currentLocation()) {
            const Point p = pointForCoordinate(*fix);
            c.setFillColor(gfx::Color::rgb255(40, 120, 230, 0.25));
            c.beginPath();
            c.addEllipse({p.x - 14, p.y - 14, 28, 28});
            c.fillPath();
            c.setFillColor(gfx::Color::rgb255(40, 120, 230));
            c.beginPath();
            c.addEllipse({p.x - 6, p.y - 6, 12, 12});
            c.fillPath();
        }
    }
}

// --- Dragging a pin

void MapView::changeDragState(PinAnnotationView& view, AnnotationViewDragState state) {
    const AnnotationViewDragState old = view.dragState();
    view.setDragState(state);
    if (auto d = delegate()) d->mapViewAnnotationViewDidChangeDragStateFromOldState(*this, view, state, old);
}

void MapView::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.empty() || dragging_) return;
    const Point p = touches.front()->locationInView(this);
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        const auto& v = *it;
        if (!v->isDraggable() || !v->frame().inset(-8, -8).contains(p)) continue;
        dragging_ = v;
        const Rect f = v->frame();
        grab_ = {p.x - f.midX(), p.y - f.maxY()};
        changeDragState(*v, AnnotationViewDragState::Starting);
        return;
    }
}

void MapView::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty() || !dragging_) return;
    const Point p = touches.front()->locationInView(this);
    const Point tip{p.x - grab_.x, p.y - grab_.y};
    if (dragging_->annotation()) dragging_->annotation()->setCoordinate(coordinateForPoint(tip));
    placePin(*dragging_);
    if (dragging_->dragState() != AnnotationViewDragState::Dragging)
        changeDragState(*dragging_, AnnotationViewDragState::Dragging);
}

void MapView::endDrag(AnnotationViewDragState last) {
    if (!dragging_) return;
    auto view = std::move(dragging_);
    dragging_.reset();
    changeDragState(*view, last);
    changeDragState(*view, AnnotationViewDragState::None);
}

void MapView::touchesEnded(const TouchSet& touches, const Event& event) {
    if (dragging_ && !touches.empty()) touchesMoved(touches, event);
    endDrag(AnnotationViewDragState::Ending);
}

void MapView::touchesCancelled(const TouchSet&, const Event&) { endDrag(AnnotationViewDragState::Canceling); }

}  // namespace ui
