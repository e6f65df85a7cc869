#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Transform;

// Moves the four members of each group one place round, like a quarter turn of a table they stand on:
// clockwise each member takes the place of the next (0 from 1, 1 from 2, 2 from 3, 3 from 0), anticlockwise of
// the one before. Setting a switch does one move at the next frame and clears the switch. A group that does not
// hold four live transforms is left alone, with a warning.
class RotateShuffle : public Component {
    TAKO_COMPONENT(RotateShuffle, Component)

public:
    static void Fields(FieldList<RotateShuffle>& f);

    void Update() override;

    std::vector<Ref<Transform>> insideGroup;
    std::vector<Ref<Transform>> outsideGroup;
    bool Clockwise = false;
    bool AntiClockwise = false;

private:
    void Shuffle(const std::vector<Ref<Transform>>& group, std::string_view groupName, bool clockwise) const;
};

}  // namespace tako
