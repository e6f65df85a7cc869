#pragma once

namespace tako {

// Registers the audio component types (AudioSource, AudioListener) and the clip loaders for ".wav" and ".ogg"
// with the asset registry. Call once at start-up, before scenes load.
void RegisterAudioTypes();

}  // namespace tako
