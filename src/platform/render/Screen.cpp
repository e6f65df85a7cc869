/*
 * Two file-level ints hold the screen size and change only together, through SetSize.
 */
#include "platform/render/Screen.h"

#include <string>

#include "platform/io/Log.h"

namespace tako {

namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::PlatformWarning("Screen: refused size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    g_width = width;
    g_height = height;
}

// The divisor cannot be zero, because SetSize keeps the height at 1 or more.
float Screen::Aspect() { return static_cast<float>(g_width) / static_cast<float>(g_height); }

}  // namespace tako
