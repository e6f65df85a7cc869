#pragma once

#include <vector>

#include "camera/IMenuBackgroundSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace tako {

class Image;

// The main menu's background picture: it shows the unlocked icon of the level the menu has chosen and takes
// the colour of its chapter from _backgroundColour (one colour per chapter index).
class BackgroundUpdater : public Component {
    TAKO_COMPONENT(BackgroundUpdater, Component)

public:
    static void Fields(FieldList<BackgroundUpdater>& f);

    void Created() override;
    void Start() override;

    const std::vector<Color>& BackgroundColours() const { return _backgroundColour; }

private:
    Ref<IMenuBackgroundSource> _menuData;
    Ref<Image> _background;
    std::vector<Color> _backgroundColour = {
        {0.4386792f, 1.0f, 0.9024109f, 0.9568627f}, {0.4392157f, 0.5842071f, 1.0f, 0.9568627f},
        {0.4386792f, 0.7999573f, 1.0f, 0.9568627f}, {0.4392157f, 0.886099f, 1.0f, 0.9568627f},
        {0.4392157f, 0.8411375f, 1.0f, 0.9568627f}, {0.4392157f, 0.6582472f, 1.0f, 0.9568627f},
    };
};

}  // namespace tako
