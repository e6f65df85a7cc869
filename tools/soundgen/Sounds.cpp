/*
 * Composes the two level themes and the short interface and gameplay sounds from note and noise
 * events, and lists them by name in one table. A caller takes an entry from Catalogue and calls
 * its `make`; only then is a buffer allocated, filled through Buffer::Add and scaled by Normalize.
 * The themes read the same chord table and write into looping buffers of equal length, while the
 * effects pass a lambda that adds their voices to Effect. No sound depends on another, so they can
 * be made in any order, and fixed noise seeds make repeated runs agree.
 */
#include "Sounds.h"

#include <array>

namespace tako::soundgen {

namespace {

// Both music loops share tempo, length and harmony, so that they can play together and cross-fade as the view
// turns between the worlds: eight bars of 4/4 at 96 beats per minute (20 s), in C major pentatonic.
constexpr double kBeat = 60.0 / 96.0;
constexpr double kBar = 4 * kBeat;
// Sets both the number of chord rows and the length of the loops. Eight bars of 2.5 s at 22050 Hz
// are exactly 441000 samples, so rounding the buffer length does not shift the seam.
constexpr int kBars = 8;

// Both themes index `tones` with pattern values from 0 to 3, so a change to the array's size has
// to go together with the patterns and the pad loops.
struct Chord {
    int bass;                  // MIDI note
    std::array<int, 4> tones;  // arpeggio, low to high, all from C D E G A
};

// One row per bar. If kBars grows without new rows, the missing ones are filled with zeros and
// still compile, giving MIDI note 0 instead of a chord.
constexpr std::array<Chord, kBars> kProgression = {{
    {48, {60, 64, 67, 69}},  // C
    {45, {57, 60, 64, 67}},  // Am
    {41, {57, 60, 62, 67}},  // F (6/9 colour)
    {43, {55, 62, 67, 69}},  // G (sus)
    {48, {60, 64, 67, 72}},  // C
    {45, {57, 64, 69, 72}},  // Am
    {41, {57, 60, 62, 69}},  // F
    {43, {55, 62, 64, 67}},  // G, back to C at the loop's start
}};

// Inside: a soft wooden arpeggio in eighths over a warm pad and a round bass.
Buffer InsideTheme() {
    // Looping matters here: the last arpeggio note starts at 19.6875 s and sounds for 1.1 s, so
    // its final 0.79 s or so is mixed into the start of the loop.
    Buffer b(kBars * kBar, true);
    // Indexes into the chord's tones, one per eighth. In the first bar this plays 60, 64, 67, 64,
    // 69, 67, 64, 67.
    constexpr std::array<int, 8> pattern = {0, 1, 2, 1, 3, 2, 1, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kProgression[static_cast<std::size_t>(bar)];
        // Computed from the bar number rather than summed up, so timing errors cannot build up
        // over the loop.
        const double t0 = bar * kBar;
        for (int i = 0; i < 8; ++i) {
            Note n;
            n.start = t0 + i * kBeat / 2;
            n.frequency = MidiToHz(c.tones[static_cast<std::size_t>(pattern[static_cast<std::size_t>(i)])]);
            n.timbre = Timbre::Marimba;
            n.length = 0.9;
            n.attack = 0.004;
            n.decay = 0.45;
            n.release = 0.2;
            // Even eighths fall on the beat and are accented.
            n.gain = i % 2 == 0 ? 0.32 : 0.24;
            b.Add(n);
        }
        for (int k = 0; k < 3; ++k) {
            Note pad;
            pad.start = t0;
            pad.frequency = MidiToHz(c.tones[static_cast<std::size_t>(k)] - 12);
            pad.timbre = Timbre::Pad;
            // The pad holds for the full bar and then releases for 0.9 s, overlapping the next
            // bar's 0.7 s attack, so the chords blend without a gap. The last bar's release wraps
            // into the first bar.
            pad.length = kBar;
            pad.attack = 0.7;
            pad.release = 0.9;
            pad.gain = 0.07;
            b.Add(pad);
        }
        // Bass notes on the first and third beats, each two beats long, with the default sine
        // timbre. The 0.3 s release runs into the next note and covers its attack.
        for (int beat : {0, 2}) {
            Note bass;
            bass.start = t0 + beat * kBeat;
            bass.frequency = MidiToHz(c.bass);
            bass.length = 2 * kBeat;
            bass.attack = 0.02;
            bass.decay = 0.8;
            bass.release = 0.3;
            bass.gain = 0.3;
            b.Add(bass);
        }
    }
    // Overlapping voices add up without a limit while they are mixed, so the level is set once,
    // after the last note. Doing it per bar would change the balance between bars.
    b.Normalize(0.5);
    return b;
}

// Outside: the same harmony, an octave higher on bells in a dotted rhythm, an airy pad and a plucked bass.
Buffer OutsideTheme() {
    // Must have the same length as the inside loop, or the two would drift apart when played
    // together.
    Buffer b(kBars * kBar, true);
    // Steps of three quarters of a beat up to beat 3, then two half-beat steps that lead into the
    // next bar. Each onset pairs with the entry of `pattern` at the same index.
    constexpr std::array<double, 6> onsets = {0.0, 0.75, 1.5, 2.25, 3.0, 3.5};  // beats
    constexpr std::array<int, 6> pattern = {0, 2, 1, 3, 2, 1};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kProgression[static_cast<std::size_t>(bar)];
        const double t0 = bar * kBar;
        for (std::size_t i = 0; i < onsets.size(); ++i) {
            Note n;
            n.start = t0 + onsets[i] * kBeat;
            n.frequency = MidiToHz(c.tones[static_cast<std::size_t>(pattern[i])] + 12);
            n.timbre = Timbre::Bell;
            n.length = 1.4;
            n.attack = 0.003;
            n.decay = 0.7;
            n.release = 0.3;
            n.gain = i == 0 ? 0.26 : 0.19;
            b.Add(n);
        }
        // Takes the upper three tones at written pitch, where the inside pad takes the lower three
        // an octave down: 64, 67, 69 here against 48, 52, 55 there in the first bar.
        for (int k = 1; k < 4; ++k) {
            Note pad;
            pad.start = t0;
            pad.frequency = MidiToHz(c.tones[static_cast<std::size_t>(k)]);
            pad.timbre = Timbre::Pad;
            pad.length = kBar;
            pad.attack = 0.9;
            pad.release = 1.0;
            pad.gain = 0.05;
            // A swing of 0.3 percent either way, roughly 5 cents, 4.5 times a second.
            pad.vibratoDepth = 0.003;
            pad.vibratoRate = 4.5;
            b.Add(pad);
        }
        Note bass;
        bass.start = t0;
        bass.frequency = MidiToHz(c.bass + 12);
        bass.timbre = Timbre::Pluck;
        // One note per bar. With a decay of 0.6 s it has nearly died away by the bar's end, so the
        // length mainly keeps the release from cutting it short.
        bass.length = kBar;
        bass.attack = 0.005;
        bass.decay = 0.6;
        bass.release = 0.3;
        bass.gain = 0.22;
        b.Add(bass);
    }
    b.Normalize(0.6);  // brighter but sparser: about as loud as the inside theme
    return b;
}

// Shorthand for the fields that the effects vary most. Attack and release keep Note's defaults of
// 0.005 s and 0.05 s, so the note sounds for `length` + 0.05 s; callers change the returned note
// when they need a glide, vibrato or another envelope. `midi` may be fractional for pitches
// between the keys.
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

// A one-off sound: built by `fill`, faded at its very end and brought to a common loudness.
Buffer Effect(double seconds, const std::function<void(Buffer&)>& fill, double peak = 0.7) {
    // Not looping, so whatever sounds past `seconds` is dropped instead of wrapping to the start.
    Buffer b(seconds, false);
    fill(b);
    // Needed where a voice outlasts the buffer: sfx_button's note runs for 0.15 s in a 0.12 s
    // buffer and would otherwise stop with a click. Fading before normalizing means that the peak
    // is measured on the final shape.
    b.FadeOutTail(0.01);
    // Since the peak is fixed here, gains inside `fill` only balance voices against each other.
    // For a sound with a single voice, change `peak` to change its loudness.
    b.Normalize(peak);
    return b;
}

}  // namespace

const std::vector<SoundDef>& Catalogue() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Building it stores only the functions; no audio is made until `make` is called.
    static const std::vector<SoundDef> sounds = {
        {"bgm_inside", "level music, inside world (looping)", InsideTheme},
        {"bgm_outside", "level music, outside world (looping)", OutsideTheme},
        {"sfx_button", "UI button press (Sound1 of buttons)", [] {
             return Effect(0.12, [](Buffer& b) {
                 Note n = Tone(0, 84, Timbre::Sine, 0.1, 0.03, 0.6);
                 // Falls five semitones over the note's length, from about 1047 Hz to 784 Hz.
                 n.endFrequency = MidiToHz(79);
                 b.Add(n);
             }, 0.6);
         }},
        {"sfx_back", "UI back or close (Sound2 of buttons)", [] {
             return Effect(0.14, [](Buffer& b) {
                 Note n = Tone(0, 76, Timbre::Sine, 0.12, 0.04, 0.6);
                 n.endFrequency = MidiToHz(69);
                 b.Add(n);
             }, 0.6);
         }},
        {"sfx_node_select", "tap on a node that can be walked to", [] {
             return Effect(0.45, [](Buffer& b) {
                 b.Add(Tone(0.0, 76, Timbre::Marimba, 0.3, 0.12, 0.5));
                 // Starts while the first note still rings, so the two overlap as a rising minor
                 // third.
                 b.Add(Tone(0.07, 79, Timbre::Marimba, 0.35, 0.15, 0.5));
             });
         }},
        {"sfx_node_blocked", "tap on a node that cannot be reached", [] {
             return Effect(0.28, [](Buffer& b) {
                 Note n = Tone(0, 45, Timbre::Pluck, 0.22, 0.08, 0.6);
                 n.endFrequency = MidiToHz(40);
                 b.Add(n);
             }, 0.55);
         }},
        {"sfx_swipe", "the view starts to turn", [] {
             return Effect(0.35, [](Buffer& b) {
                 Noise n;
                 n.length = 0.25;
                 // Together with the 0.1 s release this fills the 0.35 s buffer.
                 n.attack = 0.08;
                 n.release = 0.1;
                 n.fromHz = 400;
                 n.toHz = 2500;
                 n.gain = 1.0;
                 n.seed = 3;
                 b.Add(n);
             }, 0.45);
         }},
        {"sfx_swap", "control passes to the Tako of the other world", [] {
             return Effect(0.6, [](Buffer& b) {
                 Noise whoosh;
                 whoosh.length = 0.35;
                 whoosh.attack = 0.1;
                 whoosh.release = 0.2;
                 whoosh.fromHz = 300;
                 whoosh.toHz = 3000;
                 whoosh.gain = 0.8;
                 whoosh.seed = 5;
                 b.Add(whoosh);
                 // Enters 0.05 s into the noise, whose own attack is still rising, and glides up a
                 // fifth over 0.4 s.
                 Note rise = Tone(0.05, 67, Timbre::Bell, 0.4, 0.25, 0.35);
                 rise.endFrequency = MidiToHz(74);
                 b.Add(rise);
             });
         }},
        {"sfx_friend_appear", "a friend can be tapped", [] {
             return Effect(0.6, [](Buffer& b) {
                 // Rising C, E, G, 0.06 s apart; sfx_friend_hide plays the same notes in reverse,
                 // so keep the two in step.
                 const std::array<int, 3> notes = {84, 88, 91};
                 for (std::size_t i = 0; i < notes.size(); ++i) {
                     b.Add(Tone(0.06 * static_cast<double>(i), notes[i], Timbre::Bell, 0.35, 0.15, 0.4));
                 }
             });
         }},
        {"sfx_friend_activate", "a friend does its work", [] {
             return Effect(0.9, [](Buffer& b) {
                 // The chord's four bells start on the same sample, and their sum may pass 1.0
                 // before Effect scales it.
                 for (int midi : {72, 76, 79, 84}) b.Add(Tone(0.0, midi, Timbre::Bell, 0.7, 0.3, 0.3));
                 b.Add(Tone(0.0, 48, Timbre::Marimba, 0.5, 0.3, 0.4));
             });
         }},
        {"sfx_friend_hide", "a friend goes away", [] {
             return Effect(0.55, [](Buffer& b) {
                 const std::array<int, 3> notes = {91, 88, 84};
                 for (std::size_t i = 0; i < notes.size(); ++i) {
                     b.Add(Tone(0.07 * static_cast<double>(i), notes[i], Timbre::Bell, 0.3, 0.12, 0.35));
                 }
             });
         }},
        {"sfx_obstacle_invalid", "an obstacle refuses the move", [] {
             return Effect(0.4, [](Buffer& b) {
                 b.Add(Tone(0.0, 58, Timbre::Pluck, 0.15, 0.06, 0.5));
                 b.Add(Tone(0.14, 55, Timbre::Pluck, 0.2, 0.08, 0.5));
             }, 0.6);
         }},
        {"sfx_popup", "a speech bubble pops", [] {
             return Effect(0.18, [](Buffer& b) {
                 Note n = Tone(0, 67, Timbre::Sine, 0.12, 0.05, 0.6);
                 n.endFrequency = MidiToHz(86);
                 b.Add(n);
             }, 0.6);
         }},
        {"sfx_cage", "a cage moves between the worlds", [] {
             return Effect(0.5, [](Buffer& b) {
                 b.Add(Tone(0.0, 62, Timbre::Bell, 0.35, 0.1, 0.5));
                 b.Add(Tone(0.0, 68.3, Timbre::Bell, 0.3, 0.08, 0.3));  // slightly out of tune: metal
                 Noise clank;
                 // Far shorter than the two bell notes, so the noise marks only the strike.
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
        {"sfx_teleport", "a teleport friend carries the Tako", [] {
             return Effect(0.9, [](Buffer& b) {
                 // A decay of 0 holds the level, so the glide is still at full strength when it
                 // reaches the top note. The attack and release set below replace the short
                 // defaults.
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
        {"sfx_page", "a cutscene page turns", [] {
             return Effect(0.3, [](Buffer& b) {
                 Noise n;
                 n.length = 0.15;
                 n.attack = 0.01;
                 n.release = 0.12;
                 n.fromHz = 5000;
                 // The cutoff falls instead of rising, so the noise gets darker as it fades.
                 n.toHz = 1500;
                 n.gain = 1.0;
                 n.seed = 13;
                 b.Add(n);
             }, 0.4);
         }},
        {"sfx_level_complete", "the level is finished", [] {
             return Effect(2.0, [](Buffer& b) {
                 const std::array<int, 5> notes = {72, 76, 79, 81, 84};
                 for (std::size_t i = 0; i < notes.size(); ++i) {
                     // The last of the five bells starts at 0.44 s, just before the pad chord
                     // enters at 0.45 s.
                     b.Add(Tone(0.11 * static_cast<double>(i), notes[i], Timbre::Bell, 0.9, 0.45, 0.3));
                 }
                 for (int midi : {60, 64, 67}) {
                     Note pad = Tone(0.45, midi, Timbre::Pad, 0.8, 0.0, 0.12);
                     pad.attack = 0.2;
                     // The pad ends at 0.45 + 0.8 + 0.7 = 1.95 s, just inside the 2 s buffer; a
                     // longer release would need a longer buffer too.
                     pad.release = 0.7;
                     b.Add(pad);
                 }
             });
         }},
    };
    return sounds;
}

}  // namespace tako::soundgen
