#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Button;
class GameLevelManager;

// A level panel with two ways out: `Restart` asks for a rewarded video whose reward restarts the level (no
// stamina is taken), `Quit` goes back to the level page. The step-limit panel and the out-of-stamina retry
// panel are both this.
class RetryPanel : public Component {
    TAKO_COMPONENT(RetryPanel, Component)

public:
    Ref<Button> Restart;
    Ref<Button> Quit;

    // Before its first frame: finds the level manager, binds the buttons (when not set, "Restart" and "Quit"
    // below the panel or its "Window") and hides the panel, unless Show() is what activated it.
    void Start() override;
    void Setup();

    void Show();
    void Hide();

    static void Fields(FieldList<RetryPanel>& f);

private:
    void OnRestart();
    void OnQuit();

    Ref<GameLevelManager> _levelManager;
    bool _bound = false;
    bool _showing = false;
};

}  // namespace tako
