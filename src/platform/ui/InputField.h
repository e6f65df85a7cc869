#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tako {

class Graphic;
class Text;

// An editable text. A click focuses it; the window backend feeds typed text to the focused field
// (InputField::Focused()). Its text component shows the entered text, the placeholder shows while it is empty.
class InputField : public Selectable, public IPointerClick {
    TAKO_COMPONENT(InputField, Selectable)

public:
    const std::string& GetText() const { return _text; }
    // Cut to CharacterLimit (code points, 0 = none); sends OnValueChanged when it changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit < 0 ? 0 : limit; }
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const;
    // Typed text (UTF-8) at the end; a line feed ends the edit.
    void InsertText(std::string_view typed);
    // Removes the last code point.
    void DeleteBackward();
    // Unfocuses and sends OnEndEdit.
    void EndEdit();
    // The focused field, if any.
    static InputField* Focused();

    UiEvent<std::string>& OnValueChanged() { return _onValueChanged; }
    UiEvent<std::string>& OnEndEdit() { return _onEndEdit; }

    void Created() override;
    void Disabled() override;
    void OnPointerClick(const PointerEventData& data) override;

    static void Fields(FieldList<InputField>& f);

private:
    void Apply(std::string text, bool notify);
    void Refresh() const;

    std::string _text;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    UiEvent<std::string> _onValueChanged;
    UiEvent<std::string> _onEndEdit;
};

}  // namespace tako
