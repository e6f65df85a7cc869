// Synthesises the game's sound effects (mono WAV) and music loops (stereo Ogg Vorbis), and measures them.
//
//   tako_soundgen --out content/audio                  all sounds, each measured after it is written
//   tako_soundgen --out /tmp/s --only music/ch1_inside one sound
//   tako_soundgen --out content/audio --check          measure the files that are there, write nothing
//   tako_soundgen --out content/audio --preview /tmp/p each chapter's two tracks turning into each other
//   tako_soundgen --list                               names and uses

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Measure.h"
#include "Review.h"
#include "Sounds.h"
#include "Synth.h"
#include "Vorbis.h"

namespace {

using namespace tako::soundgen;
namespace fs = std::filesystem;

constexpr float kMusicQuality = 0.1f;

struct Outcome {
    std::string line;
    std::vector<std::string> problems;
    std::uintmax_t bytes = 0;
    std::optional<Buffer> heard;  // decoded music, kept to check a level's two tracks together
};

// Makes (unless only checking) and measures one sound, on what a player will hear: music after decoding.
Outcome Make(const SoundDef& def, const fs::path& file, bool check) {
    Outcome outcome;
    std::optional<Buffer> heard;
    if (check) {
        if (def.kind != FileKind::Ogg) return outcome;
        heard = DecodeVorbis(file, true);
    } else {
        Buffer sound = def.make();
        fs::create_directories(file.parent_path());
        if (def.kind == FileKind::Ogg) {
            const EncodedLoop loop = EncodeLoop(sound, kMusicQuality);
            WriteBytes(file, loop.bytes);
            heard = DecodeVorbis(loop.bytes, true);
        } else {
            WriteWav(file, sound);
            heard = std::move(sound);
        }
    }
    const Review review = ReviewSound(*heard, def.kind == FileKind::Ogg);
    outcome.bytes = fs::file_size(file);
    outcome.line = file.string() + "  " + Describe(review, *heard, outcome.bytes);
    for (const std::string& problem : review.problems) outcome.problems.push_back(def.name + ": " + problem);
    if (def.kind == FileKind::Ogg) outcome.heard = std::move(heard);
    return outcome;
}

// Runs `work(i)` for i in [0, count) on a few threads.
void InParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) work(i);
        });
    }
    for (std::thread& thread : pool) thread.join();
}

// Each chapter's two tracks at full volume together (as halfway through a turn) must not clip; with a
// folder, their cross-fade is written there for listening.
int CheckPairs(const std::map<std::string, const Buffer*>& music, const std::string& folder) {
    int problems = 0;
    if (!folder.empty()) fs::create_directories(folder);
    for (const auto& [name, inside] : music) {
        if (!name.ends_with("_inside")) continue;
        const std::string stem = name.substr(0, name.size() - std::string("_inside").size());
        const auto outside = music.find(stem + "_outside");
        if (outside == music.end()) continue;
        if (!folder.empty()) {
            const fs::path file = fs::path(folder) / (fs::path(stem).filename().string() + "_turn.wav");
            WriteWav(file, CrossFadePreview(*inside, *outside->second));
            std::cout << file.string() << "\n";
        }
        const Levels both = Measure(Together(*inside, *outside->second));
        std::printf("%s: both tracks at full volume %.1f LUFS, true peak %.1f dB\n", stem.c_str(), both.integratedLufs,
                    both.truePeakDb);
        if (both.truePeakDb > -1.0) {
            std::cerr << "  " << stem << ": the two tracks together clip\n";
            ++problems;
        }
    }
    return problems;
}

int Run(const std::string& out, const std::string& only, bool check, const std::string& preview) {
    std::vector<const SoundDef*> chosen;
    for (const SoundDef& def : Catalogue()) {
        if (only.empty() || def.name == only) chosen.push_back(&def);
    }
    if (chosen.empty()) {
        std::cerr << "no sound named \"" << only << "\" (see --list)\n";
        return 2;
    }
    fs::create_directories(out);
    std::vector<Outcome> outcomes(chosen.size());
    std::vector<std::string> failures(chosen.size());
    InParallel(chosen.size(), [&](std::size_t i) {
        try {
            outcomes[i] = Make(*chosen[i], fs::path(out) / chosen[i]->FileName(), check);
        } catch (const std::exception& e) {
            failures[i] = chosen[i]->name + ": " + e.what();
        }
    });
    int problems = 0;
    std::uintmax_t musicBytes = 0;
    std::map<std::string, const Buffer*> music;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (!failures[i].empty()) {
            std::cerr << "tako_soundgen: " << failures[i] << "\n";
            ++problems;
            continue;
        }
        const Outcome& o = outcomes[i];
        if (o.line.empty()) continue;
        std::cout << o.line << "\n";
        for (const std::string& problem : o.problems) std::cerr << "  " << problem << "\n";
        problems += static_cast<int>(o.problems.size());
        if (chosen[i]->kind == FileKind::Ogg) musicBytes += o.bytes;
        if (o.heard) music.emplace(chosen[i]->name, &*o.heard);
    }
    if (musicBytes > 0) std::cout << "music: " << musicBytes << " bytes\n";
    problems += CheckPairs(music, preview);
    return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sounds: effects as WAV, music as Ogg Vorbis"};
    std::string out = "content/audio";
    std::string only;
    std::string preview;
    bool list = false;
    bool check = false;
    app.add_option("--out", out, "the audio folder (created if missing)");
    app.add_option("--only", only, "make just this sound (a name from --list)");
    app.add_option("--preview", preview, "also write each chapter's inside and outside tracks cross-fading, as WAV");
    app.add_flag("--check", check, "measure the music already in the folder instead of making it");
    app.add_flag("--list", list, "print the sounds and what they are for");
    CLI11_PARSE(app, argc, argv);

    if (list) {
        for (const SoundDef& s : Catalogue()) std::cout << s.FileName() << "\t" << s.use << "\n";
        return 0;
    }
    try {
        return Run(out, only, check, preview);
    } catch (const std::exception& e) {
        std::cerr << "tako_soundgen: " << e.what() << "\n";
        return 1;
    }
}
