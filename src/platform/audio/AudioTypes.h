#pragma once

namespace tako {

// Registers the audio component types (AudioSource, AudioListener) and the clip loaders for ".wav" and ".ogg"
// with the asset registry. Call once at start-up, before scenes load. A file that is there but cannot be read
// loads as an AudioClip::Unreadable stand-in (one error for the run), and so does one that is missing: the
// scenes naming it load, silent there.
void RegisterAudioTypes();

}  // namespace tako
