/*
 * Sorts SDL events by type and hands them to InputInjector, with positions converted through the
 * mapping last set. Touch events share one table from SDL finger to small id: a finger going down
 * enters it, motion looks it up, and lifting or CancelTouches removes it. Positions are right only
 * while the mapping fits the current window, so SetMapping has to follow each size change.
 * Translate's result says whether the event type is an input type, not whether something was
 * injected.
 */
#include "platform/sdl/SdlInputTranslator.h"

#include "platform/input/InputInjector.h"

namespace tako {

// Without `create` an unknown finger gives -1, so the motion or release of a touch that was
// cancelled or not seen going down is ignored. With it, the loop tries 0, 1, 2 and so on against
// the ids in use and stops at the first free one: with 0 and 2 held, the new finger gets 1.
int SdlInputTranslator::FingerFor(SDL_FingerID finger, bool create) {
    const auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [sdl, ours] : _fingers) taken = taken || ours == id;
        if (!taken) break;
    }
    _fingers[finger] = id;
    return id;
}

// The fingers may still be on the glass here; once the table is empty, their later motion and lift
// events find no id and inject nothing after the cancel.
void SdlInputTranslator::CancelTouches() {
    for (const auto& [finger, id] : _fingers) InputInjector::TouchCancel(id);
    _fingers.clear();
}

std::optional<Key> SdlInputTranslator::MapKey(SDL_Keycode key) {
    // The range lines need the Key enumerators to run unbroken in the order of SDL's codes: SDLK_c
    // is 2 past SDLK_a and becomes Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    // SDL numbers keypad 0 after keypad 9, so 0 cannot join this range and has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_KP_0: return Key::Keypad0;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_KP_PLUS: return Key::KeypadPlus;
        case SDLK_KP_MINUS: return Key::KeypadMinus;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_LEFTBRACKET: return Key::LeftBracket;
        case SDLK_RIGHTBRACKET: return Key::RightBracket;
        case SDLK_BACKQUOTE: return Key::BackQuote;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

bool SdlInputTranslator::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            InputInjector::MouseMove(
                _mapping.WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            // The position goes first, so that the press lands under the pointer even when no
            // motion event came before it. Buttons other than the three handled below still move
            // the pointer but press nothing.
            InputInjector::MouseMove(
                _mapping.WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            PointerButton button = PointerButton::Left;
            if (event.button.button == SDL_BUTTON_RIGHT) {
                button = PointerButton::Right;
            } else if (event.button.button == SDL_BUTTON_MIDDLE) {
                button = PointerButton::Middle;
            } else if (event.button.button != SDL_BUTTON_LEFT) {
                return true;
            }
            InputInjector::MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float notches = static_cast<float>(event.wheel.y);
            // A flipped wheel reports the opposite sign, so y = -1 becomes 1 notch. A purely
            // horizontal scroll has y = 0 and injects nothing.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0.0f) InputInjector::Wheel(notches);
            return true;
        }
        case SDL_FINGERDOWN: {
            const int id = FingerFor(event.tfinger.fingerId, true);
            InputInjector::TouchDown(id, _mapping.TouchToPixels(event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_FINGERMOTION: {
            const int id = FingerFor(event.tfinger.fingerId, false);
            if (id >= 0) InputInjector::TouchMove(id, _mapping.TouchToPixels(event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            const int id = FingerFor(event.tfinger.fingerId, false);
            if (id >= 0) {
                InputInjector::TouchUp(id, _mapping.TouchToPixels(event.tfinger.x, event.tfinger.y));
                // Erased after the release has used the id, which is then free for the next
                // finger.
                _fingers.erase(event.tfinger.fingerId);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send more downs; only the first one counts as a press.
            if (event.key.repeat != 0) return true;
            if (const auto key = MapKey(event.key.keysym.sym)) InputInjector::KeyEvent(*key, event.type == SDL_KEYDOWN);
            return true;
        }
        default: return false;
    }
}

}  // namespace tako
