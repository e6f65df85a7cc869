/*
 * Mixes streamed voices into a stereo 16-bit buffer that may already hold other sound. The main
 * thread adds voices and sets targets and flags, while Mix() on the device thread decodes, ramps
 * the gains and marks voices as over. Both sides share _voices under _mutex. Collect() later
 * removes what is over, so Mix() itself does not free a decoder.
 */
#include "platform/audio/MusicMixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tako {

namespace {

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

// Frames decoded per piece while mixing; a device buffer larger than this is mixed in pieces.
constexpr std::size_t kPieceFrames = 2048;

}  // namespace

MusicMixer::MusicMixer(int sampleRate)
    : _rate(sampleRate), _step(static_cast<float>(1.0 / (kRampSeconds * std::max(sampleRate, 1)))) {
    _decoded.resize(kPieceFrames * 2);
    _sum.resize(kPieceFrames * 2);
}

MusicMixer::~MusicMixer() = default;

bool MusicMixer::Fits(int channels, int sampleRate) const {
    return (channels == 1 || channels == 2) && sampleRate == _rate;
}

// The caller must hold _mutex, and the pointer is good only while it does, since Add() and
// Collect() can move the voices.
MusicMixer::Voice* MusicMixer::Find(VoiceId voice) {
    for (Voice& v : _voices) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

const MusicMixer::Voice* MusicMixer::Find(VoiceId voice) const {
    for (const Voice& v : _voices) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

bool MusicMixer::Add(VoiceId voice, std::unique_ptr<VorbisStream> stream, float gain, bool loop) {
    if (!stream || voice == kNoVoice || !Fits(stream->Channels(), stream->SampleRate())) return false;
    Voice v;
    v.id = voice;
    v.stream = std::move(stream);
    v.target = Clamp01(gain);
    v.loop = loop;
    // The voice is built before the lock is taken, so the device thread waits only for the push.
    // Its gain is still 0, which makes the start a fade-in.
    const std::lock_guard lock(_mutex);
    _voices.push_back(std::move(v));
    return true;
}

void MusicMixer::SetGain(VoiceId voice, float gain) {
    const std::lock_guard lock(_mutex);
    Voice* v = Find(voice);
    // A stopping voice keeps its target of 0; a late volume change would otherwise bring it back
    // up.
    if (v != nullptr && !v->stopping) v->target = Clamp01(gain);
}

void MusicMixer::SetLoop(VoiceId voice, bool loop) {
    const std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->loop = loop;
}

void MusicMixer::Stop(VoiceId voice) {
    const std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) {
        v->stopping = true;
        v->target = 0.0f;
    }
}

bool MusicMixer::IsPlaying(VoiceId voice) const {
    const std::lock_guard lock(_mutex);
    const Voice* v = Find(voice);
    return v != nullptr && !v->stopping && !v->over;
}

std::size_t MusicMixer::StreamCount() const {
    const std::lock_guard lock(_mutex);
    return _voices.size();
}

// The caller holds _mutex and has cleared _sum for this piece. A mono sample goes to both sides.
// Fewer frames than asked for means the stream has ended, so the voice is over without a fade; a
// stopped voice is over once its gain has reached 0.
void MusicMixer::MixVoice(Voice& v, std::size_t frames) {
    if (v.over) return;
    const int channels = v.stream->Channels();
    const std::size_t got = v.stream->Read(_decoded.data(), frames, v.loop);
    for (std::size_t i = 0; i < got; ++i) {
        v.gain += std::clamp(v.target - v.gain, -_step, _step);
        const float left = _decoded[i * static_cast<std::size_t>(channels)];
        const float right = channels == 2 ? _decoded[i * 2 + 1] : left;
        _sum[i * 2] += left * v.gain;
        _sum[i * 2 + 1] += right * v.gain;
    }
    if (got < frames || (v.stopping && v.gain <= 0.0f)) v.over = true;
}

void MusicMixer::Mix(std::int16_t* out, std::size_t frames) {
    const std::lock_guard lock(_mutex);
    if (_voices.empty()) return;
    for (std::size_t done = 0; done < frames;) {
        const std::size_t piece = std::min(frames - done, kPieceFrames);
        std::fill(_sum.begin(), _sum.begin() + static_cast<std::ptrdiff_t>(piece * 2), 0.0f);
        for (Voice& v : _voices) MixVoice(v, piece);
        std::int16_t* to = out + done * 2;
        for (std::size_t i = 0; i < piece * 2; ++i) {
            // The sum is added to what the buffer holds and clamped before the cast: 30000 plus
            // 0.5 of full scale is 46383.5, which becomes 32767 instead of wrapping to a negative
            // sample.
            const float mixed = static_cast<float>(to[i]) + _sum[i] * 32767.0f;
            to[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixed, -32768.0f, 32767.0f)));
        }
        done += piece;
    }
}

void MusicMixer::Collect() {
    std::vector<Voice> over;
    {
        const std::lock_guard lock(_mutex);
        // Live voices keep their order at the front, and the finished tail is moved out under the
        // lock.
        auto it = std::stable_partition(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.over; });
        std::move(it, _voices.end(), std::back_inserter(over));
        _voices.erase(it, _voices.end());
    }
    // `over` goes out of scope here, outside the lock: the decoders are freed on this thread.
}

}  // namespace tako
