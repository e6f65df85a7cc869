#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LevelDescription.h"
#include "platform/math/Vec3.h"

namespace tako {
class MechanicManager;
class Tako;
}  // namespace tako

namespace tako::levelc {

// A scene that only sets up the saved progress of a fresh game (every key at its creation value); load a level
// after it to play that level as a new player would.
inline constexpr const char* FreshGameScene = "LevelPlayFreshGame";
void RegisterFreshGameScene();

struct PlayMove;

// Where the characters stand and how the view is turned in a running level, at rest.
struct PlayState {
    World selected = World::Outside;  // the world of the character the player controls
    std::string node;                 // scene path of that character's node; empty when it stands on none
    Vec3 position;                    // that character's foot point
    float viewAngle = 0.0f;           // the slider's angle (degrees)
    bool completed = false;           // an end effector has run
    int steps = 0;                    // nodes walked since the level started
    // What the level's scripts have done: the triggers' counts, which popups are shown and tappable, who may
    // walk, the swipe lock. Empty in a level without scripts.
    std::string scripted;
    // The moves played since the level started (a level with scripts is put back into a state by replaying them).
    std::vector<PlayMove> history;

    // Identifies the state for a search: world, node (or foot point) and view angle, rounded.
    std::string Key() const;  // with the scripted state
    std::string Place() const;  // where the character stands and the view, alone
    std::string Text() const;
};

// One thing the player does: tap a node (or a popup, or a conductor), or swipe sideways across the middle of the
// screen.
struct PlayMove {
    enum class Kind { Tap, Swipe };
    Kind kind = Kind::Tap;
    std::string node;  // Tap: the scene path of the node, popup or conductor
    float dx = 0.0f;   // Swipe: pixels on the 1280 x 720 screen; positive turns toward the inside face (0)

    static PlayMove Tap(std::string node);
    static PlayMove Swipe(float dx);
    // As headless-runner script lines that play the move and give it time to settle.
    std::string ScriptLines() const;
    std::string Text() const;
};

// A level scene run headless on a phone (touch input, 1280 x 720, fixed 60 frames per second) from a fresh
// game's progress, driven the way a player drives it: taps and swipes go through the game's own input, and every
// move is followed by frames until the characters, the view and the action queue are at rest. Saves go to a
// temporary data folder that is removed at the end. The game's log is kept off the console meanwhile. One per
// process at a time: it owns the engine.
class LevelPlay {
public:
    // The level scene `name` from the content folder, or built from `sceneText` when given (a compiled level
    // not written yet). The platform and the game's types must be registered (RegisterGameTypesForChecks).
    explicit LevelPlay(std::string name, std::optional<std::string> sceneText = std::nullopt);
    ~LevelPlay();
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    // Loads the level anew and waits until the start point hands the input over. False (see Problem) when the
    // scene does not start or the input never opens.
    bool Restart();
    const std::string& Problem() const { return _problem; }

    PlayState State() const;
    // The taps the selected character can walk (the game's reachable set from its node), taps on the popups
    // shown and tappable and on the tappable conductors, and one-snap swipes both ways, when swiping is open.
    std::vector<PlayMove> Moves() const;
    // Every live node of both worlds (for random taps, legal or not).
    std::vector<std::string> LiveNodes() const;

    // Plays the move and waits until everything is at rest. False (see Problem) when the game does not settle
    // within its time limit, a tapped node is missing, or game code threw.
    bool Play(const PlayMove& move);
    // Puts the level into a state read before: the view by swipes, the characters by hand; a level with
    // scripts is started again and its moves replayed. False when the view cannot be turned there.
    bool Place(const PlayState& state);
    // Runs headless-runner script lines on the running level; false when a line fails (the runner prints why).
    bool RunScript(const std::string& script);

private:
    bool WaitForRest(double seconds);
    // Why the level is not at rest yet; empty when it is (or the level is completed).
    std::string Unrest() const;
    bool SwipeOnce(float dx);
    bool TurnViewTo(float angle);
    // The shortest run of swipes seen so far from one rest angle to another; empty when none is known.
    std::vector<float> KnownSwipes(int from, int to) const;
    static int AngleKey(float angle);  // half degrees
    void Frames(int count);

    std::string _name;
    std::optional<std::string> _sceneText;
    std::filesystem::path _dataDir;
    std::string _problem;
    std::map<int, std::vector<std::pair<float, int>>> _viewSwipes;  // rest angle -> swipes played and where they led
    std::vector<PlayMove> _history;                                  // moves since the last Restart
};

}  // namespace tako::levelc
