#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/input/Key.h"
#include "platform/math/Vec2.h"
#include "platform/sdl/WindowMapping.h"

namespace tako {

// Turns SDL events into the input injector's events: window coordinates (top-left origin, in points) into
// pixels with the origin at the bottom left, touch coordinates (0..1 of the window) into the same pixels, SDL
// finger ids into small stable ids (the lowest free one, from 0), wheel steps into notches (+ away from the
// user), keys into Key values (the Android back key and Escape both as Escape). Mouse events SDL makes up from
// touches are dropped: the game picks touches or the mouse, never both.
class SdlInputTranslator {
public:
    // Window size in event coordinates and the drawable size in pixels (they differ on high-DPI screens).
    void SetMapping(const WindowMapping& mapping) { _mapping = mapping; }

    // Feeds one event to the InputInjector; false for events that are not input.
    bool Translate(const SDL_Event& event);

    // The system took the touches away (the app goes to the background): each ends Canceled.
    void CancelTouches();

    static std::optional<Key> MapKey(SDL_Keycode key);
    // Live touches (for tests).
    std::size_t LiveTouches() const { return _fingers.size(); }

private:
    int FingerFor(SDL_FingerID finger, bool create);

    WindowMapping _mapping;
    std::map<SDL_FingerID, int> _fingers;
};

}  // namespace tako
