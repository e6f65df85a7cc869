// Builds arbitrary bytes as a scene file. Bad content must fail with an error, never crash, and whatever is
// built must activate and tear down cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFileLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"

namespace {

enum class Mode { Off, On, Blink };

struct Leg {
    float length = 0.0f;
    tako::Ref<tako::SceneObject> foot;
    static void Fields(tako::FieldList<Leg>& f) { f.Add("length", &Leg::length).Add("foot", &Leg::foot); }
};

class FuzzPart : public tako::Component {
    TAKO_COMPONENT(FuzzPart, tako::Component)
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string text;
    tako::Vec3 offset;
    tako::Quat turn;
    tako::Color tint;
    Mode mode = Mode::Off;
    tako::Ref<tako::SceneObject> target;
    tako::Ref<FuzzPart> peer;
    tako::Ref<tako::Transform> anchor;
    std::vector<int> numbers;
    std::vector<Leg> legs;

    static void Fields(tako::FieldList<FuzzPart>& f) {
        f.Add("flag", &FuzzPart::flag)
            .Add("count", &FuzzPart::count)
            .Add("speed", &FuzzPart::speed)
            .Add("text", &FuzzPart::text)
            .Add("offset", &FuzzPart::offset)
            .Add("turn", &FuzzPart::turn)
            .Add("tint", &FuzzPart::tint)
            .Enum("mode", &FuzzPart::mode, {"Off", "On", "Blink"})
            .Add("target", &FuzzPart::target)
            .Add("peer", &FuzzPart::peer)
            .Add("anchor", &FuzzPart::anchor)
            .Add("numbers", &FuzzPart::numbers)
            .Add("legs", &FuzzPart::legs);
    }
};

std::string gText;
bool gBuilt = false;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool setUp = [] {
        tako::Log::SetConsoleEnabled(false);
        tako::RegisterCoreTypes();
        tako::TypeRegistry::Register<FuzzPart>();
        tako::Scenes::Register("Fuzz", [] { gBuilt = tako::SceneFileLoader::BuildFromText(gText, "scenes/Fuzz.json"); });
        return true;
    }();
    (void)setUp;
    gText.assign(reinterpret_cast<const char*>(data), size);
    tako::LogCapture capture;
    tako::Engine& engine = tako::Engine::Instance();
    engine.Reset();
    if (!engine.Boot("Fuzz")) {
        std::abort();  // the builder itself never fails; only its result does
    }
    if (!gBuilt && capture.Count(tako::LogLevel::Error) == 0) {
        std::abort();  // a failed build must say why
    }
    engine.Frame(1.0 / 60.0);
    engine.Reset();
    return 0;
}
