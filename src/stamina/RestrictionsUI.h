#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Text;

// The stamina display: the points, the time until the next one ("staminaNext") or "staminaFull", and the
// button that offers a rewarded video while below the maximum (`OpenADUI`). Texts change only when what they
// show changes.
class RestrictionsUI : public Component {
    TAKO_COMPONENT(RestrictionsUI, Component)

public:
    Ref<Text> CurrentValueText;
    Ref<Text> CurrentTimeText;
    Ref<SceneObject> OpenADUI;

    void Update() override;

    static void Fields(FieldList<RestrictionsUI>& f);

private:
    // What the texts show now; a change of any part redraws them.
    struct Shown {
        int value = -1;
        long long secondsLeft = -1;
        std::string language;
        bool operator==(const Shown&) const = default;
    };
    Shown _shown;
};

}  // namespace tako
