#pragma once

// Makes the objects of a SceneSpec and fills their fields. Internal to the content module.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/FieldReader.h"
#include "platform/content/SceneSpec.h"

namespace tako {

class SceneBuilder final : public RefResolver {
public:
    explicit SceneBuilder(SceneSpec& spec) : _spec(spec) {}

    // Creates every object and component in hierarchy order, then fills the plain fields, then the fields that
    // hold references. Roots go below `parent`, into the template holder (asTemplate), or into the scene being
    // built. Throws SceneError; `Made()` lists the roots made so far, for clean-up.
    void Build(SceneObject* parent, bool asTemplate);
    const std::vector<SceneObject*>& Made() const { return _made; }
    // Roots that were live when made: they were switched off while building and are switched on at the end.
    const std::vector<SceneObject*>& HeldInactive() const { return _held; }
    // Some root was made in a live place (not a scene being built).
    bool MadeLive() const { return _madeLive; }

    void SetRef(const FieldType& type, void* value, const std::string& ref, const std::string& pointer) override;
    // Asset paths are looked up once per load.
    Asset* AssetAt(const std::string& path) override;

private:
    void Create(ObjectSpec& spec, SceneObject* parent, bool asTemplate, bool isRoot);
    void Fill(ObjectSpec& spec, bool references);
    void FillFields(ObjectSpec& object, const TypeInfo& type, Component& component, const std::vector<FieldSpec>& fields,
                    bool references);

    SceneSpec& _spec;
    std::vector<SceneObject*> _made;
    std::vector<SceneObject*> _held;
    bool _madeLive = false;
    const FieldSpec* _field = nullptr;  // the field being filled (its scope resolves references)
    FieldReader* _reader = nullptr;
    std::unordered_map<std::string, Asset*> _assets;
};

}  // namespace tako
