// Random play on every shipped level: a few dozen random taps (reachable nodes, and any live node) and swipes of
// random length, each played until the characters and the view are at rest. The selected character must stand
// on a node of its own world throughout, and from where it stands the level must still be finishable: the
// solver finds a way, and that way, played on from the same point, completes the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "LevelSolverFixture.h"

namespace tako::levelc {
namespace {

namespace fs = std::filesystem;

constexpr int MovesPerRun = 30;
constexpr unsigned Seeds[] = {1, 2, 3, 4};

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(TAKO_CONTENT_DIR) / "levels")) {
        if (e.path().extension() == ".level") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A random move from what the player can do now: mostly taps of reachable nodes, some taps anywhere, swipes.
PlayMove RandomMove(const LevelPlay& play, std::mt19937& random) {
    std::vector<PlayMove> taps;
    for (const PlayMove& m : play.Moves()) {
        if (m.kind == PlayMove::Kind::Tap) taps.push_back(m);
    }
    const int roll = std::uniform_int_distribution<int>(0, 9)(random);
    if (roll < 5 && !taps.empty()) return taps[std::uniform_int_distribution<std::size_t>(0, taps.size() - 1)(random)];
    if (roll < 7) {
        const std::vector<std::string> nodes = play.LiveNodes();
        if (!nodes.empty()) return PlayMove::Tap(nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random)]);
    }
    return PlayMove::Swipe(std::uniform_real_distribution<float>(-1300.0f, 1300.0f)(random));
}

std::string Moves(const std::vector<PlayMove>& moves) {
    std::string text;
    for (const PlayMove& m : moves) text += "  " + m.Text() + "\n";
    return text;
}

bool OnItsOwnWorld(const PlayState& s) {
    return s.node.rfind(std::string("MapManager/") + (s.selected == World::Inside ? "InsideMap/" : "OutsideMap/"), 0) == 0;
}

struct RandomRun {
    std::string level;
    unsigned seed;
};

void PrintTo(const RandomRun& run, std::ostream* out) { *out << run.level << " seed " << run.seed; }

// Each level and seed is a test of its own, so that runs spread over the test jobs and each stays well inside
// its time limit, also under the sanitizers.
std::vector<RandomRun> RandomRuns() {
    std::vector<RandomRun> runs;
    for (const std::string& level : ShippedLevels()) {
        for (unsigned seed : Seeds) runs.push_back({level, seed});
    }
    return runs;
}

class RandomPlay : public test::SolverContent, public ::testing::WithParamInterface<RandomRun> {};

TEST_P(RandomPlay, TheLevelStaysFinishableWhateverThePlayerDoes) {
    const auto& [level, seed] = GetParam();
    SCOPED_TRACE(level + " seed " + std::to_string(seed));
    std::mt19937 random(seed);
    LevelPlay play(level);
    ASSERT_TRUE(play.Restart()) << play.Problem();
    std::vector<PlayMove> played;
    bool ok = true;
    for (int i = 0; i < MovesPerRun && ok && !play.State().completed; ++i) {
        played.push_back(RandomMove(play, random));
        ok = play.Play(played.back());
        EXPECT_TRUE(ok) << "the game does not come to rest (" << play.Problem() << ") after:\n" << Moves(played);
        const PlayState s = play.State();
        if (ok && !s.completed && !OnItsOwnWorld(s)) {
            ADD_FAILURE() << s.Text() << ", not on a node of its own world, after:\n" << Moves(played);
            ok = false;
        }
    }
    if (!ok || play.State().completed) return;
    const PlayState reached = play.State();
    const Solution solution = SolveLevel(play);
    if (!solution.decided || !solution.solvable) {
        ADD_FAILURE() << "no way to the end from " << reached.Text() << " (" << solution.problem << ") after:\n" << Moves(played);
        return;
    }
    // Play the same moves again from the start, then the way found: the level completes.
    ASSERT_TRUE(play.Restart()) << play.Problem();
    for (const PlayMove& m : played) ASSERT_TRUE(play.Play(m)) << m.Text() << ": " << play.Problem();
    ASSERT_EQ(play.State().Key(), reached.Key()) << "the replay ends at " << play.State().Text();
    for (const PlayMove& m : solution.moves) ASSERT_TRUE(play.Play(m)) << m.Text() << ": " << play.Problem();
    EXPECT_TRUE(play.State().completed) << "the way found ends at " << play.State().Text() << " after:\n"
                                        << Moves(played) << "then:\n" << Moves(solution.moves);
}

INSTANTIATE_TEST_SUITE_P(Shipped, RandomPlay, ::testing::ValuesIn(RandomRuns()),
                         [](const ::testing::TestParamInfo<RandomRun>& run) {
                             return run.param.level + "_seed" + std::to_string(run.param.seed);
                         });

}  // namespace
}  // namespace tako::levelc
