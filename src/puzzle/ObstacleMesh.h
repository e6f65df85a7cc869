#pragma once

#include "platform/core/Component.h"

namespace tako {

// On an obstacle's "Mesh" child: its move clips end with the animation event "OnCompleteMove", which this
// forwards to the obstacle on its parent.
class ObstacleMesh : public Component {
    TAKO_COMPONENT(ObstacleMesh, Component)

public:
    void OnCompleteMove();
};

}  // namespace tako
