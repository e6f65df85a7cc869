#pragma once

#include "platform/core/Asset.h"
#include "platform/ui/Graphic.h"

namespace tako {

class Sprite;

// A picture on a canvas. Filled images show the part FillAmount (0..1) of the picture given by the fill
// method and origin; the draw list carries these values and the backend cuts the picture.
class Image : public Graphic {
    TAKO_COMPONENT(Image, Graphic)

public:
    enum class ImageType { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: the starting edge or corner, 0..3.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    // "FillAmount" besides the colour channels.
    bool SetAnimatedFloat(std::string_view property, float value) override;

    static void Fields(FieldList<Image>& f);

private:
    AssetRef<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    float _fillAmount = 1.0f;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

}  // namespace tako
