#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace tako::soundgen {

enum class FileKind {
    Wav,  // effects: short, mono 16-bit PCM
    Ogg,  // music: long stereo loops, Ogg Vorbis
};

// One generated sound: its path below the audio folder without extension ("sfx_swap", "music/ch1_inside"),
// what the game plays it for, its file kind and how it is made.
struct SoundDef {
    std::string name;
    std::string use;
    FileKind kind = FileKind::Wav;
    std::function<Buffer()> make;

    std::string FileName() const { return name + (kind == FileKind::Ogg ? ".ogg" : ".wav"); }
};

// Every sound of the game: the effects, then the music.
const std::vector<SoundDef>& Catalogue();

}  // namespace tako::soundgen
