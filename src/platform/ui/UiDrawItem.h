#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/Text.h"

namespace tako {

class Graphic;
class Sprite;

// One UI graphic to draw this frame, in screen pixels (bottom-left origin). The list is in draw order: later
// items draw on top. Pointers are valid until the next UI layout or draw-list build.
struct UiDrawItem {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    int canvasSortOrder = 0;
    ScreenRect rect;
    // Draw only inside `clip` when `clipped` (rectangle masks above the graphic).
    bool clipped = false;
    ScreenRect clip;
    // The graphic's colour with the canvas groups' alpha multiplied in.
    Color color = Color::White();

    // Images. With PreserveAspect and a sprite, `rect` is already fitted to the sprite's aspect.
    const Sprite* sprite = nullptr;
    Image::ImageType imageType = Image::ImageType::Simple;
    float fillAmount = 1.0f;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Texts: the laid-out lines (baselines in screen pixels), the font by name and the size in pixels.
    std::vector<TextLine> lines;
    std::string font;
    float fontSize = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
};

}  // namespace tako
