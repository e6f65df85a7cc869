#include "level/AnimatorExtension.h"

#include <string>
#include <vector>

#include "platform/anim/Animator.h"

namespace tako {

void AnimatorExtension::PlayAnimationTrigger(Animator& animator, std::string_view name) {
    // Copy the names: setting a trigger must not depend on the parameter list staying put.
    std::vector<std::string> names;
    for (const AnimatorParameterDef& parameter : animator.Parameters()) {
        names.push_back(parameter.Name);
    }
    for (const std::string& parameter : names) {
        animator.ResetTrigger(parameter);
        if (parameter == name) {
            animator.SetTrigger(parameter);
        }
    }
}

void AnimatorExtension::PlayAnimationBool(Animator& animator, std::string_view name, bool value) {
    if (animator.HasParameter(name)) {
        animator.SetBool(name, value);
    }
}

}  // namespace tako
