/*
 * Writes the text of a level with two stacked blocks of cubes, one per world, and gives back the
 * numbers a caller needs to find nodes in it. MakeGridLevel splits the cube count into layers,
 * draws every layer as rows of '#', and names the start and exit cells in the top outside layer.
 * TopNode and StartNode then turn cells of that layer into scene paths through NodePath.
 */
#include "GridLevel.h"

#include <algorithm>
#include <cmath>

#include "LevelCompiler.h"

namespace tako::levelc {

std::string GridLevel::TopNode(int x, int z) const { return NodePath({World::Outside, {x, top, z}, Face::Top, 0}); }
std::string GridLevel::StartNode() const { return TopNode(start, start); }

GridLevel MakeGridLevel(int cubes) {
    constexpr int MaxSide = 41;  // the level format's rows and columns per layer
    GridLevel g;
    const int perWorld = std::max(4, cubes / 2);
    // For 10000 cubes: 5000 per world, 3 layers, 1667 cells in a full layer, 41 columns, 1666
    // cells left for the top.
    const int layers = (perWorld + MaxSide * MaxSide - 1) / (MaxSide * MaxSide);
    const int perLayer = (perWorld + layers - 1) / layers;
    const int columns = std::min(MaxSide, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perLayer)))));
    g.cubes = 2 * perWorld;
    g.top = layers - 1;
    // The top layer holds what is left; its filled rows come first, so the start lies in them.
    const int topCells = perWorld - (layers - 1) * perLayer;
    // The limit columns - 2 leaves room for the exit at start + 1: 8 cubes give 2 columns, start 0
    // and exit 1.
    g.start = std::min(columns - 2, topCells / columns) / 2;
    const auto layer = [&](int cells) {
        std::string rows;
        for (int done = 0; done < cells; done += columns) {
            rows += "    " + std::string(static_cast<std::size_t>(std::min(columns, cells - done)), '#') + "\n";
        }
        return rows;
    };
    std::string outside, inside;
    for (int y = 0; y < layers; ++y) {
        const int cells = y < layers - 1 ? perLayer : topCells;
        outside += "  y" + std::to_string(y) + ": |\n" + layer(cells);
        inside += "  y" + std::to_string(layers + y) + ": |\n" + layer(cells);
    }
    const std::string y = std::to_string(g.top);
    const std::string start = std::to_string(g.start);
    g.text = "name: Level001\nchapter: 1\nlevel: 1\ntarget: 1\nnote: A block larger than the view.\n"
             "view: {start: 90, range: 0-90, cubelen: 10}\ncamera: {size: 35, zoom: 30, fit: false}\n"
             "outside:\n" + outside + "inside:\n" + inside + "elements:\n  start: outside (" + start + "," + y + "," +
             start + ") top\n  exit: outside (" + std::to_string(g.start + 1) + "," + y + "," + start + ") top\n";
    return g;
}

}  // namespace tako::levelc
