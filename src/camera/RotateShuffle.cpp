/*
 * Passes positions round within two groups of four transforms when a switch is set. Update runs
 * Shuffle on each group separately, so one incomplete group does not hold back the other. Only
 * positions change; the members keep their own rotation.
 */
#include "camera/RotateShuffle.h"

#include <array>
#include <cstddef>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"

namespace tako {

namespace {
constexpr std::size_t kMembers = 4;
}  // namespace

void RotateShuffle::Fields(FieldList<RotateShuffle>& f) {
    f.Add("insideGroup", &RotateShuffle::insideGroup)
        .Add("outsideGroup", &RotateShuffle::outsideGroup)
        .Add("Clockwise", &RotateShuffle::Clockwise)
        .Add("AntiClockwise", &RotateShuffle::AntiClockwise);
}

void RotateShuffle::Update() {
    // With both switches set, the clockwise move is followed by the anticlockwise one in the same
    // frame, which returns the members to their places.
    if (Clockwise) {
        Shuffle(insideGroup, "insideGroup", true);
        Shuffle(outsideGroup, "outsideGroup", true);
        Clockwise = false;
    }
    if (AntiClockwise) {
        Shuffle(insideGroup, "insideGroup", false);
        Shuffle(outsideGroup, "outsideGroup", false);
        AntiClockwise = false;
    }
}

void RotateShuffle::Shuffle(const std::vector<Ref<Transform>>& group, std::string_view groupName,
                            bool clockwise) const {
    // All members are checked before the first one moves, so a group is moved whole or not at all.
    std::array<Transform*, kMembers> members{};
    for (std::size_t i = 0; i < kMembers; ++i) {
        // The size is tested before indexing; a group of the wrong size yields null and takes the
        // same warning path as a dead reference.
        members[i] = group.size() == kMembers ? group[i].Get() : nullptr;
        if (members[i] == nullptr) {
            Log::Warning("RotateShuffle on \"" + Name() + "\": " + std::string(groupName) + " needs four transforms");
            return;
        }
    }
    // Positions are copied first, because moving members one by one would hand on places that had
    // already been overwritten.
    std::array<Vec3, kMembers> positions{};
    for (std::size_t i = 0; i < kMembers; ++i) {
        positions[i] = members[i]->Position();
    }
    // Clockwise member i takes the place of member i + 1, anticlockwise of member i - 1.
    const std::size_t step = clockwise ? 1 : kMembers - 1;
    // Anticlockwise the step is 3, so member 0 takes place 3 and member 1 takes place (1 + 3) % 4
    // = 0. Adding 3 avoids subtracting 1 from an unsigned 0.
    for (std::size_t i = 0; i < kMembers; ++i) {
        members[i]->SetPosition(positions[(i + step) % kMembers]);
    }
}

}  // namespace tako
