#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LevelCompiler.h"
#include "LevelPlay.h"

namespace tako::levelc {

struct SolveLimits {
    int maxStates = 400;  // states of the level explored before the search gives up undecided
};

struct Solution {
    bool decided = false;  // the search explored every state it could reach (or found the end before its limit)
    bool solvable = false;
    int steps = 0;                // fewest steps from the start state to the end
    std::vector<PlayMove> moves;  // a shortest way there
    int states = 0;               // states explored
    std::string problem;          // why the search is undecided
    std::vector<std::string> stuck;  // moves after which the game never came to rest (the player is stuck there)

    // The moves as headless-runner script lines.
    std::string Script() const;
};

// Proves a level finishable from where it stands: a search over the states of the running level (which
// character is selected, the node it stands on, the view angle), whose moves are the player's own taps and
// swipes played through the game (LevelPlay). Each state is expanded once; the cheapest way to a state where
// an end effector has run, counted in steps walked, is returned. The search leaves `play` in an unknown state.
Solution SolveLevel(LevelPlay& play, const SolveLimits& limits = {});

struct LevelProof {
    bool ok = false;
    Solution solution;
    std::string report;  // result lines; problems name the file (and the target's line)
};

// The level compiler's proof: plays the compiled level from its start, fails it when the search cannot decide
// it, finds no end, or finds the end in more steps than the target, and when the stored solution (a runner
// script) does not complete it. Moves after which the player gets stuck are reported as warnings.
LevelProof ProveLevel(const CompiledLevel& level, const std::string& file, int targetLine,
                      const std::optional<std::string>& storedSolution);

}  // namespace tako::levelc
