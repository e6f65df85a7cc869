/*
 * Keeps a chosen index within a list of options, mirrors it on a caption and builds a temporary
 * list of buttons to choose from. Value changes go through Apply, which clamps, stores, refreshes
 * the caption and only then notifies. Show creates the list under the root canvas and remembers it
 * in _list, which is also the expanded state. A click on an item closes the list and then sets the
 * value.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/Text.h"

namespace tako {

void DropdownOption::Fields(FieldList<DropdownOption>& f) {
    f.Add("Text", &DropdownOption::Text);
    f.Add("Image", &DropdownOption::Image);
}

void Dropdown::Fields(FieldList<Dropdown>& f) {
    f.Add("Options", &Dropdown::_options);
    f.Add("Value", &Dropdown::_value);
    f.Add("CaptionText", &Dropdown::_captionText);
    f.Add("OnValueChanged", &Dropdown::_onValueChanged);
}

void Dropdown::Created() {
    _onValueChanged.Resolve("Dropdown on \"" + Name() + "\"");
    // The clamp must come before the refresh, which uses _value as an index into the options.
    _value = Clamp(_value);
    RefreshShownValue();
}

// The list hangs under the root canvas, not under this object, so it would stay on screen if it
// were not closed here.
void Dropdown::Disabled() { Hide(); }

int Dropdown::Clamp(int value) const {
    if (_options.empty()) {
        // With no options 0 is only a placeholder, not a valid index; readers of _options must
        // test for empty first.
        return 0;
    }
    const int last = static_cast<int>(_options.size()) - 1;
    return value < 0 ? 0 : (value > last ? last : value);
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    _options = std::move(options);
    // A shorter list can change the value here, and OnValueChanged is not sent for it.
    _value = Clamp(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        _options.push_back(DropdownOption{t, nullptr});
    }
    // Growing the list cannot put _value out of range, but the first option added to an empty list
    // becomes the chosen one, so the caption needs an update.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Apply(value, true); }

void Dropdown::SetValueWithoutNotify(int value) { Apply(value, false); }

void Dropdown::Apply(int value, bool notify) {
    const int clamped = Clamp(value);
    // The comparison uses the clamped value: with three options, SetValue(7) stores 2 and notifies
    // only if the value was not 2 already.
    const bool changed = clamped != _value;
    _value = clamped;
    RefreshShownValue();
    if (changed && notify) {
        // Listeners run last, so they see the new value and caption.
        _onValueChanged.Invoke(_value, "Dropdown on \"" + Name() + "\"");
    }
}

Text* Dropdown::CaptionText() const {
    if (Text* t = _captionText.Get()) {
        return t;
    }
    if (Transform* label = GetTransform().Find("Label")) {
        return label->GetComponent<Text>();
    }
    return nullptr;
}

void Dropdown::RefreshShownValue() {
    Text* caption = CaptionText();
    if (caption == nullptr) {
        return;
    }
    caption->SetText(_options.empty() ? std::string() : _options[static_cast<std::size_t>(_value)].Text);
}

void Dropdown::OnPointerClick(const PointerEventData& data) {
    (void)data;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !Owner().ActiveInHierarchy()) {
        return;
    }
    RectTransform* own = RectOf(Owner());
    const Canvas* canvas = Owner().GetComponentInParent<Canvas>(true);
    if (own == nullptr || canvas == nullptr) {
        return;
    }
    const Canvas& root = canvas->RootCanvas();
    const ScreenRect at = own->WorldRect();
    const float scale = root.ScaleFactor();
    // WorldRect is divided by the root's scale to get canvas units: 320 pixels wide at scale 2
    // becomes 160 units.
    const Vec2 itemSize{at.width / scale, at.height / scale};

    // The list is the root canvas's last child, so it draws over everything else on that canvas.
    SceneObject& list = SceneObject::CreateWithTransform<RectTransform>("Dropdown List", &root.Owner());
    auto& listRect = static_cast<RectTransform&>(list.GetTransform());
    listRect.SetAnchors(Vec2::Zero(), Vec2::Zero());
    // The pivot is the list's top-left corner, placed at the dropdown rectangle's x and y, so the
    // list extends downward from there.
    listRect.SetPivot(Vec2{0.0f, 1.0f});
    listRect.SetAnchoredPosition(Vec2{at.x / scale, at.y / scale});
    listRect.SetSizeDelta(Vec2{itemSize.x, itemSize.y * static_cast<float>(_options.size())});
    list.AddComponent<Image>().SetColor(Color::White());
    _list = list;

    const Text* caption = CaptionText();
    for (std::size_t i = 0; i < _options.size(); ++i) {
        SceneObject& item = SceneObject::CreateWithTransform<RectTransform>("Item " + std::to_string(i), &list);
        auto& itemRect = static_cast<RectTransform&>(item.GetTransform());
        itemRect.SetAnchors(Vec2{0.0f, 1.0f}, Vec2{1.0f, 1.0f});
        itemRect.SetPivot(Vec2{0.5f, 1.0f});
        itemRect.SetSizeDelta(Vec2{0.0f, itemSize.y});
        // Rows stack down from the top edge: with a height of 30, item 2 sits at -60.
        itemRect.SetAnchoredPosition(Vec2{0.0f, -itemSize.y * static_cast<float>(i)});
        Image& background = item.AddComponent<Image>();
        background.SetColor(static_cast<int>(i) == _value ? Color{0.85f, 0.85f, 0.85f, 1.0f} : Color::White());
        SceneObject& label = SceneObject::CreateWithTransform<RectTransform>("Item Label", &item);
        auto& labelRect = static_cast<RectTransform&>(label.GetTransform());
        labelRect.SetAnchors(Vec2::Zero(), Vec2::One());
        labelRect.SetSizeDelta(Vec2::Zero());
        Text& text = label.AddComponent<Text>();
        text.SetText(_options[i].Text);
        text.SetColor(Color::Black());
        // The label covers the whole row, so it must not take the presses meant for the item,
        // which holds the button.
        text.SetRaycastTarget(false);
        if (caption != nullptr) {
            text.SetFont(caption->Font());
            text.SetFontSize(caption->FontSize());
            text.SetAlignment(caption->Alignment());
        }
        Button& button = item.AddComponent<Button>();
        // The listener holds a Ref, not a bare pointer, and checks it when clicked, as the list is
        // not owned by the dropdown's object.
        const Ref<Dropdown> self(this);
        const int index = static_cast<int>(i);
        button.OnClick().AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                // Closing first means that OnValueChanged listeners find IsExpanded() false.
                d->Hide();
                d->SetValue(index);
            }
        });
    }
}

void Dropdown::Hide() {
    if (SceneObject* list = _list.Get()) {
        // Clearing the reference first makes IsExpanded() false at once, whenever the object
        // itself goes away.
        _list = nullptr;
        Destroy(*list);
    }
}

}  // namespace tako
