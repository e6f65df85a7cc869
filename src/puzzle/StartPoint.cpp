/*
 * Runs a world's opening as two routines started side by side, one moving the character and
 * holding the input, the other shutting the pipe. They do not signal each other: both count from
 * Start using the same delay and duration fields, so a change to either field shifts both. With
 * the defaults the pipe shuts after 1.6 seconds and the input returns after 2.1. Apart from that,
 * the hole's visibility is refreshed on every update.
 */
#include "puzzle/StartPoint.h"

#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "world/Node.h"

namespace tako {

void StartPoint::Fields(FieldList<StartPoint>& f) {
    f.Enum("_location", &StartPoint::_location, PlayerSelectionNames())
        .Add("_delayBeforeTakoEnter", &StartPoint::_delayBeforeTakoEnter)
        .Add("_takoEnterDuration", &StartPoint::_takoEnterDuration)
        .Add("_takoEnterSpeed", &StartPoint::_takoEnterSpeed)
        .Add("_hole", &StartPoint::_hole);
}

// The manager is looked up before the routines start because Rise reaches the input and the
// characters through these references. Without a manager the input calls do nothing, but the pipe
// still opens and closes.
void StartPoint::Start() {
    if (SceneObject* holder = SceneObject::Find("MechanicManager")) {
        _mechanicManager = holder->GetComponent<MechanicManager>();
    }
    if (MechanicManager* manager = _mechanicManager.Get()) {
        _insideTako = manager->InsideTako();
        _outsideTako = manager->OutsideTako();
    }
    SetOpen(true);
    StartRoutine(Rise());
    StartRoutine(ClosePipe());
}

void StartPoint::Update() {
    if (SceneObject* hole = _hole.Get()) {
        hole->SetActive(Slider::IsVisible(GetTransform(), _location));
    }
}

PlayerInput* StartPoint::Input() const {
    const MechanicManager* manager = _mechanicManager.Get();
    const GameLevelManager* level = manager != nullptr ? manager->LevelManager() : nullptr;
    return level != nullptr ? level->PlayerInput() : nullptr;
}

// The swipe lock is checked on closing as well as opening, so a locked swipe gate keeps its
// present value in both cases.
void StartPoint::SetInputGates(bool open) const {
    if (PlayerInput* input = Input()) {
        input->SetCanTap(open);
        if (!input->LockSwipe()) {
            input->SetCanSwipe(open);
        }
    }
}

namespace {

// The start point's hold on the input, released when the rise ends or its routine is stopped.
class InputHold {
public:
    explicit InputHold(PlayerInput* input) : _input(input) {
        if (PlayerInput* held = _input.Get()) held->HoldInput();
    }
    ~InputHold() { Release(); }
    // A copy would release the same hold a second time.
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
    void Release() {
        if (PlayerInput* held = _input.Get()) held->ReleaseInput();
        // Cleared so that the destructor, which runs after an explicit Release, does not release
        // again.
        _input = nullptr;
    }

private:
    Ref<PlayerInput> _input;
};

}  // namespace

Routine StartPoint::Rise() {
    SetInputGates(false);
    InputHold hold(Input());
    co_await WaitSeconds{_delayBeforeTakoEnter};
    // Chosen after the delay, from the location at that moment. Any other location gives null:
    // nobody moves, yet the input still comes back after the same wait.
    Tako* tako = _location == PlayerSelection::INSIDE_PLUM    ? _insideTako.Get()
                 : _location == PlayerSelection::OUTSIDE_PLUM ? _outsideTako.Get()
                                                              : nullptr;
    if (tako != nullptr) {
        const Node* node = tako->GetCurrentNode();
        const Vec3 up = node != nullptr ? node->UpVector() : Vec3{};
        // Start far enough back along the node's up direction that the move ends at the pipe: 5.0
        // units a second for 1.5 seconds is 7.5 units.
        tako->TeleportMeshToPoint(GetTransform().Position() - up * (_takoEnterSpeed * _takoEnterDuration));
        // Runs as the character's own routine and is not awaited, so the wait below has to cover
        // its duration; it adds half a second.
        tako->StartRoutine(tako->MoveMeshEnum(up, _takoEnterSpeed, 0.0f, _takoEnterDuration));
    }
    co_await WaitSeconds{_takoEnterDuration + 0.5f};
    // The hold goes first, so the gates are opened on an input this routine no longer holds.
    hold.Release();
    SetInputGates(true);
}

// Delay plus duration is the moment the character's move is due to end, half a second before Rise
// returns the input.
Routine StartPoint::ClosePipe() {
    co_await WaitSeconds{_delayBeforeTakoEnter + _takoEnterDuration};
    SetOpen(false);
}

// The animator has two opposite flags, which are written together so that they cannot disagree.
void StartPoint::SetOpen(bool open) const {
    if (Animator* animator = GetComponent<Animator>()) {
        animator->SetBool("isOpen", open);
        animator->SetBool("isClose", !open);
    }
}

}  // namespace tako
