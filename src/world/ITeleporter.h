#pragma once

namespace tako {

// What a node asks of a teleporter standing on it (the teleport friends): whether it is active, in which case
// the node cannot be tapped.
class ITeleporter {
public:
    virtual ~ITeleporter() = default;
    virtual bool IsActivateTeleporter() const = 0;
};

}  // namespace tako
