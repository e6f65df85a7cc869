#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace tako::soundgen {

// One generated sound: its file name (without ".wav"), what the game plays it for, and how it is made.
struct SoundDef {
    std::string name;
    std::string use;
    std::function<Buffer()> make;
};

// Every sound of the game, music first.
const std::vector<SoundDef>& Catalogue();

}  // namespace tako::soundgen
