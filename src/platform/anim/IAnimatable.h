#pragma once

#include <string_view>

namespace tako {

// A component whose float properties clips can drive by name (a renderer's colour channels, an image's fill
// amount). Returns false for a property it does not have.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
};

}  // namespace tako
