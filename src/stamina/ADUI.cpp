/*
 * Spends a stamina point for a level start or, with none left, offers a rewarded video instead.
 * The request goes to ADmangaer, and the granted reward comes back as a point in
 * RestrictionsMangar. Opening the panel sets it up again, which _bound keeps from adding the
 * button listeners twice.
 */
#include "stamina/ADUI.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "stamina/ADmangaer.h"
#include "stamina/RestrictionsMangar.h"

namespace tako {

void ADUI::Fields(FieldList<ADUI>& f) {
    f.Add("Watch", &ADUI::Watch);
    f.Add("Close", &ADUI::Close);
}

void ADUI::Created() {
    // The advertising front loads its video while the menu is up, so the first Watch can show it.
    ADmangaer::Getinstance();
    if (_bound) return;
    _bound = true;
    if (Button* watch = Watch.Get()) watch->OnClick().AddListener(this, &ADUI::ShowAD);
    if (Button* close = Close.Get()) close->OnClick().AddListener(this, &ADUI::Hide);
}

bool ADUI::SpendOrOffer() {
    if (RestrictionsMangar::Getinstance().TrySpendPoint()) return true;
    Open();
    return false;
}

void ADUI::Open() {
    Owner().SetActive(true);
    Created();
}

void ADUI::Hide() { Owner().SetActive(false); }

void ADUI::ShowAD() {
    // The show can outlast the panel, so the action holds a Ref and, with the panel gone, adds the
    // point directly.
    Ref<ADUI> self = this;
    ADmangaer::Getinstance().ShowVideo(ADmangaer::EventType::ShowRewardNoscence, "", [self] {
        if (ADUI* panel = self.Get()) {
            panel->testAD();
        } else {
            RestrictionsMangar::Getinstance().AddPoint();
        }
    });
}

void ADUI::testAD() {
    RestrictionsMangar::Getinstance().AddPoint();
    Hide();
}

}  // namespace tako
