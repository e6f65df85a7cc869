#pragma once

#include <string>
#include <vector>

#include "Music.h"

namespace tako::soundgen {

// Integrated loudness of every music track. Two tracks of a level play together at full volume halfway
// through the cross-fade, about 3 dB louder; the effects sit a little above the music.
inline constexpr double kMusicLufs = -18.0;

// One music file: a song in one arrangement.
struct Arrangement {
    std::string file;  // content path without extension, "music/ch1_inside"
    std::string use;
    Palette palette;
};

struct SongDef {
    Song song;
    std::vector<Arrangement> arrangements;
};

// The game's music: for each of the six chapters an inside and an outside arrangement of one song (the level
// music cross-fades between them as the view turns), then the main menu's and the credits' songs.
const std::vector<SongDef>& Songs();

}  // namespace tako::soundgen
