/*
 * Holds one colour per material slot plus shader values shared by the slots, and hands them to a
 * renderer through a property block. The colour setters and the timed changes alter only the
 * colour list. The renderer sees a change when UpdatePropertyBlock next runs for that slot: on
 * creation if the list has entries, in each Update while DoUpdate is set, or when called directly.
 */
#include "world/OneMaterialMan.h"

#include <algorithm>
#include <cstddef>

#include "platform/math/Vec4.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace tako {

void OneMaterialMan::Fields(FieldList<OneMaterialMan>& f) {
    f.Add("colors", &OneMaterialMan::colors)
        .Add("MainTex", &OneMaterialMan::MainTex)
        .Add("LUT", &OneMaterialMan::LUT)
        .Add("Transparency", &OneMaterialMan::Transparency)
        .Add("RimEdgePower", &OneMaterialMan::RimEdgePower)
        .Add("RimThresholdPower", &OneMaterialMan::RimThresholdPower)
        .Add("DissolveDirection", &OneMaterialMan::DissolveDirection)
        .Add("DissolveAmount", &OneMaterialMan::DissolveAmount)
        .Add("_renderer", &OneMaterialMan::_renderer)
        .Add("DoUpdate", &OneMaterialMan::DoUpdate);
}

void OneMaterialMan::EnsureRendererAndBlock() {
    // A renderer that is already set, by a field or by SetTargetRenderer, is kept; the object's
    // own is looked up only when there is none.
    if (!_renderer) {
        _renderer = GetComponent<Renderer>();
    }
}

void OneMaterialMan::Created() {
    EnsureRendererAndBlock();
    // An empty list gets one opaque black entry and nothing is pushed here, so the material keeps
    // its own look until a later update.
    if (colors.empty()) {
        colors.push_back(Color{0.0f, 0.0f, 0.0f, 1.0f});
        return;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) {
        UpdatePropertyBlock(static_cast<int>(i));
    }
}

void OneMaterialMan::Enabled() { EnsureRendererAndBlock(); }

void OneMaterialMan::Update() {
    if (DoUpdate) {
        UpdatePropertyBlocks();
    }
}

void OneMaterialMan::UpdatePropertyBlock(int i) {
    Renderer* renderer = _renderer.Get();
    // The list may be longer than the renderer's materials: with 4 colours and 2 materials, slots
    // 2 and 3 return here. The test for a negative i must precede the cast, which would turn it
    // into a huge index.
    if (renderer == nullptr || i < 0 || i >= renderer->MaterialCount() ||
        static_cast<std::size_t>(i) >= colors.size()) {
        return;
    }
    // The block keeps its names from one call to the next, so that setting them again finds them and nothing is
    // allocated; it starts afresh only when a texture comes or goes (the set of names changes).
    const bool hasLut = static_cast<bool>(LUT);
    const bool hasMainTex = static_cast<bool>(MainTex);
    if (hasLut != _blockHasLut || hasMainTex != _blockHasMainTex) {
        // Clearing is what drops a removed texture, since the lines below only ever set names.
        _propBlock.Clear();
        _blockHasLut = hasLut;
        _blockHasMainTex = hasMainTex;
    }
    _propBlock.SetColor("_Color", colors[static_cast<std::size_t>(i)]);
    if (LUT) {
        _propBlock.SetTexture("_Ramp", LUT.Get());
    }
    if (MainTex) {
        _propBlock.SetTexture("_MainTex", MainTex.Get());
    }
    _propBlock.SetFloat("_Transparency", Transparency);
    _propBlock.SetFloat("_RimEdgePower", RimEdgePower);
    _propBlock.SetFloat("_RimThresholdPower", RimThresholdPower);
    _propBlock.SetVector("_DissolveDirection", Vec4{DissolveDirection.x, DissolveDirection.y, DissolveDirection.z, 0.0f});
    _propBlock.SetFloat("_DissolveAmount", DissolveAmount);
    renderer->SetPropertyBlock(_propBlock, i);
}

void OneMaterialMan::UpdatePropertyBlocks() {
    for (std::size_t i = 0; i < colors.size(); ++i) {
        UpdatePropertyBlock(static_cast<int>(i));
    }
}

void OneMaterialMan::SetColor(Color color) { std::fill(colors.begin(), colors.end(), color); }

void OneMaterialMan::SetColor(const std::vector<Color>& newColors) {
    // Entries past the shorter list stay as they are: 2 new colours for 3 entries leave the third
    // unchanged.
    const std::size_t count = std::min(colors.size(), newColors.size());
    for (std::size_t i = 0; i < count; ++i) {
        colors[i] = newColors[i];
    }
}

void OneMaterialMan::SetColorForDuration(Color color, float duration) {
    StartRoutine(ColorForDuration(color, duration));
}

void OneMaterialMan::SetColorForDuration(std::vector<Color> newColors, float duration) {
    StartRoutine(ColorsForDuration(std::move(newColors), duration));
}

Routine OneMaterialMan::ColorForDuration(Color color, float duration) {
    Color previous{0.0f, 0.0f, 0.0f, 1.0f};
    if (!colors.empty()) {
        // Only entry 0 is remembered, with alpha forced to 1: (1, 0, 0, 0.5) and (0, 1, 0, 1) both
        // end as (1, 0, 0, 1).
        previous = Color{colors[0].r, colors[0].g, colors[0].b, 1.0f};
    }
    SetColor(color);
    co_await WaitSeconds{duration};
    SetColor(previous);
}

Routine OneMaterialMan::ColorsForDuration(std::vector<Color> newColors, float duration) {
    // A full copy, alpha included, so each entry gets its own colour back after the wait.
    const std::vector<Color> previous = colors;
    SetColor(newColors);
    co_await WaitSeconds{duration};
    SetColor(previous);
}

}  // namespace tako
