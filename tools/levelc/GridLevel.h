#pragma once

#include <string>

namespace tako::levelc {

// A generated level larger than one screen, for load tests and benchmarks: `cubes` cubes (at least 8, an even
// number), half of them an outside block of layers up to 41 x 41 cells from y0 up, the other half the same block of
// inside rooms above it, whose floor meets the outside top on screen. Tako starts on the outside top near the
// middle of the block; the exit is the top next to it along x.
struct GridLevel {
    std::string text;  // the level file
    int cubes = 0;     // cubes of both worlds
    int start = 0;     // the start cell's x and z
    int top = 0;       // the start cell's y: the outside block's top layer
    std::string StartNode() const;
    std::string TopNode(int x, int z) const;  // the outside top node of cell (x, top, z)
};

GridLevel MakeGridLevel(int cubes);

}  // namespace tako::levelc
