/*
 * Drives the hole's open and closed look from two sources: a per-frame obstacle poll and swipe
 * callbacks from the level's PlayerInput. Start places the effector, starts the optional flashes,
 * opens the hole and registers it as an observer. A swipe closes it and sets _isSwiping, which
 * pauses the poll until the release hands control back.
 */
#include "puzzle/Endpoint.h"

#include "camera/ColorUtil.h"
#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "world/NodeEffectorSO.h"
#include "world/OneMaterialMan.h"

namespace tako {

void Endpoint::Fields(FieldList<Endpoint>& f) {
    f.Add("_hole", &Endpoint::_hole)
        .Add("_flash", &Endpoint::_flash)
        .Add("_flashMaterials", &Endpoint::_flashMaterials)
        .Add("_duration", &Endpoint::_duration)
        .Add("_overlayColor", &Endpoint::_overlayColor)
        .Enum("_screenBlendMode", &Endpoint::_screenBlendMode, ColorBlendNames())
        .Add("_canSwipe", &Endpoint::_canSwipe);
}

void Endpoint::SetFlash(bool flash, std::vector<Ref<OneMaterialMan>> materials, float duration, Color overlayColor,
                        ColorBlend blendMode) {
    _flash = flash;
    _flashMaterials = std::move(materials);
    _duration = duration;
    _overlayColor = overlayColor;
    _screenBlendMode = blendMode;
}

void Endpoint::Start() {
    FindCurrentNode();
    if (_flash) {
        StartFlashes();
    }
    SetOpen(true);
    // Without the level object, its manager or its input, this registers for no swipe callbacks
    // and the obstacle poll alone drives the look.
    if (SceneObject* levelObject = SceneObject::Find("GameLevelManager")) {
        const GameLevelManager* level = levelObject->GetComponent<GameLevelManager>();
        if (PlayerInput* input = level != nullptr ? level->PlayerInput() : nullptr) {
            input->AddObserver(static_cast<ISwippableObserver&>(*this));
        }
    }
    _isObstacleOverlap = false;
}

void Endpoint::StartFlashes() {
    for (const Ref<OneMaterialMan>& entry : _flashMaterials) {
        OneMaterialMan* material = entry.Get();
        if (material == nullptr) continue;
        const std::size_t count = material->colors.size();
        for (std::size_t j = 0; j < count; ++j) {
            // A material with three colours keeps its middle one: indices 0 and 2 flash, while
            // with two or four colours each one flashes.
            if (count == 3 && j == 1) continue;
            const Color source = material->colors[j];
            const Color target = ColorUtil::BlendColors(source, _overlayColor, _screenBlendMode);
            ColorUtil::StartFlash(LABColor::FromColor(source), LABColor::FromColor(target), *material,
                                  static_cast<int>(j), _duration);
        }
    }
}

void Endpoint::Update() {
    if (SceneObject* hole = _hole.Get()) {
        hole->SetActive(Slider::IsVisible(GetTransform(), _location));
    }
    FindOverlapCageObstacle();
}

void Endpoint::FindOverlapCageObstacle() {
    // The swipe has already closed the hole; polling now would reopen it on the next frame
    // whenever nothing covers it.
    if (_isSwiping) {
        return;
    }
    const bool covered = IsCoveredByObstacle();
    SetOpen(!covered);
    _isObstacleOverlap = covered;
}

void Endpoint::SetOpen(bool open) const {
    if (Animator* animator = GetComponent<Animator>()) {
        animator->SetBool("isOpen", open);
        animator->SetBool("isClose", !open);
    }
}

void Endpoint::OnSwipeEnter(PlayerInput& playerInput) {
    (void)playerInput;
    if (!_canSwipe) return;
    SetOpen(false);
    _isSwiping = true;
}

// Repeating the enter step closes the hole even when swiping was first allowed after the swipe
// began.
void Endpoint::OnSwiping(PlayerInput& playerInput) { OnSwipeEnter(playerInput); }

void Endpoint::OnSwipeRelease(PlayerInput& playerInput) {
    (void)playerInput;
    if (!_canSwipe) return;
    // The poll stood still during the swipe, so this is the coverage from before it; the next
    // Update measures afresh.
    if (!_isObstacleOverlap) SetOpen(true);
    _isSwiping = false;
}

}  // namespace tako
