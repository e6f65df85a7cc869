#pragma once

#include <algorithm>

#include "platform/math/Vec2.h"

namespace tako {

// An axis-aligned rectangle in screen pixels, origin at the bottom-left of the screen.
struct ScreenRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }

    static constexpr ScreenRect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    // The overlap of two rectangles (zero size when they do not overlap).
    static ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
        const float x0 = std::max(a.XMin(), b.XMin());
        const float y0 = std::max(a.YMin(), b.YMin());
        const float x1 = std::max(x0, std::min(a.XMax(), b.XMax()));
        const float y1 = std::max(y0, std::min(a.YMax(), b.YMax()));
        return {x0, y0, x1 - x0, y1 - y0};
    }

    constexpr bool operator==(const ScreenRect&) const = default;
};

}  // namespace tako
