#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace tako {

class GameLevelManager;
class LocalisedText;
class RectTransform;

// A first-time hint on the level's UI, shown until the player has done what it shows, once per game:
// - TAP: a pulsing ring and a pointing hand over a node (kept on the node's screen point) until the first
//   accepted tap, one after which the selected Tako walks; a refused tap leaves it up.
// - TURN: an arrow sweeping across the screen until the view has turned TurnAngle degrees from its start.
// Both carry a line of text from the text table: `_touchKey` on phones, `_mouseKey` (when set) elsewhere.
// The hint appears once the player may act (taps or swipes open) and, once done, writes its saved key
// ("TapHintDone", "TurnHintDone") into "PersistentGameData" and saves, so a replay does not show it again and a
// new game shows it afresh. With the setting ReduceMotion the ring, hand and arrow stand still.
class FirstTimeHint : public Component {
    TAKO_COMPONENT(FirstTimeHint, Component)

public:
    enum class HintKind : std::int32_t { TAP = 0, TURN = 1 };

    // The saved bool that says the hint of that kind was done.
    static const char* SavedKey(HintKind kind);

    static void Fields(FieldList<FirstTimeHint>& f);

    void Start() override;
    void Update() override;

    HintKind Kind() const { return _kind; }
    // Up on screen now.
    bool IsShowing() const { return _showing; }
    // Done in this level or an earlier one: it will not show again.
    bool IsDone() const { return _done; }

    // Seconds of one pulse of the ring and the hand, one sweep of the arrow.
    float Period = 1.2f;
    // The view turned this far from its start counts as the first turn.
    float TurnAngle = 15.0f;

private:
    bool PlayerMayAct() const;
    bool HasBeenDone() const;
    void Show();
    void Finish();
    void Animate();
    void FollowTarget();

    HintKind _kind = HintKind::TAP;
    Ref<SceneObject> _target;    // TAP: the node
    Ref<RectTransform> _marker;  // TAP: the ring and the hand, kept on the node
    Ref<RectTransform> _ring;    // TAP: pulses
    Ref<RectTransform> _hand;    // TAP: presses
    Ref<RectTransform> _sweep;   // TURN: the arrow's track
    Ref<RectTransform> _arrow;   // TURN: slides along the track
    Ref<SceneObject> _panel;     // the line of text
    Ref<LocalisedText> _label;
    std::string _touchKey;
    std::string _mouseKey;
    float _sweepDirection = 1.0f;  // TURN: +1 a drag to the right, -1 to the left

    Ref<GameLevelManager> _level;
    bool _showing = false;
    bool _done = false;
    bool _reduceMotion = false;
    float _time = 0.0f;
    float _startAngle = 0.0f;
    Vec2 _handRest{};
    Vec2 _arrowRest{};
};

}  // namespace tako
