#pragma once

namespace tako {

// The size of the screen (window or headless frame) in pixels. The window or the headless runner sets it;
// it starts at 1280x720.
class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below 1 are refused with a platform warning.
    static void SetSize(int width, int height);
    // Width / height as float.
    static float Aspect();
};

}  // namespace tako
