#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace tako {

// The path of a sound component's object from its root, for the audio module's log lines.
inline std::string SoundUser(const Component& c) {
    std::string path = c.Owner().Name();
    for (const SceneObject* o = c.Owner().Parent(); o != nullptr; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

}  // namespace tako
