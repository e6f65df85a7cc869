#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tako {

class Graphic;
class ToggleGroup;

// An on/off control. A click flips isOn; its Graphic (the check mark) is shown while on. In a group, turning
// one on turns the others off.
class Toggle : public Selectable, public IPointerClick {
    TAKO_COMPONENT(Toggle, Selectable)

public:
    bool IsOn() const { return _isOn; }
    // Sends OnValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);
    UiEvent<bool>& OnValueChanged() { return _onValueChanged; }

    void Created() override;
    void OnPointerClick(const PointerEventData& data) override;

    static void Fields(FieldList<Toggle>& f);

private:
    void Apply(bool on, bool notify);
    void ShowGraphic() const;

    bool _isOn = true;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
    UiEvent<bool> _onValueChanged;
};

// Keeps at most one of its toggles on (exactly one unless AllowSwitchOff).
class ToggleGroup : public Component {
    TAKO_COMPONENT(ToggleGroup, Component)

public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    // The group's toggles that are on, in scene order.
    std::vector<Toggle*> ActiveToggles() const;

    static void Fields(FieldList<ToggleGroup>& f);

private:
    friend class Toggle;
    // `toggle` turned on: the others go off.
    void TurnedOn(Toggle& toggle);

    bool _allowSwitchOff = false;
};

}  // namespace tako
