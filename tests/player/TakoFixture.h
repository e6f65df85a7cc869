#pragma once

// A world fixture whose two characters are built as in a level: "PivotPoint" (the pivot sensor and a trigger
// sphere tagged "PlayerPivot"), "Mesh" with "BodyPivot" and "FacePivot" and a renderer, "PopupTriggerCollider",
// a shadow, an animator with the character's parameters and a "retract" state, the safe-state observer; the
// mechanic manager carries the safe-state subject and the level manager the level's records.

#include <memory>
#include <string>
#include <vector>

#include "player/InsideTako.h"
#include "player/OutsideTako.h"
#include "player/PlayerPivotPoint.h"
#include "player/PlayerSafeStateSubject.h"
#include "tests/world/WorldFixture.h"
#include "world/CubeManager.h"
#include "world/NodeEffectorSO.h"

namespace tako::test {

// Counts its runs; stops the character.
class CountingEffector : public NodeEffectorSO {
public:
    using NodeEffectorSO::NodeEffectorSO;
    bool IsEmpty() const override { return false; }
    bool Execute(MechanicManager& entity) override {
        (void)entity;
        ++runs;
        return true;
    }
    int runs = 0;
};

class TakoFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds and registers the cube manager of a built world (started at the next frame).
    CubeManager& AddCubeManager(BuiltWorld& world);
    // Puts the character's root (and so its pivot) on the node.
    static void PlaceOn(Tako& tako, const Node& node);

    Tako& Outside() const { return *_outside; }
    Tako& Inside() const { return *_inside; }
    PlayerSafeStateSubject& Subject() const { return *_subject; }
    Animator& AnimatorOf(const Tako& tako) const;
    CountingEffector& Counting();
    // The body is upright on up.
    static void StandUpright(Tako& tako, Vec3 up);
    // Frames until the action state is IDLE again (at most `limit`); the number of frames run.
    int WalkUntilIdle(int limit = 600);

    // Both worlds where they meet on screen, with their cube managers: outside one block, inside two rooms one
    // level up. The outside character starts on "Top(0,0,0)", which meets the inside "Floor(0,1,0)"; the inside
    // "Floor(1,1,0)" lies where the outside world has no block. Runs the first frame.
    struct MeetingWorlds {
        BuiltWorld* outside = nullptr;
        BuiltWorld* inside = nullptr;
    };
    MeetingWorlds StartWhereTheWorldsMeet();

private:
    Tako& MakeCharacter(bool inside);

    Tako* _outside = nullptr;
    Tako* _inside = nullptr;
    PlayerSafeStateSubject* _subject = nullptr;
    std::shared_ptr<AnimatorController> _controller;
    std::vector<std::unique_ptr<CountingEffector>> _counting;
};

}  // namespace tako::test
