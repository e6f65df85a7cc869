#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/IAudioBackend.h"
#include "platform/audio/VorbisStream.h"

namespace tako {

// Mixes streamed music into a device's stereo 16-bit output: any number of streams at once (a level
// cross-fades two). Each stream's gain moves toward its target by at most full scale per kRampSeconds, so a
// start, a stop, a mute or a volume change never steps the sound (no click); a stop fades out the same way.
// Streams are mono or stereo at the mixer's rate.
//
// Mix() runs on the device's thread; every other call on the main thread. Decoders are freed by Collect() on
// the main thread, never while mixing.
class MusicMixer {
public:
    static constexpr double kRampSeconds = 0.02;

    explicit MusicMixer(int sampleRate);
    ~MusicMixer();
    MusicMixer(const MusicMixer&) = delete;
    MusicMixer& operator=(const MusicMixer&) = delete;

    int SampleRate() const { return _rate; }
    // Whether a stream of that layout can be mixed here.
    bool Fits(int channels, int sampleRate) const;
    // Takes the stream and starts it from silence toward `gain` (0..1). False, and the stream is dropped, when
    // it does not fit.
    bool Add(VoiceId voice, std::unique_ptr<VorbisStream> stream, float gain, bool loop);
    void SetGain(VoiceId voice, float gain);
    void SetLoop(VoiceId voice, bool loop);
    // Fades the voice out; it is gone after the ramp.
    void Stop(VoiceId voice);
    // Added, not stopped, not past its end.
    bool IsPlaying(VoiceId voice) const;

    // Adds `frames` interleaved stereo frames of every stream to `out`, saturating.
    void Mix(std::int16_t* out, std::size_t frames);
    // Releases the streams that are over.
    void Collect();
    // Streams held, those fading out or over but not yet collected included.
    std::size_t StreamCount() const;

private:
    struct Voice {
        VoiceId id = kNoVoice;
        std::unique_ptr<VorbisStream> stream;
        float gain = 0.0f;    // now
        float target = 0.0f;  // where the ramp goes
        bool loop = false;
        bool stopping = false;
        bool over = false;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void MixVoice(Voice& v, std::size_t frames);

    const int _rate;
    const float _step;  // most gain change per frame
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    // Device thread only.
    std::vector<float> _decoded;
    std::vector<float> _sum;
};

}  // namespace tako
