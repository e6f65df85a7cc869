#pragma once

#include <string>
#include <string_view>

#include "platform/core/SceneSource.h"

namespace tako {

class SceneObject;

// Scenes and prefabs from JSON content files ("scenes/<Name>.json", "prefabs/<Name>.json", found through the
// content index). A scene file:
//
//   {"objects": [ <object>, ... ]}
//   <object>  = {"name": "Cube", "tag": "Wall", "layer": "Node" | 8, "active": true, "id": "cube1",
//                "transform": {"type": "RectTransform", "position": [x,y,z], "rotation": [x,y,z,w] | [ex,ey,ez],
//                              "scale": [x,y,z], <other transform fields>},
//                "components": [{"type": "Mover", "enabled": true, "id": "m1", "fields": {"speed": 2, ...}}],
//                "children": [ <object>, ... ]}
//             | {"prefab": "prefabs/Node", <object members as overrides of the instance root>,
//                "overrides": [{"path": "Marker", "name", "tag", "layer", "active", "transform",
//                               "components": [{"type": "Mover", "index": 0, "enabled", "fields"}]}]}
//
// A prefab file is one <object> (or {"object": <object>}). Field values by kind: numbers, strings, booleans;
// vectors, quaternions and colours as arrays (a quaternion of 3 numbers is Euler degrees; a colour may be
// "#RRGGBB[AA]"); enums as a number or a value name; lists as arrays; structs as objects; object and component
// references as "Root/Child" (a path from a scene root; inside a prefab, from the prefab root, "" being the root
// itself; a leading "/" always starts at the scene roots), {"path": ...} or {"id": "m1"}; assets as their content
// path. A component reference to an object means its first component of the field's type. References are
// resolved after every object exists, so they may point forward.
//
// Bad content logs errors naming the file, the object path and the field, and the build fails (the scene is
// not loaded); nothing crashes.
class SceneFileLoader : public SceneSource {
public:
    bool HasScene(std::string_view name) const override;
    bool BuildScene(std::string_view name) override;

    // Builds the objects of a scene document into the scene being built. `file` names it in errors.
    static bool BuildFromText(std::string_view text, const std::string& file);
    // The template tree of a prefab ("prefabs/Node"), built once into the template holder and kept (copy it
    // with CloneObject). Null after logging when it cannot be built.
    static SceneObject* Prefab(std::string_view path);
    static void ClearPrefabs();
};

}  // namespace tako
