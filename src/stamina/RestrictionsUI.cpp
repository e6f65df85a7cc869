/*
 * Shows the stamina count, the time to the next point and an offer object that is active while
 * stamina is not full. Update gathers value, seconds and language into a snapshot and stops when
 * it equals the last one shown. Only a difference rewrites the texts and checks the offer.
 */
#include "stamina/RestrictionsUI.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "stamina/RestrictionsMangar.h"
#include "stamina/StaminaRefill.h"
#include "text/LocalisationManager.h"
#include "text/TextPlaceholders.h"

namespace tako {

void RestrictionsUI::Fields(FieldList<RestrictionsUI>& f) {
    f.Add("CurrentValueText", &RestrictionsUI::CurrentValueText);
    f.Add("CurrentTimeText", &RestrictionsUI::CurrentTimeText);
    f.Add("OpenADUI", &RestrictionsUI::OpenADUI);
}

void RestrictionsUI::Update() {
    const RestrictionsMangar& stamina = RestrictionsMangar::Getinstance();
    const bool full = stamina.CurrentValue() >= stamina.MaxValue;
    const LocalisationManager* texts = LocalisationManager::Instance();

    Shown now;
    now.value = stamina.CurrentValue();
    // Full is kept as -1, apart from a countdown that stands at 0 seconds.
    now.secondsLeft = full ? -1 : stamina.Span().TotalMilliseconds() / 1000;
    now.language = texts != nullptr ? texts->CurrentLanguage() : std::string();
    if (now == _shown) return;
    // Compared before _shown is replaced, since afterwards the two languages would be equal.
    const bool languageChanged = now.language != _shown.language;
    _shown = now;

    if (Text* value = CurrentValueText.Get()) value->SetText(std::to_string(now.value));
    if (Text* time = CurrentTimeText.Get()) {
        if (texts != nullptr) {
            time->SetText(full ? texts->GetLocalisedValue("staminaFull")
                               : ReplacePlaceholder(texts->GetLocalisedValue("staminaNext"), "[time]",
                                                    StaminaRefill::FormatTimeLeft(stamina.Span())));
            if (languageChanged) time->SetFont(texts->GetFont());
        } else {
            time->SetText(full ? "" : StaminaRefill::FormatTimeLeft(stamina.Span()));
        }
    }
    // ActiveSelf equal to full is the wrong state, either visible while full or hidden while
    // points are missing; otherwise SetActive is not called.
    if (SceneObject* offer = OpenADUI.Get(); offer != nullptr && offer->ActiveSelf() == full) offer->SetActive(!full);
}

}  // namespace tako
