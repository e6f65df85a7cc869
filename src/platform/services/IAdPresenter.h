#pragma once

#include <functional>
#include <string>

#include "platform/services/AdEvent.h"

namespace tako {

// Shows something in place of an advertisement on desktop (a skippable house panel drawn by the UI layer).
// Present is called on the main thread in the frame the show starts; the presenter calls `finished` once, from
// any thread, with true when the panel ran to its end and false when the player skipped it.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void Present(AdKind kind, const std::string& placementId, std::function<void(bool completed)> finished) = 0;
};

}  // namespace tako
