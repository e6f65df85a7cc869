/*
 * Creates the card prefab for a show and hands it the callback, or reports the show as watched
 * when no usable card can be made.
 */
#include "stamina/HouseAdPresenter.h"

#include <utility>

#include "platform/content/Prefabs.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "stamina/HouseAdCard.h"

namespace tako {

void HouseAdPresenter::Present(AdKind kind, const std::string&, std::function<void(bool completed)> finished) {
    SceneObject* card = Prefabs::Instantiate(PrefabName);
    HouseAdCard* shown = card != nullptr ? card->GetComponent<HouseAdCard>() : nullptr;
    if (shown == nullptr) {
        // Without our card the player still gets what the show promised.
        Log::Warning(std::string("House advertisement: no ") + PrefabName + " card to show; the show counts as watched");
        // The prefab exists but carries no HouseAdCard, so it has no countdown that would remove
        // it.
        if (card != nullptr) Destroy(*card);
        finished(true);
        return;
    }
    KeepAcrossLoads(*card);
    shown->Begin(kind, std::move(finished));
}

}  // namespace tako
