#pragma once
// The place picker's pin: a coordinate and nothing else.
#include "platform/core/Object.h"
#include "platform/ui/MapView.h"

class MyAnnotation : public core::Object, public ui::Annotation {
public:
    ui::Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(ui::Coordinate c) override { coordinate_ = c; }

private:
    ui::Coordinate coordinate_;
};
