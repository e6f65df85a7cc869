#pragma once

#include "player/Tako.h"

namespace tako {

// The character of the outside world; its partner stands at (5, -5, 5) + MapOffset from its node.
class OutsideTako : public Tako {
    TAKO_COMPONENT(OutsideTako, Tako)

public:
    static Vec3 PartnerOffset();

    void Created() override;
};

}  // namespace tako
