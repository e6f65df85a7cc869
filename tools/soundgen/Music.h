#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Synth.h"

namespace tako::soundgen {

// The scales a song can be in, each seven steps from its tonic.
enum class Mode { Major, Minor, Dorian, Mixolydian, Lydian };

// Eight bars (or another count) of a song: its chords and what the parts do over them.
struct Section {
    std::vector<int> chords;  // one chord per bar, as the scale degree of its root (0: the key's own chord)
    int tune = 0;             // which of the song's two tunes plays; -1: none, the accompaniment breathes
    int energy = 1;           // 0 sparse .. 2 fullest accompaniment
    bool cadence = true;      // the tune comes home to the tonic at the end; false: it stays open
};

// A song's shape: key, tempo and form. Every arrangement of a song plays the same notes at the same times,
// so two arrangements can sound together and cross-fade.
struct Song {
    std::string name;
    int tonic = 60;  // MIDI note of the key's tonic, in the tune's home octave
    Mode mode = Mode::Major;
    double bpm = 90.0;
    int beatsPerBar = 4;  // 3 or 4
    std::uint32_t seed = 1;
    std::vector<Section> form;
};

// One arrangement: the instruments of each part, their octave (relative to the tune's home octave) and level,
// and the room around them.
struct Part {
    Timbre timbre = Timbre::Sine;
    int octave = 0;
    double gain = 0.0;  // 0: the part is silent
};
struct Palette {
    Part lead;      // the tune
    Part arpeggio;  // broken chords
    Part pad;       // held chords
    Part bass;
    Part sparkle;   // a few high chord tones in the fullest sections
    double leadVibrato = 0.0;
    double rolloffHz = 6000.0;  // no partial is bright above this
    double lowPassHz = 0.0;     // > 0: the whole track through a low-pass, as if heard through water
    ReverbSettings room;
    double bubbles = 0.0;  // level of rising bubble blips (0: none)
    double wind = 0.0;     // level of soft air swells at section starts
    double shaker = 0.0;   // level of a soft shaker in the fullest sections
};

// Seconds of one pass through the song's form.
double LoopSeconds(const Song& song);

// The song in one arrangement: a stereo loop at kMusicSampleRate whose end flows into its start, brought to
// an integrated loudness of `lufs`.
Buffer RenderSong(const Song& song, const Palette& palette, double lufs);

// A note of the composed score, in beats from the start of the loop.
struct ScoreNote {
    double beat = 0.0;
    double beats = 1.0;
    int midi = 60;
    double velocity = 1.0;
};

// The tune of a song as composed (home octave), for inspection and tests.
std::vector<ScoreNote> ComposeTune(const Song& song);

// The MIDI notes of a scale degree's chord (root, third, fifth) in the song's key, root in the tune's home
// octave; for tests and for checking that a tune sits on its harmony.
std::vector<int> ChordTones(const Song& song, int degree);

}  // namespace tako::soundgen
