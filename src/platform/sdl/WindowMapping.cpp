/*
 * Settles the window and drawable sizes once, in From, and scales mouse and touch positions by
 * them. From replaces sizes of zero or less, so the divisions in WindowToPixels have a divisor of
 * at least 1.
 */
#include "platform/sdl/WindowMapping.h"

namespace tako {

WindowMapping WindowMapping::From(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                                  int askedWidth, int askedHeight, bool offscreen) {
    WindowMapping m;
    const int askedW = askedWidth > 0 ? askedWidth : 1;
    const int askedH = askedHeight > 0 ? askedHeight : 1;
    if (offscreen || drawableWidth <= 0 || drawableHeight <= 0) {
        m.windowWidth = m.pixelWidth = askedW;
        m.windowHeight = m.pixelHeight = askedH;
        return m;
    }
    m.pixelWidth = drawableWidth;
    m.pixelHeight = drawableHeight;
    // A window size of zero (minimised on some systems) maps as the drawable does.
    m.windowWidth = windowWidth > 0 ? windowWidth : drawableWidth;
    m.windowHeight = windowHeight > 0 ? windowHeight : drawableHeight;
    return m;
}

// The flip happens in window units, before scaling: with a 1280x720 window on a 2560x1440
// drawable, (100, 20) gives (200, 1400).
Vec2 WindowMapping::WindowToPixels(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    return {x * sx, (static_cast<float>(windowHeight) - y) * sy};
}

// Touches need no window size: (0.25, 0.25) on 1280x720 pixels gives (320, 540).
Vec2 WindowMapping::TouchToPixels(float x, float y) const {
    return {x * static_cast<float>(pixelWidth), (1.0f - y) * static_cast<float>(pixelHeight)};
}

}  // namespace tako
