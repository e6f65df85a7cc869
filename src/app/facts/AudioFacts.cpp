/*
 * Checks the state of the game's sounds for script expectations. Wrong arguments throw
 * std::invalid_argument before the scene is looked at, while a missing object or a value that does
 * not match gives a failed result with a message. Both checks look up the level music or audio
 * manager anew on each call and keep nothing. RegisterAudioFacts must run before they can be found
 * by name.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/FactArgs.h"
#include "app/facts/GameFacts.h"
#include "audio/AudioManager.h"
#include "audio/SoundEvent_PlaySliderBGM.h"

namespace tako {

namespace {

// `expect music-volume inside|outside VOLUME [TOLERANCE]`: the volume the level music gives that world's track.
FactResult MusicVolume(const std::vector<std::string>& args, const FactContext&) {
    // Checked first, since the lines below read args[0] and the range from the second argument on.
    if (args.size() != 2 && args.size() != 3) throw std::invalid_argument("wrong argument count");
    if (args[0] != "inside" && args[0] != "outside") throw std::invalid_argument("'" + args[0] + "' is not inside or outside");
    const FactNumber volume = FactNumber::Parse({args.begin() + 1, args.end()}, 0.01f);
    const SoundEvent_PlaySliderBGM* music = SoundEvent_PlaySliderBGM::Instance();
    if (music == nullptr) return FactResult::Fail("no level music plays");
    const auto& track = args[0] == "inside" ? music->insideSound() : music->outsideSound();
    // A missing track and a track without a source both become null here and share one failure.
    const AudioSource* source = track != nullptr ? track->source.Get() : nullptr;
    if (source == nullptr) return FactResult::Fail("the level music has no " + args[0] + " track");
    return volume.Check(source->Volume(), "the " + args[0] + " track's volume is " + FactText(source->Volume()) +
                                              " at a folded view angle of " + FactText(music->sliderRotation));
}

// `expect sounds-muted music|effects true|false`: every sound of that group is muted (true) or none is (false),
// the level music's tracks among the music.
FactResult SoundsMuted(const std::vector<std::string>& args, const FactContext&) {
    if (args.size() != 2) throw std::invalid_argument("wrong argument count");
    if (args[0] != "music" && args[0] != "effects") throw std::invalid_argument("'" + args[0] + "' is not music or effects");
    const bool expected = ParseFactBool(args[1]);
    const Sound::Type type = args[0] == "music" ? Sound::Type::BGM : Sound::Type::SFX;
    const AudioManager* manager = AudioManager::Instance();
    if (manager == nullptr) return FactResult::Fail("the scene has no audio manager");
    std::vector<const Sound*> sounds;
    for (const auto& s : manager->allSounds()) {
        if (s->type == type) sounds.push_back(s.get());
    }
    // Level music is optional here: without it, music means the manager's own sounds alone.
    if (const SoundEvent_PlaySliderBGM* music = SoundEvent_PlaySliderBGM::Instance(); music != nullptr && type == Sound::Type::BGM) {
        for (const auto& s : music->BgmSounds()) sounds.push_back(s.get());
    }
    // Without this an empty group would pass for both true and false, since 0 of 0 satisfies
    // either test.
    if (sounds.empty()) return FactResult::Fail("the scene has no " + args[0]);
    int muted = 0;
    // A sound without a source counts as not muted, so it makes true fail.
    for (const Sound* s : sounds) muted += s->source && s->source->Mute() ? 1 : 0;
    const std::string found = std::to_string(muted) + " of " + std::to_string(sounds.size()) + " " + args[0] + " sounds muted";
    // A mixed group fails both ways: 2 of 5 muted is neither all nor none.
    const bool holds = expected ? muted == static_cast<int>(sounds.size()) : muted == 0;
    return holds ? FactResult::Pass(found) : FactResult::Fail(found);
}

}  // namespace

void RegisterAudioFacts() {
    RunnerFacts::Register("music-volume", "expect music-volume inside|outside VOLUME [TOLERANCE]", MusicVolume);
    RunnerFacts::Register("sounds-muted", "expect sounds-muted music|effects true|false", SoundsMuted);
}

}  // namespace tako
