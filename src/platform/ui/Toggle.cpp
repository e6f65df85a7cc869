/*
 * Holds an on/off state, shows a check graphic to match and keeps the toggles of a group
 * exclusive. Clicks and both setters go through Apply, which may refuse to switch off, then
 * updates the state and graphic, the group and finally the event. The group stores no member list;
 * it searches the toggles for those that point to it.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace tako {

void Toggle::Fields(FieldList<Toggle>& f) {
    f.Add("isOn", &Toggle::_isOn);
    f.Add("Group", &Toggle::_group);
    f.Add("Graphic", &Toggle::_graphic);
    f.Add("OnValueChanged", &Toggle::_onValueChanged);
}

void Toggle::Created() {
    _onValueChanged.Resolve("Toggle on \"" + Name() + "\"");
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) { Apply(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::SetGroup(ToggleGroup* group) {
    _group = group;
    // Joining a group while on switches its other toggles off.
    if (group != nullptr && _isOn) {
        group->TurnedOn(*this);
    }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::Apply(bool on, bool notify) {
    ToggleGroup* group = _group.Get();
    if (!on && group != nullptr && !group->AllowSwitchOff() && _isOn) {
        // The last toggle of a group stays on.
        bool otherOn = false;
        for (Toggle* t : group->ActiveToggles()) {
            otherOn = otherOn || t != this;
        }
        if (!otherOn) {
            return;
        }
    }
    if (_isOn == on) {
        return;
    }
    // Must be set before TurnedOn: the others then switch off through Apply, whose last-toggle
    // check has to find this one already on or it would refuse.
    _isOn = on;
    ShowGraphic();
    if (on && group != nullptr) {
        group->TurnedOn(*this);
    }
    if (notify) {
        _onValueChanged.Invoke(on, "Toggle on \"" + Name() + "\"");
    }
}

void Toggle::ShowGraphic() const {
    if (Graphic* g = _graphic.Get()) {
        g->SetEnabled(_isOn);
    }
}

void Toggle::OnPointerClick(const PointerEventData& data) {
    (void)data;
    SetIsOn(!_isOn);
}

void ToggleGroup::Fields(FieldList<ToggleGroup>& f) { f.Add("AllowSwitchOff", &ToggleGroup::_allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : FindAllOfType<Toggle>(true)) {
        if (t->Group() == this && t->IsOn()) {
            out.push_back(t);
        }
    }
    return out;
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    for (Toggle* t : FindAllOfType<Toggle>(true)) {
        if (t != &toggle && t->Group() == this && t->IsOn()) {
            // Uses the notifying setter, so the others send their events before the new toggle
            // sends its own, even if that one was set without notification.
            t->SetIsOn(false);
        }
    }
}

}  // namespace tako
