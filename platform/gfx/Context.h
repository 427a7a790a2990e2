#pragma once
// A drawing context over Cairo. Units are points; a bitmap context of scale 2 has two pixels
// per point. The origin is the top left and y grows downwards; flip() gives the opposite sense
// for code that lays out from the bottom. Fill and stroke colours and the global alpha are
// part of the saved state, as is the clip. One context belongs to one thread at a time.
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

typedef struct _cairo cairo_t;

namespace gfx {

class Font;

class Context {
public:
    // A transparent bitmap of the given size in points.
    explicit Context(Size size, double scale = 1);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    // A copy of what has been drawn so far.
    Image makeImage() const;

    void saveState();
    void restoreState();

    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& t);
    // The current user-space transform (points to the bitmap's points).
    AffineTransform transform() const;
    // Moves the origin to the bottom left of a box of that height with y growing upwards.
    void flip(double height);

    void setFillColor(const Color& c);
    void setStrokeColor(const Color& c);
    void setLineWidth(double width);
    void setAlpha(double alpha);

    // Paths: built up, then filled, stroked or used as a clip, which consumes them.
    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point c1, Point c2, Point end);
    // Angles in radians from the x axis, growing towards y.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise = false);
    void closePath();
    void addRect(const Rect& r);
    // Corners rounded with the radius, clamped to half the shorter side.
    void addRoundedRect(const Rect& r, double radius);
    void addEllipse(const Rect& r);
    void fillPath();
    void strokePath();
    void clip();

    void clipToRect(const Rect& r);
    void fillRect(const Rect& r);
    // Fills the rectangle with the image repeated in both directions, its tiles laid from the
    // current origin (a pattern colour).
    void fillRectWithPattern(const Image& image, const Rect& r);
    void strokeRect(const Rect& r);
    // Makes the rectangle fully transparent.
    void clearRect(const Rect& r);

    // A mask group: what is drawn between begin and end goes to a layer of its own, which is
    // then painted through a linear gradient of opacity running from start to end (points in
    // the coordinates current at begin; past the ends the nearest stop holds). Groups nest;
    // each begin needs its end, with saves and restores balanced in between.
    struct GradientStop {
        double location;  // 0 at start, 1 at end
        double alpha;
    };
    void beginMaskGroup();
    void endMaskGroupWithLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops);

    // Draws the image into the rectangle, honouring its stretchable caps.
    void drawImage(const Image& image, const Rect& r);
    void drawImage(const Image& image, Point at) { drawImage(image, Rect{at, image.size()}); }

    // Text in one font and colour, wrapped to the rectangle's width; lines that do not fit
    // whole into its height are left out.
    void drawText(std::string_view text, const Rect& r, const Font& font, const Color& color);

    // For drawing code in gfx (text layout): the Cairo context, in points.
    cairo_t* cairo() const { return cr_; }
    const Color& fillColor() const { return states_.back().fill; }
    double alpha() const { return states_.back().alpha; }

private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double alpha = 1;
    };
    void setSource(const Color& c);
    void drawSlice(const Image& image, const Rect& source, const Rect& dest);

    Size size_;
    double scale_;
    cairo_t* cr_ = nullptr;
    std::vector<State> states_{State{}};
};

}  // namespace gfx
