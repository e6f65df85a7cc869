#pragma once

#include <string>

namespace tako {

// What a clip's container header says about its video track.
struct VideoInfo {
    double length = 0.0;     // seconds
    int width = 0;           // pixels of a decoded frame
    int height = 0;
    double frameRate = 0.0;  // frames per second when the header states it, else 0
    std::string codec;       // "vp9", "vp8" or "av1"
};

}  // namespace tako
