/*
 * Composes a tune from a seeded song and renders it with its accompaniment into a looping stereo
 * buffer. Compose works in scale steps: two motifs come from the song's seed, BarWriter fits notes
 * to each section's chords, and StepToMidi turns steps into MIDI notes. Renderer then adds the
 * tune and the accompaniment to one shared buffer, with a random source of its own for small
 * variations. RenderSong ties these together and applies the room, the filters and the final gain.
 * The order and number of random draws are part of the result, so moving a draw changes the song.
 */
#include "Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "Measure.h"

namespace tako::soundgen {

namespace {

// A small deterministic random source, so that a song always comes out the same.
class Random {
public:
    explicit Random(std::uint32_t seed) : _state(seed * 747796405u + 2891336453u) {}
    std::uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Uses the upper 24 bits, so the result is at least 0 and always below 1.
    double Unit() { return static_cast<double>(Next() >> 8) / static_cast<double>(1u << 24); }
    double Range(double low, double high) { return low + (high - low) * Unit(); }
    // The count must be positive; the result lies in 0 to count - 1. Pick relies on this, so its
    // list must not be empty.
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint32_t>(count)); }
    template <class T>
    const T& Pick(std::span<const T> items) { return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))]; }

private:
    std::uint32_t _state;
};

// Semitones above the tonic for the seven steps of the scale. The return after the switch gives
// major for a value outside the enumeration.
constexpr std::array<int, 7> ScaleOf(Mode mode) {
    switch (mode) {
        case Mode::Major: return {0, 2, 4, 5, 7, 9, 11};
        case Mode::Minor: return {0, 2, 3, 5, 7, 8, 10};
        case Mode::Dorian: return {0, 2, 3, 5, 7, 9, 10};
        case Mode::Mixolydian: return {0, 2, 4, 5, 7, 9, 10};
        case Mode::Lydian: return {0, 2, 4, 6, 7, 9, 11};
    }
    return {0, 2, 4, 5, 7, 9, 11};
}

// The note moved by octaves into [low, low + 12).
int IntoOctave(int midi, int low) { return low + ((midi - low) % 12 + 12) % 12; }

// Rounds toward minus infinity for a positive b, where plain division rounds toward zero: -1 by 7
// gives -1, not 0. Steps below the tonic need this to land in the octave below.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int Mod7(int step) { return ((step % 7) + 7) % 7; }

// The MIDI note of a scale step counted from the tonic (step 7 is the tonic an octave up).
int StepToMidi(const Song& song, int step) {
    // In major, step -1 is one octave down plus scale entry 6: tonic - 12 + 11, the semitone below
    // the tonic.
    return song.tonic + 12 * FloorDiv(step, 7) + ScaleOf(song.mode)[static_cast<std::size_t>(Mod7(step))];
}

// Chords are triads stacked in scale steps on degree, and the octave does not matter. For degree 4
// the steps 4, 6 and 8 match, and so does 1.
bool IsChordTone(int step, int degree) {
    const int d = Mod7(step - degree);
    return d == 0 || d == 2 || d == 4;
}

// The chord tone nearest to `step`; on a tie the one in the direction `lean` (+1 up, -1 down).
int NearestChordTone(int step, int degree, int lean) {
    // Neighbouring chord tones are two or three steps apart, so one is found at distance 0 or 1.
    // On degree 0, step 1 lies between 0 and 2: a lean of +1 gives 2, a lean of -1 gives 0.
    for (int distance = 0; distance < 4; ++distance) {
        const int first = step + (lean >= 0 ? distance : -distance);
        const int second = step - (lean >= 0 ? distance : -distance);
        if (IsChordTone(first, degree)) return first;
        if (IsChordTone(second, degree)) return second;
    }
    return step;
}

// Rhythms of one bar in eighths; a negative length is a rest.
using Rhythm = std::vector<int>;

// The lengths of each entry, rests counted by their size, must fill the bar: 8 eighths in four, 6
// in three. Pick chooses by index, so adding or reordering entries changes existing songs.
const std::vector<Rhythm>& MotifRhythms(int beatsPerBar) {
    static const std::vector<Rhythm> four = {{2, 1, 1, 2, 2}, {3, 1, 2, 2}, {2, 2, 1, 1, 2}, {1, 1, 2, 2, 2},
                                             {2, 2, 2, 2},    {3, 1, 3, 1}, {2, 1, 1, 4},    {-2, 2, 2, 2},
                                             {-1, 1, 2, 4},   {4, 2, 2}};
    static const std::vector<Rhythm> three = {{2, 1, 1, 2}, {3, 1, 2}, {2, 2, 2}, {1, 1, 2, 2},
                                              {4, 2},       {2, 4},    {-2, 2, 2}};
    return beatsPerBar == 3 ? three : four;
}

const std::vector<Rhythm>& FlowingRhythms(int beatsPerBar) {
    static const std::vector<Rhythm> four = {{1, 1, 1, 1, 2, 2}, {2, 1, 1, 1, 1, 2}, {1, 1, 2, 1, 1, 2}, {2, 2, 1, 1, 1, 1}};
    static const std::vector<Rhythm> three = {{1, 1, 1, 1, 2}, {2, 1, 1, 1, 1}, {1, 1, 2, 1, 1}};
    return beatsPerBar == 3 ? three : four;
}

// These bars have no rests and end on a note of at least three eighths, so a phrase comes to a
// halt on its target.
const std::vector<Rhythm>& CadenceRhythms(int beatsPerBar) {
    static const std::vector<Rhythm> four = {{2, 2, 4}, {4, 4}, {3, 1, 4}, {2, 6}, {1, 1, 6}};
    static const std::vector<Rhythm> three = {{2, 4}, {6}, {1, 1, 4}, {3, 3}};
    return beatsPerBar == 3 ? three : four;
}

// A tune's motif: two bars of rhythm and the steps between its notes.
struct Motif {
    std::array<Rhythm, 2> bars;
    std::vector<int> moves;  // one per note after the first
    int anchor = 2;          // the scale step it starts near
};

// A melodic step: mostly by step, sometimes a third, rarely a fourth; a leap is followed by a step back.
int NextMove(Random& random, int previousMove, int lean) {
    // Half of the table's twelve entries are single steps and three are leaps of three or more,
    // which this line answers with a step back.
    if (std::abs(previousMove) >= 3) return previousMove > 0 ? -1 : 1;
    static constexpr std::array<int, 12> moves = {-1, 1, -1, 1, 2, -2, 0, 1, -1, 3, -3, 4};
    int move = moves[static_cast<std::size_t>(random.Below(static_cast<int>(moves.size())))];
    // A move against the wanted direction is turned round in 40 % of cases. With lean 0 nothing is
    // drawn here.
    if (lean != 0 && move != 0 && (move > 0) != (lean > 0) && random.Unit() < 0.4) move = -move;
    return move;
}

// Rests are negative and are not counted, as they take no move.
int NoteCount(const Rhythm& rhythm) {
    return static_cast<int>(std::count_if(rhythm.begin(), rhythm.end(), [](int d) { return d > 0; }));
}

Motif MakeMotif(Random& random, int beatsPerBar) {
    Motif motif;
    const std::vector<Rhythm>& rhythms = MotifRhythms(beatsPerBar);
    motif.bars[0] = random.Pick<Rhythm>(rhythms);
    motif.bars[1] = random.Pick<Rhythm>(rhythms);
    const int notes = NoteCount(motif.bars[0]) + NoteCount(motif.bars[1]);
    int previous = 0;
    for (int i = 1; i < notes; ++i) {
        // Up in the first bar, down in the second: an arch.
        previous = NextMove(random, previous, i < notes / 2 ? 1 : -1);
        motif.moves.push_back(previous);
    }
    // The anchor is the third or the fifth of the tonic chord.
    motif.anchor = random.Unit() < 0.5 ? 2 : 4;
    return motif;
}

// The tune's range in scale steps from the tonic.
constexpr int kLowestStep = -3;
constexpr int kHighestStep = 11;

// Reflects an overshoot back inside: 13 becomes 9 and -5 becomes -1. This holds for overshoots up
// to the width of the range, 14 steps.
int KeepInRange(int step) {
    if (step < kLowestStep) return kLowestStep + (kLowestStep - step);
    if (step > kHighestStep) return kHighestStep - (step - kHighestStep);
    return step;
}

// The chord tone nearest to `step` that lies within the tune's range.
int ChordToneInRange(int step, int degree, int lean) {
    const int tone = NearestChordTone(step, degree, lean);
    // The new search starts one step inside the limit. As a chord tone is at most one step away,
    // its result cannot pass the limit again.
    if (tone > kHighestStep) return NearestChordTone(kHighestStep - 1, degree, -1);
    if (tone < kLowestStep) return NearestChordTone(kLowestStep + 1, degree, 1);
    return tone;
}

// Lays notes of one bar onto its chord. Notes on a strong eighth and long notes sit on chord tones; the others
// follow the moves. `moves` is consumed from `next`; when it runs out, new moves are drawn.
struct BarWriter {
    // The song, random source and tune are references and must outlive the writer. The step
    // carries over from bar to bar, so a new bar continues from where the last one ended.
    const Song& song;
    Random& random;
    std::vector<ScoreNote>& tune;
    int step;  // the last note's scale step
    int lastMove = 0;

    void Write(const Rhythm& rhythm, double barBeat, int degree, std::span<const int> moves, std::size_t& next,
               bool startFresh) {
        int eighth = 0;
        bool first = true;
        for (int length : rhythm) {
            if (length < 0) {
                // Subtracting the negative length moves the position forward, so a rest of -2
                // skips one beat.
                eighth -= length;
                continue;
            }
            int move = 0;
            // A fresh start sounds the current step itself and takes no move. The motif's first
            // move therefore belongs to its second note, as MakeMotif laid it out.
            if (!(first && startFresh)) {
                move = next < moves.size() ? moves[next] : NextMove(random, lastMove, 0);
                ++next;
            }
            first = false;
            int candidate = KeepInRange(step + move);
            // Strong positions are the first beat and, in four, the third beat at eighth 4; they
            // also get the full accent.
            const bool strong = eighth == 0 || (song.beatsPerBar == 4 && eighth == 4);
            // On the strong beats, and wherever a note lasts a beat or more on a beat, the tune sits on the
            // chord; passing notes fall between.
            const bool onBeat = eighth % 2 == 0 && length >= 2;
            if (strong || onBeat || length >= 3) candidate = ChordToneInRange(candidate, degree, move >= 0 ? 1 : -1);
            // Stores the distance really covered after range and chord corrections, so that
            // NextMove judges a leap by what is heard.
            lastMove = candidate - step;
            step = candidate;
            Add(barBeat + eighth / 2.0, length / 2.0, strong ? 1.0 : 0.8);
            eighth += length;
        }
    }

    // The bar that ends a phrase: the last note lands on `target`, the notes before it approach by step.
    void Cadence(const Rhythm& rhythm, double barBeat, int degree, int target) {
        const int notes = NoteCount(rhythm);
        // The approach comes from the side on which the tune already is. With three notes, target
        // 0 and a last step of 3, the bar goes 2, 1, 0.
        const int side = step > target ? 1 : -1;
        int eighth = 0;
        int index = 0;
        for (int length : rhythm) {
            if (length < 0) {
                eighth -= length;
                continue;
            }
            int candidate = KeepInRange(target + side * (notes - 1 - index));
            // The opening note is moved onto the chord, unless it is also the bar's only note,
            // which must stay on the target.
            if (eighth == 0 && index < notes - 1) candidate = ChordToneInRange(candidate, degree, side);
            step = candidate;
            Add(barBeat + eighth / 2.0, length / 2.0, index == notes - 1 ? 0.9 : 0.85);
            eighth += length;
            ++index;
        }
        // Clears the move so that the next free note is not treated as the answer to a leap.
        lastMove = 0;
    }

    void Add(double beat, double beats, double accent) {
        tune.push_back(ScoreNote{beat, beats, StepToMidi(song, step), accent * random.Range(0.9, 1.0)});
    }
};

// The chord tone of `degree` that ends a phrase: the tonic when the phrase comes home on the key's chord,
// else the third or fifth nearest to where the tune is.
int PhraseTarget(int step, int degree, bool home) {
    // Takes the closer tonic: from step 4 upward the one an octave up, otherwise the one at 0.
    if (home && Mod7(degree) == 0) return step >= 4 ? 7 : 0;
    const int tone = ChordToneInRange(step, degree, -1);
    // Anything but the root is accepted at once. From the root at step 0 on degree 0, the next
    // search starts at 1 and leans up, which gives the third at 2.
    if (Mod7(tone - degree) != 0) return tone;
    const int above = ChordToneInRange(tone + 1, degree, 1);
    return above != tone ? above : ChordToneInRange(tone - 1, degree, -1);
}

std::vector<ScoreNote> Compose(const Song& song) {
    Random random(song.seed);
    const std::array<Motif, 2> motifs = {MakeMotif(random, song.beatsPerBar), MakeMotif(random, song.beatsPerBar)};
    std::vector<ScoreNote> tune;
    double bar = 0;
    for (std::size_t s = 0; s < song.form.size(); ++s) {
        const Section& section = song.form[s];
        const std::size_t bars = section.chords.size();
        // A tune index other than 0 or 1 leaves the section without a melody; its bars still
        // count, so later sections keep their place in time.
        if (section.tune < 0 || section.tune > 1) {
            bar += static_cast<double>(bars);
            continue;
        }
        const Motif& motif = motifs[static_cast<std::size_t>(section.tune)];
        // Each pass of a section varies its free bars and cadences, the motif stays.
        Random variation(song.seed * 31u + static_cast<std::uint32_t>(s) * 7919u);
        BarWriter writer{song, variation, tune, motif.anchor};
        for (std::size_t b = 0; b < bars; ++b) {
            const int degree = section.chords[b];
            const double beat = (bar + static_cast<double>(b)) * song.beatsPerBar;
            const std::size_t inPhrase = b % 4;
            const bool lastOfSection = b + 1 == bars;
            // In a four-bar phrase the motif fills the first two bars, a flowing bar follows and
            // the cadence closes. The section's last bar is a cadence even when the phrase is
            // shorter.
            if (inPhrase == 3 || lastOfSection) {
                const bool home = lastOfSection && section.cadence;
                writer.Cadence(variation.Pick<Rhythm>(CadenceRhythms(song.beatsPerBar)), beat, degree,
                               PhraseTarget(writer.step, degree, home));
                continue;
            }
            std::size_t next = 0;
            if (inPhrase == 0) {
                // The motif again, from the chord tone nearest its anchor: a sequence on the new harmony.
                writer.step = ChordToneInRange(motif.anchor, degree, 1);
                writer.Write(motif.bars[0], beat, degree, motif.moves, next, true);
                // Carries on with the moves after those the first bar used: if that bar has five
                // notes it takes four moves, and the second bar begins with the fifth.
                std::size_t rest = next;
                const int second = b + 1 < bars ? section.chords[b + 1] : degree;
                // The motif's second bar is written only if another bar follows it, because the
                // section's last bar is kept for the cadence. A section of two bars gets one motif
                // bar and a cadence.
                if (b + 2 < bars && (b + 1) % 4 != 3) {
                    writer.Write(motif.bars[1], beat + song.beatsPerBar, second, motif.moves, rest, false);
                    // The second bar is already written, so the loop must pass over it.
                    ++b;
                }
                continue;
            }
            // A free bar: a flowing line that leads on toward the cadence.
            std::size_t none = 0;
            // An empty move list makes Write draw each move afresh, starting from the last note of
            // the bar before.
            writer.Write(variation.Pick<Rhythm>(FlowingRhythms(song.beatsPerBar)), beat, degree, {}, none, false);
        }
        bar += static_cast<double>(bars);
    }
    return tune;
}

// Voice leading for held chords: of the chord's close voicings within [low, high], the one that moves least
// from the previous voicing (or sits nearest the middle of the range).
std::vector<int> Voice(const Song& song, int degree, const std::vector<int>& previous, int low, int high) {
    // Stays empty when no voicing fits the range. The next call then finds a different size and
    // measures from the middle of the range instead.
    std::vector<int> best;
    int bestCost = 1 << 30;
    for (int step = degree - 14; step <= degree + 14; ++step) {
        if (!IsChordTone(step, degree)) continue;
        std::vector<int> notes;
        // Collects three successive chord tones upward from this step, which gives the root
        // position or one of the inversions.
        for (int s = step; notes.size() < 3; ++s) {
            if (IsChordTone(s, degree)) notes.push_back(StepToMidi(song, s));
        }
        if (notes.front() < low || notes.back() > high) continue;
        int cost = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // With tonic 60 in major, moving from 60, 64, 67 to the chord on degree 3 costs 0 + 1
            // + 2 = 3 for 60, 65, 69, against 9 for 57, 60, 65.
            cost += previous.size() == notes.size() ? std::abs(notes[i] - previous[i]) : std::abs(notes[i] - (low + high) / 2);
        }
        // Candidates rise in pitch, so on equal cost the lower voicing is kept.
        if (cost < bestCost) {
            bestCost = cost;
            best = notes;
        }
    }
    return best;
}

// Registers of the accompaniment (MIDI, before a part's own octave): the held chords' span, the lowest root of
// the broken chords and of the bass.
constexpr int kPadLowest = 53;
constexpr int kPadHighest = 70;
// IntoOctave places the root at 48 to 59 here, and at 38 to 49 for the bass.
constexpr int kArpeggioLowest = 48;
constexpr int kBassLowest = 38;

struct Renderer {
    const Song& song;
    const Palette& palette;
    Buffer& out;
    Random random;
    double secondsPerBeat;

    double Seconds(double beat) const { return beat * secondsPerBeat; }

    Note Voiced(const Part& part, double beat, double beats, int midi, double velocity) const {
        Note n;
        n.start = Seconds(beat);
        n.frequency = MidiToHz(midi + 12 * part.octave);
        // Ends 30 ms early to separate repeated notes, but lasts at least 50 ms: an eighth at 120
        // beats per minute becomes 0.22 s. Pad, Arpeggio and Sparkle replace this length.
        n.length = std::max(Seconds(beats) - 0.03, 0.05);
        n.timbre = part.timbre;
        n.gain = part.gain * velocity;
        n.rolloffHz = palette.rolloffHz;
        return n;
    }

    void Lead(const std::vector<ScoreNote>& tune) {
        // Returns before any draw, so a silent part takes nothing from the shared random sequence.
        if (palette.lead.gain <= 0.0) return;
        for (const ScoreNote& s : tune) {
            Note n = Voiced(palette.lead, s.beat, s.beats, s.midi, s.velocity);
            n.start += random.Range(-0.006, 0.006);
            n.attack = palette.lead.timbre == Timbre::Flute || palette.lead.timbre == Timbre::Glass ? 0.06 : 0.004;
            n.decay = DecayOf(palette.lead.timbre, Seconds(s.beats));
            n.release = 0.25;
            n.vibratoDepth = palette.leadVibrato;
            n.vibratoRate = 4.8;
            n.vibratoDelay = 0.35;
            out.Add(n);
        }
    }

    // Callers scale this value to suit the part, and the zero of the first four timbres stays zero
    // under that.
    static double DecayOf(Timbre timbre, double length) {
        switch (timbre) {
            case Timbre::Flute:
            case Timbre::Glass:
            case Timbre::Pad:
            case Timbre::Sine: return 0.0;
            case Timbre::Bell: return 1.6;
            case Timbre::Celesta: return 1.0;
            case Timbre::EPiano: return std::max(1.2, length);
            default: return 0.7;
        }
    }

    void Harmony() {
        // Kept outside both loops so that the voice leading also runs across section boundaries.
        std::vector<int> padVoicing;
        double bar = 0;
        for (std::size_t s = 0; s < song.form.size(); ++s) {
            const Section& section = song.form[s];
            for (std::size_t b = 0; b < section.chords.size(); ++b, ++bar) {
                const int degree = section.chords[b];
                // The last bar looks ahead to the song's first chord, so the bass leads correctly
                // over the loop's seam. The calls to front need every section to have at least one
                // chord.
                const int nextDegree = b + 1 < section.chords.size() ? section.chords[b + 1]
                                       : s + 1 < song.form.size() ? song.form[s + 1].chords.front()
                                                                  : song.form.front().chords.front();
                const double beat = bar * song.beatsPerBar;
                padVoicing = Voice(song, degree, padVoicing, kPadLowest, kPadHighest);
                Pad(padVoicing, beat, section.energy);
                Arpeggio(degree, beat, section.energy, static_cast<int>(s));
                Bass(degree, nextDegree, beat, section.energy);
                if (section.energy >= 2) {
                    Sparkle(degree, beat);
                    Shaker(beat);
                }
                if (b == 0) Wind(beat, static_cast<double>(section.chords.size()));
                // About 45 % of the bars get a bubble, at a random point within the bar.
                if (palette.bubbles > 0.0 && random.Unit() < 0.45) Bubble(beat + random.Range(0.0, song.beatsPerBar));
            }
        }
    }

    void Pad(const std::vector<int>& voicing, double beat, int energy) {
        if (palette.pad.gain <= 0.0) return;
        const double level = energy == 0 ? 1.15 : 1.0;
        for (std::size_t v = 0; v < voicing.size(); ++v) {
            Note n = Voiced(palette.pad, beat, song.beatsPerBar, voicing[v], level);
            // Holds the chord for the full bar, without the gap that Voiced leaves, so that its
            // release overlaps the next chord.
            n.length = Seconds(song.beatsPerBar);
            // The beat limits keep the swell in proportion at fast tempos: at 150 beats per minute
            // the attack is 0.6 s instead of 0.8 s.
            n.attack = std::min(0.8, Seconds(1.5));
            n.release = std::min(1.2, Seconds(2.0));
            n.decay = DecayOf(palette.pad.timbre, n.length) * 2.0;
            n.pan = v % 2 == 0 ? -0.35 : 0.35;
            n.vibratoDepth = 0.0015;
            // Each voice wavers at its own rate, 0.3, 0.4 and 0.5 for a triad, so they do not
            // swell in step.
            n.vibratoRate = 0.3 + 0.1 * static_cast<double>(v);
            out.Add(n);
        }
    }

    void Arpeggio(int degree, double beat, int energy, int section) {
        if (palette.arpeggio.gain <= 0.0) return;
        // An open voicing: root, fifth, octave and the tenth above.
        const int root = IntoOctave(StepToMidi(song, degree), kArpeggioLowest);
        // The interval is taken from the scale and not fixed at seven semitones: on degree 6 in
        // major it is six.
        const int fifth = root + (StepToMidi(song, degree + 4) - StepToMidi(song, degree));
        const int tenth = root + 12 + (StepToMidi(song, degree + 2) - StepToMidi(song, degree));
        const std::array<int, 4> tones = {root, fifth, root + 12, tenth};
        static constexpr std::array<int, 8> fourA = {0, 1, 2, 3, 2, 1, 2, 3};
        static constexpr std::array<int, 8> fourB = {0, 2, 1, 3, 2, 3, 1, 2};
        static constexpr std::array<int, 6> threeA = {0, 1, 2, 3, 2, 1};
        static constexpr std::array<int, 6> threeB = {0, 2, 3, 1, 3, 2};
        std::span<const int> pattern;
        // A pattern holds one entry per eighth, six in three and eight in four; even and odd
        // sections use different ones.
        if (song.beatsPerBar == 3) {
            pattern = section % 2 == 0 ? std::span<const int>(threeA) : std::span<const int>(threeB);
        } else {
            pattern = section % 2 == 0 ? std::span<const int>(fourA) : std::span<const int>(fourB);
        }
        // At energy 0 every second eighth is skipped, which leaves one note on each beat.
        const int stride = energy == 0 ? 2 : 1;
        for (std::size_t i = 0; i < pattern.size(); i += static_cast<std::size_t>(stride)) {
            const double at = beat + static_cast<double>(i) / 2.0;
            const double accent = i == 0 ? 1.0 : (i % 2 == 0 ? 0.8 : 0.62);
            Note n = Voiced(palette.arpeggio, at, 0.5 * stride, tones[static_cast<std::size_t>(pattern[i])], accent);
            n.start += random.Range(-0.004, 0.004);
            // Each note rings for one and a half beats, well past the start of the next, so the
            // broken chord blends.
            n.length = Seconds(1.5);
            n.attack = 0.004;
            n.decay = DecayOf(palette.arpeggio.timbre, n.length) * 0.7;
            n.release = 0.3;
            n.pan = (pattern[i] % 2 == 0 ? -0.3 : 0.3);
            n.gain *= random.Range(0.9, 1.0);
            out.Add(n);
        }
    }

    void Bass(int degree, int nextDegree, double beat, int energy) {
        if (palette.bass.gain <= 0.0) return;
        const int root = IntoOctave(StepToMidi(song, degree), kBassLowest);
        const auto hold = [&](double at, double beats, int midi, double velocity) {
            Note n = Voiced(palette.bass, at, beats, midi, velocity);
            n.attack = 0.012;
            // Only a plucked bass decays while it is held.
            n.decay = palette.bass.timbre == Timbre::Pluck ? 0.9 : 0.0;
            n.release = 0.2;
            out.Add(n);
        };
        const int bar = song.beatsPerBar;
        if (energy == 0) {
            hold(beat, bar, root, 0.9);
            return;
        }
        const int fifth = root + (StepToMidi(song, degree + 4) - StepToMidi(song, degree));
        if (bar == 4) {
            hold(beat, 2.0, root, 1.0);
            // The fifth goes below the root if the register allows: root 45 has its fifth at 52
            // and plays 40, while root 40 would get 35 and so plays 47. At energy 2 the note stops
            // half a beat early to make room for the passing note.
            hold(beat + 2.0, energy >= 2 ? 1.5 : 2.0, fifth - 12 >= kBassLowest ? fifth - 12 : fifth, 0.8);
        } else {
            hold(beat, 2.0, root, 1.0);
            hold(beat + 2.0, energy >= 2 ? 0.5 : 1.0, fifth, 0.7);
        }
        if (energy >= 2) {
            // A passing note into the next bar's root.
            const int target = IntoOctave(StepToMidi(song, nextDegree), kBassLowest);
            const int below = StepToMidi(song, nextDegree) - StepToMidi(song, nextDegree - 1);
            const int above = StepToMidi(song, nextDegree + 1) - StepToMidi(song, nextDegree);
            // Approaches the next root by a scale step from the side of the current one. With
            // tonic 60 in major, going from degree 0 to 4 moves the root from 48 to 43, and the
            // passing note is 45.
            const int approach = target > root ? target - below : target + above;
            hold(beat + bar - 0.5, 0.5, approach, 0.7);
        }
    }

    void Sparkle(int degree, double beat) {
        if (palette.sparkle.gain <= 0.0) return;
        for (int k = 0; k < 2; ++k) {
            if (random.Unit() < 0.35) continue;
            // Falls on an eighth after the downbeat: in four from beat 0.5 to 3.5, in three to
            // 2.5.
            const double at = beat + 0.5 + static_cast<double>(random.Below(song.beatsPerBar * 2 - 1)) / 2.0;
            // Picks the root, third or fifth of the chord, one octave up.
            const int step = degree + 2 * random.Below(3) + 7;
            Note n = Voiced(palette.sparkle, at, 1.0, StepToMidi(song, step), random.Range(0.6, 1.0));
            n.length = Seconds(2.0);
            n.attack = 0.003;
            n.decay = 0.8;
            n.release = 0.4;
            n.pan = random.Range(-0.7, 0.7);
            out.Add(n);
        }
    }

    void Shaker(double beat) {
        if (palette.shaker <= 0.0) return;
        for (int i = 0; i < song.beatsPerBar * 2; ++i) {
            Noise n;
            n.start = Seconds(beat + i / 2.0) + random.Range(-0.005, 0.005);
            n.length = 0.025;
            n.attack = 0.004;
            n.release = 0.05;
            n.fromHz = 4500;
            n.toHz = 3500;
            n.highPassHz = 2200;
            // Odd eighths, which lie between the beats, are the louder ones.
            n.gain = palette.shaker * (i % 2 == 1 ? 1.0 : 0.55) * random.Range(0.8, 1.0);
            n.pan = 0.25;
            n.seed = random.Next();
            out.Add(n);
        }
    }

    void Wind(double beat, double bars) {
        if (palette.wind <= 0.0) return;
        Noise n;
        n.start = Seconds(beat);
        // The swell is sized by its section: over eight bars of four it lasts 16 beats, with an
        // attack and a release of 9.6 beats each.
        n.length = Seconds(bars * song.beatsPerBar * 0.5);
        n.attack = n.length * 0.6;
        n.release = Seconds(bars * song.beatsPerBar * 0.3);
        n.fromHz = 500;
        n.toHz = 1400;
        n.highPassHz = 300;
        n.gain = palette.wind;
        n.pan = random.Range(-0.5, 0.5);
        n.seed = random.Next();
        out.Add(n);
    }

    void Bubble(double beat) {
        Note n;
        n.start = Seconds(beat);
        n.frequency = random.Range(350.0, 800.0);
        // The pitch glides upward: from 500 Hz it ends between 800 and 1100 Hz.
        n.endFrequency = n.frequency * random.Range(1.6, 2.2);
        n.length = random.Range(0.05, 0.1);
        n.attack = 0.004;
        n.decay = 0.05;
        n.release = 0.04;
        n.gain = palette.bubbles * random.Range(0.6, 1.0);
        n.pan = random.Range(-0.8, 0.8);
        out.Add(n);
    }
};

}  // namespace

double LoopSeconds(const Song& song) {
    int bars = 0;
    for (const Section& section : song.form) bars += static_cast<int>(section.chords.size());
    // Eight bars of four beats at 120 beats per minute give 16 seconds.
    return bars * song.beatsPerBar * 60.0 / song.bpm;
}

std::vector<ScoreNote> ComposeTune(const Song& song) { return Compose(song); }

// The tones are stacked from the degree without folding into a register: tonic 60 in major gives
// 60, 64 and 67 for degree 0.
std::vector<int> ChordTones(const Song& song, int degree) {
    return {StepToMidi(song, degree), StepToMidi(song, degree + 2), StepToMidi(song, degree + 4)};
}

Buffer RenderSong(const Song& song, const Palette& palette, double lufs) {
    // Must come before LoopSeconds, which divides by the tempo, and before the rhythm tables,
    // which know only bars of three and four beats.
    if (song.form.empty() || (song.beatsPerBar != 3 && song.beatsPerBar != 4) || song.bpm <= 0.0) {
        throw std::invalid_argument("song \"" + song.name + "\" has no form, or an unsupported metre or tempo");
    }
    Buffer out(LoopSeconds(song), true, 2, kMusicSampleRate);
    // A different seed separates the performance from the composition: Compose sees only the song,
    // so changing the palette leaves the notes of the tune as they are.
    Renderer renderer{song, palette, out, Random(song.seed ^ 0x9e3779b9u), 60.0 / song.bpm};
    // Lead and Harmony draw from the same random source, so swapping them would change the timing
    // and pan of both.
    renderer.Lead(Compose(song));
    renderer.Harmony();
    Reverb(out, palette.room);
    if (palette.lowPassHz > 0.0) LowPass(out, palette.lowPassHz, 0.6);
    HighPass(out, 35.0);
    // Comes last because the room and the filters change the loudness. If nothing sounded, for
    // instance with every part's gain at 0, GainToLoudness throws.
    out.Scale(GainToLoudness(out, lufs));
    return out;
}

}  // namespace tako::soundgen
