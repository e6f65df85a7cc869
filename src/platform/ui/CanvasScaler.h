#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace tako {

// Sets the scale of the root canvas on its object: a constant factor, or the screen measured against a
// reference resolution, matching its width (0), its height (1) or a blend in between (in log space).
class CanvasScaler : public Component {
    TAKO_COMPONENT(CanvasScaler, Component)

public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode Mode() const { return _mode; }
    void SetMode(ScaleMode mode) { _mode = mode; }
    float ConstantScale() const { return _scaleFactor; }
    void SetConstantScale(float scale) { _scaleFactor = scale; }
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }

    // Screen pixels per canvas unit for a screen of this size; never 0 or negative (1 for unusable values).
    float ScaleFor(int screenWidth, int screenHeight) const;

    static void Fields(FieldList<CanvasScaler>& f);

private:
    ScaleMode _mode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    Vec2 _referenceResolution{800.0f, 600.0f};
    float _match = 0.0f;
};

}  // namespace tako
