/*
 * Builds the catalogue of sounds: short mono effects described by hand here, and one music entry
 * for each arrangement of each song. An effect's recipe adds notes and noise to an empty one-off
 * buffer, and Effect then fades its ends and sets its level. Music entries hand a song and a
 * palette to RenderSong. Nothing is synthesised while the list is built; the work happens when a
 * caller invokes an entry's make function, so listing names stays cheap.
 */
#include "Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Measure.h"
#include "Songs.h"

namespace tako::soundgen {

namespace {

// Takes the pitch as a MIDI number and stores it in Hz. Fields not passed here keep the Note
// defaults, so a tone rises in 5 ms, rings 50 ms past its length and does not glide unless the
// caller changes it.
Note Tone(double start, double midi, Timbre timbre, double length, double decay, double gain) {
    Note n;
    n.start = start;
    n.frequency = MidiToHz(midi);
    n.timbre = timbre;
    n.length = length;
    n.decay = decay;
    n.gain = gain;
    return n;
}

// Effects are balanced by their loudest 400 ms, a little above the music's loudest moments, `offset` LU
// from that for the quiet ones; a short click that would need more stops at the peak limit.
constexpr double kEffectLufs = -15.0;
constexpr double kEffectPeak = 0.85;  // -1.4 dB

// A one-off sound: built by `fill`, faded in and out over a few milliseconds (no click when it starts or
// stops) and brought to the effects' loudness.
Buffer Effect(double seconds, const std::function<void(Buffer&)>& fill, double offset = 0.0) {
    // Not a loop, so whatever a recipe sounds past `seconds` is dropped instead of wrapping to the
    // start.
    Buffer b(seconds, false);
    fill(b);
    // The fades come before the measurement because they change the loudness and peak that the
    // gain is computed from.
    b.FadeInHead(0.003);
    b.FadeOutTail(0.01);
    // Turns the LU difference into a linear gain. A sound measured at -21 with offset 0 needs 6
    // dB, a gain of about 2.0; if its peak is 0.5, the limit allows only 0.85 / 0.5 = 1.7, and the
    // smaller value wins.
    const double toLoudness = std::pow(10.0, (kEffectLufs + offset - Measure(b).maxMomentaryLufs) / 20.0);
    b.Scale(std::min(toLoudness, kEffectPeak / b.Peak()));
    return b;
}

// Gains inside a recipe set the balance between its voices, not the final level, since Effect
// rescales the whole mix. When changing times, compare start + length + release with the buffer's
// seconds: what lies beyond is cut, with just the 10 ms tail fade to soften it.
std::vector<SoundDef> Effects() {
    return {
        {"sfx_button", "UI button press (Sound1 of buttons)", FileKind::Wav, [] {
             return Effect(0.12, [](Buffer& b) {
                 // Lasts 0.1 s plus the default 0.05 s release, so the 0.12 s buffer cuts the last
                 // 0.03 s.
                 Note n = Tone(0, 84, Timbre::Sine, 0.1, 0.03, 0.6);
                 // The end of a glide is in Hz, unlike Tone's MIDI argument, hence the conversion.
                 // This one falls from about 1047 Hz to 784 Hz.
                 n.endFrequency = MidiToHz(79);
                 b.Add(n);
             });
         }},
        {"sfx_back", "UI back or close (Sound2 of buttons)", FileKind::Wav, [] {
             return Effect(0.14, [](Buffer& b) {
                 Note n = Tone(0, 76, Timbre::Sine, 0.12, 0.04, 0.6);
                 n.endFrequency = MidiToHz(69);
                 b.Add(n);
             });
         }},
        {"sfx_node_select", "tap on a node that can be walked to", FileKind::Wav, [] {
             return Effect(0.45, [](Buffer& b) {
                 b.Add(Tone(0.0, 76, Timbre::Marimba, 0.3, 0.12, 0.5));
                 b.Add(Tone(0.07, 79, Timbre::Marimba, 0.35, 0.15, 0.5));
             });
         }},
        {"sfx_node_blocked", "tap on a node that cannot be reached", FileKind::Wav, [] {
             return Effect(0.28, [](Buffer& b) {
                 // The offset of -2 LU passed below aims this at -17 LUFS, quieter than an
                 // accepted tap.
                 Note n = Tone(0, 45, Timbre::Pluck, 0.22, 0.08, 0.6);
                 n.endFrequency = MidiToHz(40);
                 b.Add(n);
             }, -2.0);
         }},
        {"sfx_swipe", "the view starts to turn", FileKind::Wav, [] {
             return Effect(0.35, [](Buffer& b) {
                 // The sweep is geometric: halfway through the 0.25 s the cutoff is at 1000 Hz,
                 // not at 1450. Length and release together fill the 0.35 s buffer exactly.
                 Noise n;
                 n.length = 0.25;
                 n.attack = 0.08;
                 n.release = 0.1;
                 n.fromHz = 400;
                 n.toHz = 2500;
                 n.gain = 1.0;
                 n.seed = 3;
                 b.Add(n);
             }, -4.0);
         }},
        {"sfx_swap", "control passes to the Tako of the other world", FileKind::Wav, [] {
             return Effect(0.6, [](Buffer& b) {
                 Noise whoosh;
                 whoosh.length = 0.35;
                 whoosh.attack = 0.1;
                 whoosh.release = 0.2;
                 whoosh.fromHz = 300;
                 whoosh.toHz = 3000;
                 whoosh.gain = 0.8;
                 // A fixed seed gives the same noise on each run, so the sound can be regenerated
                 // unchanged.
                 whoosh.seed = 5;
                 b.Add(whoosh);
                 Note rise = Tone(0.05, 67, Timbre::Bell, 0.4, 0.25, 0.35);
                 rise.endFrequency = MidiToHz(74);
                 b.Add(rise);
             });
         }},
        {"sfx_friend_appear", "a friend can be tapped", FileKind::Wav, [] {
             return Effect(0.6, [](Buffer& b) {
                 const std::array<int, 3> notes = {84, 88, 91};
                 // Starts 60 ms apart let the bells overlap into a rising chord; the last one ends
                 // at 0.12 + 0.35 + 0.05 = 0.52 s, inside the buffer.
                 for (std::size_t i = 0; i < notes.size(); ++i) {
                     b.Add(Tone(0.06 * static_cast<double>(i), notes[i], Timbre::Bell, 0.35, 0.15, 0.4));
                 }
             });
         }},
        {"sfx_friend_activate", "a friend does its work", FileKind::Wav, [] {
             return Effect(0.9, [](Buffer& b) {
                 for (int midi : {72, 76, 79, 84}) b.Add(Tone(0.0, midi, Timbre::Bell, 0.7, 0.3, 0.3));
                 // A low note two octaves under the chord's lowest one gives the strike its body.
                 b.Add(Tone(0.0, 48, Timbre::Marimba, 0.5, 0.3, 0.4));
             });
         }},
        {"sfx_friend_hide", "a friend goes away", FileKind::Wav, [] {
             return Effect(0.55, [](Buffer& b) {
                 // The notes of sfx_friend_appear in reverse order, so the two sounds read as
                 // opposites; keep them matched when changing either.
                 const std::array<int, 3> notes = {91, 88, 84};
                 for (std::size_t i = 0; i < notes.size(); ++i) {
                     b.Add(Tone(0.07 * static_cast<double>(i), notes[i], Timbre::Bell, 0.3, 0.12, 0.35));
                 }
             });
         }},
        {"sfx_obstacle_invalid", "an obstacle refuses the move", FileKind::Wav, [] {
             return Effect(0.4, [](Buffer& b) {
                 b.Add(Tone(0.0, 58, Timbre::Pluck, 0.15, 0.06, 0.5));
                 b.Add(Tone(0.14, 55, Timbre::Pluck, 0.2, 0.08, 0.5));
             });
         }},
        {"sfx_popup", "a speech bubble pops", FileKind::Wav, [] {
             return Effect(0.18, [](Buffer& b) {
                 Note n = Tone(0, 67, Timbre::Sine, 0.12, 0.05, 0.6);
                 n.endFrequency = MidiToHz(86);
                 b.Add(n);
             });
         }},
        {"sfx_cage", "a cage moves between the worlds", FileKind::Wav, [] {
             return Effect(0.5, [](Buffer& b) {
                 b.Add(Tone(0.0, 62, Timbre::Bell, 0.35, 0.1, 0.5));
                 // MIDI numbers may be fractional; 68.3 gives about 423 Hz.
                 b.Add(Tone(0.0, 68.3, Timbre::Bell, 0.3, 0.08, 0.3));  // slightly out of tune: metal
                 Noise clank;
                 clank.length = 0.04;
                 clank.attack = 0.002;
                 clank.release = 0.05;
                 clank.fromHz = 3000;
                 clank.toHz = 1200;
                 clank.gain = 0.6;
                 clank.seed = 9;
                 b.Add(clank);
             });
         }},
        {"sfx_teleport", "a teleport friend carries the Tako", FileKind::Wav, [] {
             return Effect(0.9, [](Buffer& b) {
                 // A decay of 0 makes all the bell's partials hold, so the glide stays audible up
                 // to its end. The highest partial starts near 4670 Hz and would reach about 14000
                 // Hz, beyond the 11025 Hz this rate can carry, so Buffer::Add fades it out on the
                 // way.
                 Note n = Tone(0.0, 72, Timbre::Bell, 0.7, 0.0, 0.35);
                 n.endFrequency = MidiToHz(91);
                 n.attack = 0.05;
                 n.release = 0.15;
                 n.vibratoDepth = 0.01;
                 n.vibratoRate = 9;
                 b.Add(n);
                 Noise shimmer;
                 shimmer.length = 0.6;
                 shimmer.attack = 0.2;
                 shimmer.release = 0.2;
                 shimmer.fromHz = 2000;
                 shimmer.toHz = 6000;
                 shimmer.gain = 0.25;
                 shimmer.seed = 11;
                 b.Add(shimmer);
             });
         }},
        {"sfx_page", "a cutscene page turns", FileKind::Wav, [] {
             return Effect(0.3, [](Buffer& b) {
                 Noise n;
                 n.length = 0.15;
                 n.attack = 0.01;
                 n.release = 0.12;
                 n.fromHz = 5000;
                 n.toHz = 1500;
                 n.gain = 1.0;
                 n.seed = 13;
                 b.Add(n);
             }, -4.0);
         }},
        {"sfx_level_complete", "the level is finished", FileKind::Wav, [] {
             return Effect(2.0, [](Buffer& b) {
                 const std::array<int, 5> notes = {72, 76, 79, 81, 84};
                 for (std::size_t i = 0; i < notes.size(); ++i) {
                     b.Add(Tone(0.11 * static_cast<double>(i), notes[i], Timbre::Bell, 0.9, 0.45, 0.3));
                 }
                 for (int midi : {60, 64, 67}) {
                     // The pad enters just after the fifth bell, which starts at 0.44 s, and its
                     // long release ends at 0.45 + 0.8 + 0.7 = 1.95 s, just inside the 2 s buffer.
                     Note pad = Tone(0.45, midi, Timbre::Pad, 0.8, 0.0, 0.12);
                     pad.attack = 0.2;
                     pad.release = 0.7;
                     b.Add(pad);
                 }
             });
         }},
    };
}

}  // namespace

const std::vector<SoundDef>& Catalogue() {
    // Built once, on the first call, and kept for the whole run, so callers may hold pointers to
    // the entries.
    static const std::vector<SoundDef> sounds = [] {
        std::vector<SoundDef> all = Effects();
        for (const SongDef& def : Songs()) {
            for (const Arrangement& arrangement : def.arrangements) {
                // The function captures the song and arrangement by reference, so it relies on the
                // vector returned by Songs() staying alive and unchanged.
                all.push_back({arrangement.file, arrangement.use, FileKind::Ogg,
                               [&def, &arrangement] { return RenderSong(def.song, arrangement.palette, kMusicLufs); }});
            }
        }
        return all;
    }();
    return sounds;
}

}  // namespace tako::soundgen
