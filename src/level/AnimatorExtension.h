#pragma once

#include <string_view>

namespace tako {

class Animator;

// Safe ways to drive an animator from game code.
class AnimatorExtension {
public:
    // Resets every parameter as a trigger, in authored order, and sets the trigger of that name, so no other
    // trigger of the animator stays pending.
    static void PlayAnimationTrigger(Animator& animator, std::string_view name);
    // Sets the bool only when the animator has a parameter of that name.
    static void PlayAnimationBool(Animator& animator, std::string_view name, bool value);
};

}  // namespace tako
