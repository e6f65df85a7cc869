#pragma once

#include "player/Tako.h"

namespace tako {

// The character of the inside world; its partner stands at (-5, 5, -5) - MapOffset from its node.
class InsideTako : public Tako {
    TAKO_COMPONENT(InsideTako, Tako)

public:
    static Vec3 PartnerOffset();

    void Created() override;
};

}  // namespace tako
