#include "Songs.h"

namespace tako::soundgen {

namespace {

// Inside: warm and muffled, as if heard under water: soft lead, round bass, a low-passed mix in a dark room,
// and now and then a bubble.
Palette Inside(Timbre lead, Timbre arpeggio) {
    Palette p;
    p.lead = {lead, 0, 0.30};
    p.arpeggio = {arpeggio, 0, 0.15};
    p.pad = {Timbre::Pad, -1, 0.07};
    p.bass = {Timbre::Bass, 0, 0.32};
    p.leadVibrato = 0.004;
    p.rolloffHz = 3500.0;
    p.lowPassHz = 1600.0;
    p.room = {0.88, 0.75, 0.34, 1.0};
    p.bubbles = 0.05;
    return p;
}

// Outside: airy and bright: the tune an octave up on a bright instrument, a high harp-like arpeggio, a light
// plucked bass, sparkles and air in a lighter room.
Palette Outside(Timbre lead, Timbre arpeggio) {
    Palette p;
    p.lead = {lead, 1, 0.22};
    p.arpeggio = {arpeggio, 1, 0.11};
    p.pad = {Timbre::Pad, 0, 0.045};
    p.bass = {Timbre::Pluck, 1, 0.2};
    p.sparkle = {Timbre::Celesta, 1, 0.07};
    p.leadVibrato = 0.002;
    p.rolloffHz = 6500.0;
    p.room = {0.78, 0.35, 0.3, 1.0};
    p.wind = 0.05;
    p.shaker = 0.03;
    return p;
}

// A song alone (menu, credits): between the two, clear but warm.
Palette Alone(Timbre lead, Timbre arpeggio) {
    Palette p;
    p.lead = {lead, 1, 0.24};
    p.arpeggio = {arpeggio, 0, 0.13};
    p.pad = {Timbre::Pad, 0, 0.06};
    p.bass = {Timbre::Bass, 0, 0.3};
    p.sparkle = {Timbre::Celesta, 1, 0.05};
    p.leadVibrato = 0.003;
    p.rolloffHz = 5000.0;
    p.room = {0.82, 0.5, 0.32, 1.0};
    p.wind = 0.03;
    return p;
}

SongDef Chapter(int number, const std::string& mood, Song song, Palette inside, Palette outside) {
    const std::string stem = "music/ch" + std::to_string(number);
    return {std::move(song),
            {{stem + "_inside", "chapter " + std::to_string(number) + " level music, inside world: " + mood, inside},
             {stem + "_outside", "chapter " + std::to_string(number) + " level music, outside world: " + mood, outside}}};
}

// Sections of eight bars (or four): the chords by scale degree (0 the key's chord), the tune (0, 1 or -1 for
// none), the accompaniment's energy and whether the tune comes home at the end.
Section S(std::vector<int> chords, int tune, int energy, bool cadence = true) {
    return Section{std::move(chords), tune, energy, cadence};
}

}  // namespace

const std::vector<SongDef>& Songs() {
    static const std::vector<SongDef> songs = {
        Chapter(1, "a bright morning at the shore, F major",
                Song{"shore", 53, Mode::Major, 88, 4, 11,
                     {S({0, 4, 5, 3, 0, 3, 4, 0}, 0, 1), S({0, 4, 5, 3, 1, 3, 4, 0}, 0, 1),
                      S({5, 3, 0, 4, 5, 3, 1, 4}, 1, 2, false), S({3, 0, 1, 4}, -1, 0)}},
                Inside(Timbre::Flute, Timbre::EPiano), Outside(Timbre::Celesta, Timbre::Pluck)),
        Chapter(2, "playful rock pools, D dorian",
                Song{"pools", 62, Mode::Dorian, 96, 4, 23,
                     {S({0, 3, 0, 3, 0, 6, 3, 0}, 0, 1), S({2, 6, 3, 0, 2, 6, 3, 4}, 1, 2, false),
                      S({0, 3, 0, 3, 0, 6, 4, 0}, 0, 1), S({2, 6, 3, 0, 3, 4, 6, 6}, -1, 0)}},
                Inside(Timbre::EPiano, Timbre::Marimba), Outside(Timbre::Kalimba, Timbre::Pluck)),
        Chapter(3, "a slow waltz in the kelp forest, A minor",
                Song{"kelp", 57, Mode::Minor, 72, 3, 37,
                     {S({0, 5, 3, 6, 0, 5, 6, 0}, 0, 0), S({0, 5, 3, 6, 2, 3, 4, 0}, 0, 1),
                      S({5, 2, 6, 3, 5, 2, 3, 4}, 1, 1, false), S({5, 6, 0, 0, 5, 3, 6, 6}, -1, 0)}},
                Inside(Timbre::Flute, Timbre::Pluck), Outside(Timbre::Glass, Timbre::Bell)),
        Chapter(4, "a busy, cheerful coral town, G mixolydian",
                Song{"coral", 55, Mode::Mixolydian, 100, 4, 41,
                     {S({0, 6, 3, 0, 5, 6, 3, 0}, 0, 1), S({0, 6, 3, 0, 5, 6, 4, 0}, 0, 2),
                      S({3, 6, 0, 5, 3, 6, 1, 6}, 1, 2, false), S({3, 0, 3, 6}, -1, 0),
                      S({0, 6, 3, 0, 5, 3, 6, 0}, 0, 1)}},
                Inside(Timbre::Marimba, Timbre::EPiano), Outside(Timbre::Bell, Timbre::Kalimba)),
        Chapter(5, "drifting in the deep blue, E flat lydian",
                Song{"deep", 51, Mode::Lydian, 64, 4, 53,
                     {S({0, 1, 0, 1, 5, 1, 4, 0}, 0, 0), S({5, 2, 1, 0, 5, 6, 1, 1}, 1, 1, false),
                      S({0, 1, 0, 1, 5, 2, 4, 0}, 0, 1)}},
                Inside(Timbre::Glass, Timbre::EPiano), Outside(Timbre::Glass, Timbre::Celesta)),
        Chapter(6, "the way home, warm and hopeful, B flat major",
                Song{"home", 58, Mode::Major, 84, 4, 67,
                     {S({0, 2, 5, 3, 0, 1, 4, 0}, 0, 1), S({3, 4, 5, 0, 3, 4, 1, 4}, 1, 1, false),
                      S({0, 2, 5, 3, 0, 1, 4, 0}, 0, 2), S({3, 4, 2, 5, 1, 4, 0, 4}, 1, 2, false)}},
                Inside(Timbre::Flute, Timbre::EPiano), Outside(Timbre::Bell, Timbre::Pluck)),
        {Song{"menu", 60, Mode::Major, 80, 4, 79,
              {S({0, 5, 3, 4, 0, 5, 4, 0}, 0, 1), S({3, 0, 3, 4, 5, 3, 1, 4}, 1, 1, false),
               S({0, 5, 3, 4, 0, 3, 4, 0}, 0, 0)}},
         {{"music/menu", "main menu music, C major", Alone(Timbre::Celesta, Timbre::EPiano)}}},
        {Song{"credits", 62, Mode::Major, 92, 4, 97,
              {S({0, 4, 5, 2, 3, 0, 3, 4}, 0, 1, false), S({0, 4, 5, 2, 3, 0, 4, 0}, 1, 2)}},
         {{"music/credits", "credits music, D major", Alone(Timbre::Kalimba, Timbre::Pluck)}}},
    };
    return songs;
}

}  // namespace tako::soundgen
