#include "puzzle/FirstTimeHint.h"

#include <cmath>

#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/services/System.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/MechanicManager.h"
#include "player/PlayerActionState.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "save/GameRecords.h"
#include "save/PersistentDataManager.h"
#include "text/LocalisedText.h"

namespace tako {

namespace {

constexpr float RingGrowth = 0.35f;  // the ring's pulse: its size grows by this share
constexpr float HandPress = 22.0f;   // canvas units the hand moves toward the node on each press
constexpr float SweepShare = 0.8f;   // the arrow travels this share of its track

bool IsPhone() {
    const PlatformKind kind = System::Platform();
    return kind == PlatformKind::Android || kind == PlatformKind::IOS;
}

// 0 at the start of a period, rising to 1 at its middle and back: a soft pulse.
float Pulse(float phase) { return 0.5f - 0.5f * std::cos(phase * 2.0f * kPi); }

}  // namespace

const char* FirstTimeHint::SavedKey(HintKind kind) { return kind == HintKind::TAP ? "TapHintDone" : "TurnHintDone"; }

void FirstTimeHint::Fields(FieldList<FirstTimeHint>& f) {
    f.Enum("_kind", &FirstTimeHint::_kind, {"TAP", "TURN"});
    f.Add("_target", &FirstTimeHint::_target)
        .Add("_marker", &FirstTimeHint::_marker)
        .Add("_ring", &FirstTimeHint::_ring)
        .Add("_hand", &FirstTimeHint::_hand)
        .Add("_sweep", &FirstTimeHint::_sweep)
        .Add("_arrow", &FirstTimeHint::_arrow)
        .Add("_panel", &FirstTimeHint::_panel)
        .Add("_label", &FirstTimeHint::_label)
        .Add("_touchKey", &FirstTimeHint::_touchKey)
        .Add("_mouseKey", &FirstTimeHint::_mouseKey)
        .Add("_sweepDirection", &FirstTimeHint::_sweepDirection)
        .Add("Period", &FirstTimeHint::Period)
        .Add("TurnAngle", &FirstTimeHint::TurnAngle);
}

void FirstTimeHint::Start() {
    if (SceneObject* level = SceneObject::Find("GameLevelManager")) {
        _level = level->GetComponent<GameLevelManager>();
    }
    _reduceMotion = GameRecords::ReduceMotion();
    if (const RectTransform* hand = _hand.Get()) _handRest = hand->AnchoredPosition();
    if (RectTransform* arrow = _arrow.Get()) {
        _arrowRest = arrow->AnchoredPosition();
        if (_sweepDirection < 0.0f) arrow->SetLocalScale({-1.0f, 1.0f, 1.0f});  // the picture points right
    }
    if (LocalisedText* label = _label.Get()) {
        const std::string& key = !IsPhone() && !_mouseKey.empty() ? _mouseKey : _touchKey;
        if (label->Key != key) {
            label->Key = key;
            label->Refresh();
        }
    }
    // Nothing shows before the player may act; a hint done in an earlier game session never shows.
    if (SceneObject* marker = _marker.Get() != nullptr ? &_marker->Owner() : nullptr) marker->SetActive(false);
    if (SceneObject* sweep = _sweep.Get() != nullptr ? &_sweep->Owner() : nullptr) sweep->SetActive(false);
    if (SceneObject* panel = _panel.Get()) panel->SetActive(false);
    _done = GameRecords::SavedBool(SavedKey(_kind), false);
}

bool FirstTimeHint::PlayerMayAct() const {
    const GameLevelManager* level = _level.Get();
    const PlayerInput* input = level != nullptr ? level->PlayerInput() : nullptr;
    if (input == nullptr) return false;
    return _kind == HintKind::TAP ? input->CanTap() : input->CanTap() && input->CanSwipe();
}

bool FirstTimeHint::HasBeenDone() const {
    const GameLevelManager* level = _level.Get();
    if (level == nullptr) return false;
    if (_kind == HintKind::TAP) {
        // Accepted: the selected Tako has a path to walk (a refused tap finds none and shakes its head).
        const MechanicManager* mechanic = level->MechanicManager();
        const Tako* tako = mechanic != nullptr ? mechanic->SelectedTako() : nullptr;
        return mechanic != nullptr && tako != nullptr && mechanic->CurrentActionState() == PlayerActionState::WALK &&
               !tako->CurrentPath().empty();
    }
    const Slider* slider = level->Slider();
    return slider != nullptr && std::fabs(DeltaAngle(_startAngle, slider->ViewAngle())) >= TurnAngle;
}

void FirstTimeHint::Show() {
    _showing = true;
    _time = 0.0f;
    if (const Slider* slider = _level.Get() != nullptr ? _level->Slider() : nullptr) _startAngle = slider->ViewAngle();
    const bool tap = _kind == HintKind::TAP;
    if (RectTransform* marker = _marker.Get(); marker != nullptr && tap) marker->Owner().SetActive(true);
    if (RectTransform* sweep = _sweep.Get(); sweep != nullptr && !tap) sweep->Owner().SetActive(true);
    if (SceneObject* panel = _panel.Get()) panel->SetActive(true);
    FollowTarget();
    Animate();
}

void FirstTimeHint::Finish() {
    _showing = false;
    _done = true;
    if (RectTransform* marker = _marker.Get()) marker->Owner().SetActive(false);
    if (RectTransform* sweep = _sweep.Get()) sweep->Owner().SetActive(false);
    if (SceneObject* panel = _panel.Get()) panel->SetActive(false);
    // A level started without the saved records (a test scene) only remembers it for itself.
    if (const auto progress = GameRecords::PersistentGameData()) {
        progress->BooleanDictionary.Set(SavedKey(_kind), true);
        Ostrel::SceneManagement::PersistentDataManager::Instance().Save();
    }
}

void FirstTimeHint::Update() {
    if (_done) return;
    if (!_showing) {
        if (!PlayerMayAct()) return;
        Show();
    }
    if (HasBeenDone()) {
        Finish();
        return;
    }
    _time += Time::Delta();
    FollowTarget();
    Animate();
}

// The marker sits on the node's screen point, which moves as the camera leans and zooms.
void FirstTimeHint::FollowTarget() {
    RectTransform* marker = _marker.Get();
    const SceneObject* target = _target.Get();
    const GameLevelManager* level = _level.Get();
    const Camera* camera = level != nullptr ? level->MainCamera() : nullptr;
    if (marker == nullptr || target == nullptr || camera == nullptr) return;
    const Vec3 screen = camera->WorldToScreenPoint(target->GetTransform().Position());
    const Canvas* canvas = marker->Owner().GetComponentInParent<Canvas>(true);
    const float scale = canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    marker->SetAnchoredPosition({screen.x / scale, screen.y / scale});
}

void FirstTimeHint::Animate() {
    const float phase = _reduceMotion || Period <= 0.0f ? 0.0f : std::fmod(_time, Period) / Period;
    if (RectTransform* ring = _ring.Get()) {
        const float s = 1.0f + RingGrowth * Pulse(phase);
        ring->SetLocalScale({s, s, 1.0f});
    }
    if (RectTransform* hand = _hand.Get()) {
        // Down toward the node at the middle of the pulse, up again.
        const Vec2 toward = Vec2{-_handRest.x, -_handRest.y};
        const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
        const float press = length > 0.0f ? HandPress * Pulse(phase) / length : 0.0f;
        hand->SetAnchoredPosition({_handRest.x + toward.x * press, _handRest.y + toward.y * press});
    }
    if (RectTransform* arrow = _arrow.Get()) {
        const RectTransform* track = _sweep.Get();
        const float width = track != nullptr ? track->SizeDelta().x : 0.0f;
        // Still: the arrow waits at the middle of its track; else it travels across it, one way.
        const float along = _reduceMotion ? 0.0f : (phase - 0.5f) * SweepShare * width * _sweepDirection;
        arrow->SetAnchoredPosition({_arrowRest.x + along, _arrowRest.y});
    }
}

}  // namespace tako
