#pragma once

#include <memory>

namespace tako {

// The run-time data of one timeline clip: a copy of its clip asset's template, made when the director builds
// its graph and kept (with whatever flags the mixer sets on it) until the graph is rebuilt. No hooks: the
// track's mixer reads and writes it.
class ClipBehaviour {
public:
    virtual ~ClipBehaviour() = default;
    virtual std::unique_ptr<ClipBehaviour> Clone() const = 0;

protected:
    ClipBehaviour() = default;
    ClipBehaviour(const ClipBehaviour&) = default;
    ClipBehaviour& operator=(const ClipBehaviour&) = default;
};

// Base for concrete behaviours: class CameraZoomBehaviour : public ClipBehaviourOf<CameraZoomBehaviour> {...};
// gives Clone() as a plain copy of the fields.
template <class Derived>
class ClipBehaviourOf : public ClipBehaviour {
public:
    std::unique_ptr<ClipBehaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace tako
