#pragma once

#include "platform/services/IAdPresenter.h"

namespace tako {

// Shows our own card (the prefab "HouseAdCard") where the desktop has no advertising network: the local
// advertising service calls it for every show.
class HouseAdPresenter final : public IAdPresenter {
public:
    static constexpr const char* PrefabName = "HouseAdCard";

    void Present(AdKind kind, const std::string& placementId, std::function<void(bool completed)> finished) override;
};

}  // namespace tako
