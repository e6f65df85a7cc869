// Scene files from outside: parse, expand prefabs and build below a template holder (no hooks run). Any input
// must either build or fail with one clean error; nothing may crash or leak.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/SceneLoader.h"
#include "platform/core/Asset.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"

namespace {

// The name list given to Enum in FuzzProbe::Fields follows this order; keep the two in step.
enum class Kind { A, B, C };

// Nested data with its own field list. FuzzProbe holds it both as a single value and as a vector
// element, so an object reference is also met below the top level of a component.
struct Inner {
    float Weight = 0.0f;
    tako::Ref<tako::SceneObject> Who;
    static void Fields(tako::FieldList<Inner>& f) { f.Add("Weight", &Inner::Weight).Add("Who", &Inner::Who); }
};

// A component with many kinds of field: scalars, text, vectors, an enum, references, lists, nested
// structs and an asset. Input that names FuzzProbe as a component type can therefore reach the
// conversion of each kind.
class FuzzProbe : public tako::Component {
    TAKO_COMPONENT(FuzzProbe, Component)

public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    tako::Vec2 size{};
    tako::Vec3 offset{};
    tako::Vec4 extra{};
    tako::Quat turn = tako::Quat::Identity();
    tako::Color tint{};
    Kind kind = Kind::A;
    tako::Ref<tako::SceneObject> target;
    tako::Ref<FuzzProbe> other;
    std::vector<tako::Ref<tako::Component>> many;
    std::vector<Kind> kinds;
    Inner inner;
    std::vector<Inner> inners;
    tako::AssetRef<tako::Asset> asset;

    // Binds the names used in scene text to the members. A new member has to be added here as
    // well, or input cannot set it.
    static void Fields(tako::FieldList<FuzzProbe>& f) {
        f.Add("flag", &FuzzProbe::flag)
            .Add("count", &FuzzProbe::count)
            .Add("speed", &FuzzProbe::speed)
            .Add("precise", &FuzzProbe::precise)
            .Add("label", &FuzzProbe::label)
            .Add("size", &FuzzProbe::size)
            .Add("offset", &FuzzProbe::offset)
            .Add("extra", &FuzzProbe::extra)
            .Add("turn", &FuzzProbe::turn)
            .Add("tint", &FuzzProbe::tint)
            .Enum("kind", &FuzzProbe::kind, {"A", "B", "C"})
            .Add("target", &FuzzProbe::target)
            .Add("other", &FuzzProbe::other)
            .Add("many", &FuzzProbe::many)
            .Add("kinds", &FuzzProbe::kinds)
            .Add("inner", &FuzzProbe::inner)
            .Add("inners", &FuzzProbe::inners)
            .Add("asset", &FuzzProbe::asset);
    }
};

// Prefab texts by name, built on first use. Wheel refers to its own id "#w", Cart holds Wheel
// twice, so that id is expanded twice in one tree, and Loop contains itself, so its expansion has
// no natural end.
const std::map<std::string, std::string>& Prefabs() {
    static const std::map<std::string, std::string> prefabs = {
        {"Wheel", R"({"name": "Wheel", "id": "w", "components": [{"type": "FuzzProbe", "fields": {"target": {"ref": "#w"}}}],
                     "children": [{"name": "Hub"}]})"},
        {"Cart", R"({"name": "Cart", "children": [{"prefab": "Wheel"}, {"prefab": "Wheel", "name": "Right"}]})"},
        {"Loop", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})"},
    };
    return prefabs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The initialiser of a static runs once per process, on the first input. Registration is
    // shared by all later inputs and must be done before the first Build.
    static bool ready = [] {
        tako::Log::SetConsoleEnabled(false);
        tako::RegisterCoreTypes();
        tako::TypeRegistry::Register<FuzzProbe>();
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Serves prefabs from the table alone, so a run depends on nothing but its input. An unknown
    // name gives nullopt.
    const tako::SceneLoader::PrefabReader reader = [](const std::string& name) -> std::optional<std::string> {
        auto it = Prefabs().find(name);
        if (it == Prefabs().end()) return std::nullopt;
        return it->second;
    };
    tako::SceneLimits limits;
    // Nested prefabs can multiply a short input into a very large tree; the cap bounds the work
    // and memory of one run.
    limits.MaxEntities = 2000;
    tako::SceneObject& holder = tako::SceneObject::CreateTemplate("fuzz");
    // Success and failure are both acceptable, so the outcome is not looked at. Whatever was built
    // hangs below holder and goes with it.
    tako::SceneLoader::Build(text, "scenes/Fuzz.json", &holder, reader, limits);
    tako::Destroy(holder);
    // Destroyed objects are freed by the engine's clean-up; free them now so every run balances its memory.
    tako::Engine::Instance().Reset();
    return 0;
}
