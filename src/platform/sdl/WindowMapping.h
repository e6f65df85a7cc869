#pragma once

#include "platform/math/Vec2.h"

namespace tako {

// How a window's event coordinates map onto the pixels drawn. SDL reports mouse positions in window units
// (top-left origin) and touches as 0..1 of the window; the game takes pixels of the drawable with the origin
// at the bottom left, and the viewport is the whole drawable. On high-DPI screens the drawable has more pixels
// than the window has units.
struct WindowMapping {
    int windowWidth = 1280;  // event coordinates
    int windowHeight = 720;
    int pixelWidth = 1280;  // the drawable: the viewport and the game's screen size
    int pixelHeight = 720;

    // From the sizes SDL reports. Without a real drawable (SDL's offscreen surface, or a size not yet known)
    // the asked size stands for both.
    static WindowMapping From(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, int askedWidth,
                              int askedHeight, bool offscreen);

    Vec2 WindowToPixels(float x, float y) const;
    Vec2 TouchToPixels(float x, float y) const;
};

}  // namespace tako
