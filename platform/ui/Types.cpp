#include "platform/ui/Types.h"

#include <algorithm>


namespace ui {

Rect rectForContentMode(ContentMode mode, Size content, const Rect& b) {
    double w = content.width, h = content.height;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        if (w <= 0 || h <= 0) return b;
        double sx = b.width() / w, sy = b.height() / h;
        double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        w *= s;
        h *= s;
        return {b.midX() - w / 2, b.midY() - h / 2, w, h};
    }
    default:
        break;
    }
    double x = b.midX() - w / 2, y = b.midY() - h / 2;
    switch (mode) {
    case ContentMode::Left: case ContentMode::TopLeft: case ContentMode::BottomLeft: x = b.x(); break;
    case ContentMode::Right: case ContentMode::TopRight: case ContentMode::BottomRight: x = b.maxX() - w; break;
    default: break;
    }
    switch (mode) {
    case ContentMode::Top: case ContentMode::TopLeft: case ContentMode::TopRight: y = b.y(); break;
    case ContentMode::Bottom: case ContentMode::BottomLeft: case ContentMode::BottomRight: y = b.maxY() - h; break;
    default: break;
    }
    return {x, y, w, h};
}

nlohmann::json rectToJson(const Rect& r) {
    return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

Rect rectFromJson(const nlohmann::json& j) {
    auto num = [&j](const char* key) {
        return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0.0;
    };
    return {num("x"), num("y"), num("width"), num("height")};
}

}  // namespace ui
