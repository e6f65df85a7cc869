#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Button;

// The main menu's out-of-stamina panel: its Watch button asks for a rewarded video whose reward adds one stamina
// point and hides the panel; Close hides it.
//
// For the level page: `SpendOrOffer()` spends a point and answers true (start the level), or opens this panel
// and answers false.
class ADUI : public Component {
    TAKO_COMPONENT(ADUI, Component)

public:
    Ref<Button> Watch;
    Ref<Button> Close;

    void Created() override;

    bool SpendOrOffer();
    // SpendOrOffer for an authored button that starts nothing (samples and tests).
    void PlayOrOffer() { SpendOrOffer(); }
    void Open();
    void Hide();
    // The Watch button.
    void ShowAD();
    // The reward: one stamina point, and the panel hides.
    void testAD();

    static void Fields(FieldList<ADUI>& f);

private:
    bool _bound = false;
};

}  // namespace tako
