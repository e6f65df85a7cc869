/*
 * Holds the entered text, mirrors it to the text component and placeholder, and tracks the single
 * focused field in a shared reference. Setters, typing and deletion all go through Apply, which
 * cuts the text, stores it, refreshes the display and then notifies. Typing a line end leads on to
 * EndEdit, which drops the focus and sends OnEndEdit.
 */
#include "platform/ui/InputField.h"

#include "platform/io/Utf8.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace tako {

namespace {
Ref<InputField>& FocusedField() {
    static Ref<InputField> focused;
    return focused;
}

std::string Limit(const std::string& text, int limit) {
    if (limit <= 0) {
        return text;
    }
    // Counts code points, not bytes: "añb" at limit 2 becomes "añ", which is three bytes long.
    // Cutting the UTF-8 directly could split a character.
    const std::u32string cps = DecodeUtf8(text);
    if (cps.size() <= static_cast<std::size_t>(limit)) {
        return text;
    }
    return EncodeUtf8(std::u32string_view(cps).substr(0, static_cast<std::size_t>(limit)));
}
}  // namespace

void InputField::Fields(FieldList<InputField>& f) {
    f.Add("Text", &InputField::_text);
    f.Add("CharacterLimit", &InputField::_characterLimit);
    f.Add("TextComponent", &InputField::_textComponent);
    f.Add("Placeholder", &InputField::_placeholder);
    f.Add("OnValueChanged", &InputField::_onValueChanged);
    f.Add("OnEndEdit", &InputField::_onEndEdit);
}

void InputField::Created() {
    _onValueChanged.Resolve("InputField on \"" + Name() + "\"");
    _onEndEdit.Resolve("InputField on \"" + Name() + "\"");
    // Cuts the authored text without Apply, so creation sends no OnValueChanged.
    _text = Limit(_text, _characterLimit);
    Refresh();
}

void InputField::Disabled() {
    if (IsFocused()) {
        FocusedField() = nullptr;
    }
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::Apply(std::string text, bool notify) {
    std::string limited = Limit(text, _characterLimit);
    // Compares after cutting: with limit 3 and "abc" entered, typing "d" yields "abc" again and
    // sends nothing.
    if (limited == _text) {
        Refresh();
        return;
    }
    _text = std::move(limited);
    // Refreshing before the event lets listeners find the text component and placeholder already
    // up to date.
    Refresh();
    if (notify) {
        _onValueChanged.Invoke(_text, "InputField on \"" + Name() + "\"");
    }
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

void InputField::Refresh() const {
    if (Text* t = _textComponent.Get()) {
        t->SetText(_text);
    }
    if (Graphic* p = _placeholder.Get()) {
        p->SetEnabled(_text.empty());
    }
}

bool InputField::IsFocused() const { return FocusedField().Get() == this; }

InputField* InputField::Focused() { return FocusedField().Get(); }

void InputField::InsertText(std::string_view typed) {
    std::string text = _text;
    for (char32_t c : DecodeUtf8(typed)) {
        if (c == U'\n' || c == U'\r') {
            // Applies what came before the line end first, so that OnEndEdit carries it. The rest
            // is dropped: "ab\ncd" typed after "x" leaves "xab".
            Apply(std::move(text), true);
            EndEdit();
            return;
        }
        AppendUtf8(text, c);
    }
    Apply(std::move(text), true);
}

void InputField::DeleteBackward() {
    std::u32string cps = DecodeUtf8(_text);
    if (cps.empty()) {
        return;
    }
    cps.pop_back();
    Apply(EncodeUtf8(cps), true);
}

void InputField::EndEdit() {
    // Focus is released before the event, so a listener already sees the field unfocused. The
    // event is sent even when the field had no focus.
    if (IsFocused()) {
        FocusedField() = nullptr;
    }
    _onEndEdit.Invoke(_text, "InputField on \"" + Name() + "\"");
}

void InputField::OnPointerClick(const PointerEventData& data) {
    (void)data;
    FocusedField() = this;
}

}  // namespace tako
