#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec3.h"

namespace tako {

// The kind of face a node lies on.
enum class NodeSurface {
    OVERLAP = 0,  // not walkable; links and paths never enter it
    GROUND = 1,   // top face of a cube
    CORNER = 2,   // edge where a -x face meets a -z face
    WALLX = 3,    // side face facing -x
    WALLZ = 4,    // side face facing -z
    FRIEND = 5,   // a node carried by a friend character
};

enum class NodeCornerType { BENDIN = 0, BENDOUT = 1, NONE = 2 };

enum class NodePosition { TOP = 0, BOTTOM = 1 };

enum class NodeIllusionPosition { NONE = 0, FRONT = 1, BACK = 2 };

// Up vector of a node on the surface; corners and friends use (-1, 0, -1), not normalised.
inline Vec3 SurfaceUpVector(NodeSurface surface) {
    switch (surface) {
        case NodeSurface::GROUND: return {0.0f, 1.0f, 0.0f};
        case NodeSurface::CORNER:
        case NodeSurface::FRIEND: return {-1.0f, 0.0f, -1.0f};
        case NodeSurface::WALLX: return {-1.0f, 0.0f, 0.0f};
        case NodeSurface::WALLZ: return {0.0f, 0.0f, -1.0f};
        case NodeSurface::OVERLAP: break;
    }
    return {0.0f, 0.0f, 0.0f};
}

inline std::vector<std::string> NodeSurfaceNames() { return {"OVERLAP", "GROUND", "CORNER", "WALLX", "WALLZ", "FRIEND"}; }
inline std::vector<std::string> NodeCornerTypeNames() { return {"BENDIN", "BENDOUT", "NONE"}; }
inline std::vector<std::string> NodePositionNames() { return {"TOP", "BOTTOM"}; }
inline std::vector<std::string> NodeIllusionPositionNames() { return {"NONE", "FRONT", "BACK"}; }

}  // namespace tako
