/*
 * Keeps the fetched text and the shown text apart: Fetch stores the manager's text in _value each
 * time, but writes it to the Text only when its caller's flag allows. Created, Start and Refresh
 * differ in the flag they pass, and each also sets the font, whatever the flags say.
 */
#include "text/LocalisedText.h"

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/ui/Text.h"
#include "text/LocalisationManager.h"

namespace tako {

void LocalisedText::Fields(FieldList<LocalisedText>& f) {
    f.Add("Key", &LocalisedText::Key);
    f.Add("ReplaceOnAwake", &LocalisedText::ReplaceOnAwake);
    f.Add("ReplaceOnStart", &LocalisedText::ReplaceOnStart);
}

void LocalisedText::Created() {
    if (LocalisationManager::Instance() == nullptr) return;
    UpdateTextOnAwake();
    UpdateFont();
}

void LocalisedText::Start() {
    if (LocalisationManager::Instance() == nullptr) return;
    UpdateTextOnStart();
    UpdateFont();
}

void LocalisedText::UpdateTextOnAwake() { Fetch(ReplaceOnAwake); }

void LocalisedText::UpdateTextOnStart() { Fetch(ReplaceOnStart); }

void LocalisedText::UpdateFont() {
    const LocalisationManager* manager = LocalisationManager::Instance();
    Text* text = Element();
    if (manager != nullptr && text != nullptr) text->SetFont(manager->GetFont());
}

void LocalisedText::Refresh() {
    // With only ReplaceOnStart set, a language change before Start updates _value but leaves the
    // authored text on screen; Start then shows the new one.
    Fetch(ReplaceOnAwake || (ReplaceOnStart && HasStarted()));
    UpdateFont();
}

void LocalisedText::Fetch(bool show) {
    const LocalisationManager* manager = LocalisationManager::Instance();
    // An empty Key leaves both _value and the authored text as they are.
    if (manager == nullptr || Key.empty()) return;
    _value = manager->GetLocalisedValue(Key);
    if (!show) return;
    if (Text* text = Element()) text->SetText(_value);
}

Text* LocalisedText::Element() {
    Text* text = GetComponent<Text>();
    // The flag limits the warning to one per component, since fetches and font changes come here
    // repeatedly.
    if (text == nullptr && !_reportedNoText) {
        _reportedNoText = true;
        Log::Warning("LocalisedText \"" + Key + "\" on \"" + Name() + "\" has no Text to show it");
    }
    return text;
}

}  // namespace tako
