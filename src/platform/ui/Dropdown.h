#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tako {

class SceneObject;
class Sprite;
class Text;

struct DropdownOption {
    std::string Text;
    AssetRef<Sprite> Image;

    static void Fields(FieldList<DropdownOption>& f);
};

// A choice among options. The caption text (the child "Label" unless set) shows the chosen option. A click
// opens a list of the options over the canvas; choosing one sets Value and closes it.
class Dropdown : public Selectable, public IPointerClick {
    TAKO_COMPONENT(Dropdown, Selectable)

public:
    const std::vector<DropdownOption>& Options() const { return _options; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int Value() const { return _value; }
    // Clamped to the options; sends OnValueChanged when it changes. Refreshes the caption either way.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    Text* CaptionText() const;
    void SetCaptionText(Text* text) { _captionText = text; }
    // Shows the chosen option's text on the caption.
    void RefreshShownValue();
    UiEvent<int>& OnValueChanged() { return _onValueChanged; }

    bool IsExpanded() const { return _list.Get() != nullptr; }
    void Show();
    void Hide();

    void Created() override;
    void Disabled() override;
    void OnPointerClick(const PointerEventData& data) override;

    static void Fields(FieldList<Dropdown>& f);

private:
    void Apply(int value, bool notify);
    int Clamp(int value) const;

    std::vector<DropdownOption> _options;
    int _value = 0;
    Ref<Text> _captionText;
    UiEvent<int> _onValueChanged;
    Ref<SceneObject> _list;
};

}  // namespace tako
