/*
 * Checks the song list as data, then as composed notes, then as rendered sound, and finally
 * renders the effects. The first two song tests need no audio: they read each song's form and
 * arrangements, or call ComposeTune and compare its notes with the chords. The third shortens a
 * song before rendering it twice and measures the results against kMusicLufs. Rendered sound goes
 * through ReviewSound, whose list of problems must come back empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "Dsp.h"
#include "Measure.h"
#include "Review.h"
#include "Songs.h"
#include "Sounds.h"

namespace tako::soundgen {
namespace {

const SongDef* Find(const std::string& name) {
    for (const SongDef& def : Songs()) {
        if (def.song.name == name) return &def;
    }
    return nullptr;
}

TEST(SongsTest, EveryChapterHasTwoLongLoopsInAKeyOfItsOwn) {
    std::set<std::pair<int, Mode>> keys;
    std::set<std::string> files;
    int chapters = 0;
    for (const SongDef& def : Songs()) {
        // Names are collected before the chapter filter below, so a chapter and another song
        // sharing a file name also fail.
        for (const Arrangement& a : def.arrangements) EXPECT_TRUE(files.insert(a.file).second) << a.file;
        // Having two arrangements is what makes a song a chapter here, and chapters are numbered
        // by list order: the third such song must use music/ch3_inside and music/ch3_outside.
        if (def.arrangements.size() != 2) continue;
        ++chapters;
        const std::string stem = "music/ch" + std::to_string(chapters);
        EXPECT_EQ(def.arrangements[0].file, stem + "_inside");
        EXPECT_EQ(def.arrangements[1].file, stem + "_outside");
        EXPECT_GE(LoopSeconds(def.song), 60.0) << stem;
        // The remainder drops the octave, so tonics 50 and 62 both give 2 and clash if their modes
        // match. The same tonic in another mode counts as a different key.
        EXPECT_TRUE(keys.insert({def.song.tonic % 12, def.song.mode}).second) << stem << " shares its key";
    }
    EXPECT_EQ(chapters, 6);
    EXPECT_NE(Find("menu"), nullptr);
    EXPECT_NE(Find("credits"), nullptr);
}

// The tune is composed on the harmony: what it plays on a bar's first beat belongs to the bar's chord, it
// stays in a singable range and it is more than a repeated bar.
TEST(SongsTest, TunesSitOnTheirChordsAndVaryOverTheLoop) {
    for (const SongDef& def : Songs()) {
        const Song& song = def.song;
        std::vector<int> chords;
        for (const Section& section : song.form) chords.insert(chords.end(), section.chords.begin(), section.chords.end());
        const std::vector<ScoreNote> tune = ComposeTune(song);
        ASSERT_FALSE(tune.empty()) << song.name;
        std::set<std::vector<int>> bars;
        std::vector<int> bar;
        int current = -1;
        for (const ScoreNote& n : tune) {
            // Truncation gives the bar: with 4 beats to a bar, beat 9.5 gives 2.375 and so bar 2,
            // which indexes the flattened chord list.
            const int index = static_cast<int>(n.beat / song.beatsPerBar);
            ASSERT_LT(index, static_cast<int>(chords.size())) << song.name;
            if (index != current) {
                if (!bar.empty()) bars.insert(bar);
                bar.clear();
                current = index;
            }
            bar.push_back(n.midi);
            EXPECT_GE(n.midi, song.tonic - 7) << song.name;
            EXPECT_LE(n.midi, song.tonic + 19) << song.name;
            // Notes off the first beat are free to leave the chord, so they skip the check below.
            if (std::fmod(n.beat, song.beatsPerBar) != 0.0) continue;
            std::set<int> tones;
            for (int midi : ChordTones(song, chords[static_cast<std::size_t>(index)])) tones.insert(midi % 12);
            EXPECT_TRUE(tones.contains(n.midi % 12)) << song.name << " bar " << index << " note " << n.midi;
        }
        EXPECT_GE(bars.size(), 8u) << song.name << " repeats too few bars";
    }
}

TEST(SongsTest, ArrangementsOfASongLineUpLoopCleanlyAndReachTheirLoudness) {
    // A short form of the first chapter's song, in both of its arrangements.
    const SongDef& chapter = Songs().front();
    Song song = chapter.song;
    // One chord lasts one bar, so two sections of four chords keep the render to eight bars.
    song.form = {song.form[0], song.form[2]};
    song.form[0].chords.resize(4);
    song.form[1].chords.resize(4);
    const Buffer inside = RenderSong(song, chapter.arrangements[0].palette, kMusicLufs);
    const Buffer outside = RenderSong(song, chapter.arrangements[1].palette, kMusicLufs);
    ASSERT_EQ(inside.Frames(), outside.Frames());
    EXPECT_EQ(inside.SampleRate(), kMusicSampleRate);
    for (const Buffer* track : {&inside, &outside}) {
        const Review review = ReviewSound(*track, true);
        EXPECT_TRUE(review.problems.empty()) << review.problems.front();
        EXPECT_NEAR(review.levels.integratedLufs, kMusicLufs, 0.3);
    }
    // Inside is muffled: far less of its sound is high than outside's.
    auto highShare = [](const Buffer& b) {
        // HighPass changes its buffer in place, so the filter runs on a copy and b stays whole for
        // the second measurement.
        Buffer high = b;
        HighPass(high, 3000.0);
        return Measure(high).integratedLufs - Measure(b).integratedLufs;
    };
    // Both shares are in decibels, so a gap of 10 means inside's high part carries less than a
    // tenth of the relative power of outside's.
    EXPECT_LT(highShare(inside), highShare(outside) - 10.0);
    EXPECT_THROW(RenderSong(Song{}, chapter.arrangements[0].palette, kMusicLufs), std::invalid_argument);
}

TEST(EffectsTest, EveryEffectStartsAndEndsQuietlyAtTheEffectsLevel) {
    for (const SoundDef& def : Catalogue()) {
        if (def.kind != FileKind::Wav) continue;
        const Buffer sound = def.make();
        EXPECT_EQ(sound.Channels(), 1) << def.name;
        const Review review = ReviewSound(sound, false);
        for (const std::string& problem : review.problems) ADD_FAILURE() << def.name << ": " << problem;
    }
}

}  // namespace
}  // namespace tako::soundgen
