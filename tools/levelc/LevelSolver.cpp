/*
 * Explores a running level breadth first, plays each offered move from the states it reaches, and
 * records the results as a graph whose edges carry the steps walked. When the queue runs dry, a
 * shortest-path pass over that graph picks the cheapest way to an edge that completes the level.
 * The level is one live game, so the search tracks which state it is in and puts it back before
 * the next move. The proof runs this search on a freshly compiled level, then compares the result
 * with the target and replays the stored solution from a new start.
 */
#include "LevelSolver.h"

#include <deque>
#include <limits>
#include <map>
#include <queue>
#include <tuple>

namespace tako::levelc {

namespace {

struct Edge {
    PlayMove move;
    int to = -1;  // state index; -1: the level is completed
    int steps = 0;
};

struct SearchState {
    PlayState state;
    std::vector<Edge> edges;
    bool expanded = false;
};

// Cheapest way from state 0 to a completing edge: fewest steps, then fewest moves.
void ShortestWay(const std::vector<SearchState>& states, Solution& out) {
    using Cost = std::pair<int, int>;  // steps, moves
    const Cost infinite{std::numeric_limits<int>::max(), 0};
    std::vector<Cost> best(states.size(), infinite);
    std::vector<std::pair<int, int>> previous(states.size(), {-1, -1});  // state, edge
    using Entry = std::tuple<Cost, int>;
    // Cost pairs compare by steps first and moves second, so 4 steps in 9 moves beats 5 steps in
    // 3, and 5 steps in 3 moves beats 5 in 4. std::greater puts the cheapest entry on top.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    best[0] = {0, 0};
    open.push({best[0], 0});
    Cost goal = infinite;
    std::pair<int, int> goalFrom{-1, -1};
    while (!open.empty()) {
        const auto [cost, at] = open.top();
        open.pop();
        // The queue cannot lower the cost of an entry, so a state is queued again when a better
        // way turns up; the older, dearer entry is dropped here.
        if (cost > best[static_cast<std::size_t>(at)]) continue;
        const auto& edges = states[static_cast<std::size_t>(at)].edges;
        for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
            const Edge& edge = edges[static_cast<std::size_t>(e)];
            const Cost next{cost.first + edge.steps, cost.second + 1};
            if (edge.to < 0) {
                if (next < goal) {
                    goal = next;
                    goalFrom = {at, e};
                }
            } else if (next < best[static_cast<std::size_t>(edge.to)]) {
                best[static_cast<std::size_t>(edge.to)] = next;
                previous[static_cast<std::size_t>(edge.to)] = {at, e};
                open.push({next, edge.to});
            }
        }
    }
    if (goalFrom.first < 0) return;
    out.solvable = true;
    out.steps = goal.first;
    std::deque<PlayMove> moves;
    // Walks back from the completing edge. State 0 keeps its previous of -1, which ends the loop,
    // and push_front turns the moves into playing order.
    for (std::pair<int, int> link = goalFrom; link.first >= 0; link = previous[static_cast<std::size_t>(link.first)]) {
        moves.push_front(states[static_cast<std::size_t>(link.first)].edges[static_cast<std::size_t>(link.second)].move);
    }
    out.moves.assign(moves.begin(), moves.end());
}

}  // namespace

std::string Solution::Script() const {
    std::string script;
    for (const PlayMove& m : moves) script += m.ScriptLines();
    return script;
}

Solution SolveLevel(LevelPlay& play, const SolveLimits& limits) {
    Solution out;
    std::vector<SearchState> states;
    std::map<std::string, int> index;
    // Returns the number of the state with this key. A key seen before keeps its first PlayState
    // and its number, so two ways to the same place share one entry.
    const auto add = [&](const PlayState& s) {
        const auto [it, isNew] = index.emplace(s.Key(), static_cast<int>(states.size()));
        if (isNew) states.push_back({s, {}, false});
        return it->second;
    };
    const PlayState root = play.State();
    if (root.completed) {
        out.decided = out.solvable = true;
        return out;
    }
    add(root);
    std::deque<int> open{0};
    std::string here = root.Key();  // the state the running level is in now
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        if (states[static_cast<std::size_t>(at)].expanded) continue;
        // Tested once per expansion, so the moves of one state may push the count past the limit
        // first: with a limit of 400, the search goes on at 400 states and gives up at 401 or
        // more.
        if (static_cast<int>(states.size()) > limits.maxStates) {
            out.problem = "more than " + std::to_string(limits.maxStates) + " states";
            out.states = static_cast<int>(states.size());
            return out;
        }
        // A copy, because add() below can grow the vector and move its elements.
        const PlayState from = states[static_cast<std::size_t>(at)].state;
        states[static_cast<std::size_t>(at)].expanded = true;
        if (here != from.Key() && !play.Place(from)) {
            out.problem = "cannot return to " + from.Text() + ": " + play.Problem();
            return out;
        }
        here = from.Key();
        // The move list is read once, while the level stands in this state. Each later move needs
        // the level put back first if the one before it changed the state.
        for (const PlayMove& move : play.Moves()) {
            if (here != from.Key() && !play.Place(from)) {
                out.problem = "cannot return to " + from.Text() + ": " + play.Problem();
                return out;
            }
            if (!play.Play(move)) {
                // The game never comes to rest after this move: a dead end for the player. Start again.
                out.stuck.push_back(move.Text() + " with " + from.Text() + ": " + play.Problem());
                if (!play.Restart()) {
                    out.problem = play.Problem();
                    return out;
                }
                here = play.State().Key();
                continue;
            }
            const PlayState to = play.State();
            here = to.Key();
            Edge edge{move, -1, to.steps - from.steps};
            if (to.completed) {
                states[static_cast<std::size_t>(at)].edges.push_back(edge);
                // The completion sequence leaves the level: start it again to go on searching.
                if (!play.Restart()) {
                    out.problem = play.Problem();
                    return out;
                }
                here = play.State().Key();
                continue;
            }
            if (here == from.Key()) continue;  // nothing changed
            edge.to = add(to);
            states[static_cast<std::size_t>(at)].edges.push_back(edge);
            if (!states[static_cast<std::size_t>(edge.to)].expanded) open.push_back(edge.to);
        }
    }
    out.decided = true;
    out.states = static_cast<int>(states.size());
    ShortestWay(states, out);
    return out;
}

LevelProof ProveLevel(const CompiledLevel& level, const std::string& file, int targetLine,
                      const std::optional<std::string>& storedSolution) {
    LevelProof proof;
    const auto line = [&](const std::string& text) { proof.report += file + ": " + text + "\n"; };
    LevelPlay play(level.name, SceneText(level.scene));
    if (!play.Restart()) {
        line("the level does not start: " + play.Problem());
        return proof;
    }
    proof.solution = SolveLevel(play);
    const Solution& s = proof.solution;
    for (const std::string& stuck : s.stuck) line("warning: the player gets stuck: " + stuck);
    if (!s.decided) {
        line("the solver cannot decide the level: " + s.problem);
        return proof;
    }
    if (!s.solvable) {
        line("the level cannot be finished (" + std::to_string(s.states) + " states searched)");
        return proof;
    }
    proof.ok = true;
    // A target equal to the fewest steps passes: with 12 steps needed, 12 is accepted and 11
    // fails. The report then includes the script of the shorter way found.
    if (level.target < s.steps) {
        proof.report += file + ":" + std::to_string(targetLine) + ": target " + std::to_string(level.target) +
                        " is below the fewest steps, " + std::to_string(s.steps) + ":\n" + s.Script();
        proof.ok = false;
    }
    // The stored solution only has to reach the end, not be the shortest. It runs from a new start
    // because the search leaves the level elsewhere.
    if (!storedSolution) {
        line("no stored solution in levels/solutions/" + level.name + ".script");
        proof.ok = false;
    } else if (!play.Restart() || !play.RunScript(*storedSolution) || !play.State().completed) {
        line("the stored solution levels/solutions/" + level.name + ".script does not reach the end " + play.Problem());
        proof.ok = false;
    }
    line("finishable in " + std::to_string(s.steps) + " steps (target " + std::to_string(level.target) + ", " +
         std::to_string(s.states) + " states)");
    return proof;
}

}  // namespace tako::levelc
