/*
 * Holds the process's one InputState, constructed on the first State() call.
 */
#include "platform/input/Input.h"

namespace tako {

InputState& Input::State() {
    static InputState state;
    return state;
}

}  // namespace tako
