/*
 * Checks the reflection layer that lists a component's fields, writes them and calls its methods
 * by name. Classes declare their fields in a static Fields function; the tests read the resulting
 * TypeInfo, change values through void pointers and confirm the result on the real members. The
 * field's own type object knows how to treat the pointer, so refs, assets and lists go through it.
 * A type or method is registered before a test looks it up by name, unless the lookup is meant to
 * fail.
 */
#include "CoreTestSupport.h"
#include "platform/core/Assets.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/MethodRegistry.h"

namespace tako::test {
namespace {

class EffectorAsset : public Asset {
public:
    using Asset::Asset;
    int strength = 0;
};

// The values run from 0 to 3 in the order of the labels that FieldHolder passes to Enum.
// Reordering one list without the other would make names and values disagree.
enum class Direction { North, East, South, West };

// A plain struct with its own Fields function, which lets it serve both as a struct field and as
// the element of a list whose members can be reached by reflection.
struct Span {
    float from = 0.0f;
    float to = 0.0f;
    static void Fields(FieldList<Span>& f) { f.Add("from", &Span::from).Add("to", &Span::to); }
};

// Supplies the field kinds that the tests list and write. A field added here also needs a row in
// the expected table of ListsNamesAndKindsBaseFirst.
class FieldHolder : public Component {
    TAKO_COMPONENT(FieldHolder, Component)
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string text;
    Vec2 v2;
    Vec3 v3;
    Vec4 v4;
    Quat q;
    Color color;
    Direction direction = Direction::North;
    Ref<SceneObject> object;
    Ref<Transform> transform;
    AssetRef<EffectorAsset> effector;
    std::vector<int> numbers;
    std::vector<Span> spans;
    Span span;

    static void Fields(FieldList<FieldHolder>& f) {
        // The order of these calls matters: the listing test compares names and kinds in sequence,
        // not as a set.
        f.Add("flag", &FieldHolder::flag)
            .Add("count", &FieldHolder::count)
            .Add("speed", &FieldHolder::speed)
            .Add("precise", &FieldHolder::precise)
            .Add("text", &FieldHolder::text)
            .Add("v2", &FieldHolder::v2)
            .Add("v3", &FieldHolder::v3)
            .Add("v4", &FieldHolder::v4)
            .Add("q", &FieldHolder::q)
            .Add("color", &FieldHolder::color)
            .Enum("direction", &FieldHolder::direction, {"North", "East", "South", "West"})
            .Add("object", &FieldHolder::object)
            .Add("transform", &FieldHolder::transform)
            .Add("effector", &FieldHolder::effector)
            .Add("numbers", &FieldHolder::numbers)
            .Add("spans", &FieldHolder::spans)
            .Add("span", &FieldHolder::span);
    }
};

// Its own field has to be listed after the inherited ones, so "extra" is the last row of the
// expected table.
class DerivedHolder : public FieldHolder {
    TAKO_COMPONENT(DerivedHolder, FieldHolder)
public:
    int extra = 0;
    static void Fields(FieldList<DerivedHolder>& f) { f.Add("extra", &DerivedHolder::extra); }
};

// Declares no fields of its own: inherits the base's.
class QuietHolder : public FieldHolder {
    TAKO_COMPONENT(QuietHolder, FieldHolder)
};

// Its methods take different argument kinds and log the value that arrived, so a test can see both
// that a call was made and how its argument was converted.
class Callable : public Component {
    TAKO_COMPONENT(Callable, Component)
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetFlag(bool b) { calls.push_back(b ? "flag:true" : "flag:false"); }
    void SetCount(int n) { calls.push_back("count:" + std::to_string(n)); }
    // Logs ten times the speed as a whole number, so 1.5 gives "speed:15" and the expected text
    // does not depend on how floats are printed.
    void SetSpeed(float s) { calls.push_back("speed:" + std::to_string(static_cast<int>(s * 10))); }
    void Say(const std::string& s) { calls.push_back("say:" + s); }
    void Point(SceneObject* o) { calls.push_back(o != nullptr ? "point:" + o->Name() : "point:null"); }
    // Has a return value and logs nothing, so the only sign of a call is the result of Invoke.
    int Ignored() const { return 3; }
};

class CallableChild : public Callable {
    TAKO_COMPONENT(CallableChild, Callable)
};

// Forgot TAKO_COMPONENT: runs as a Callable, which the engine reports.
class Unregistered : public Callable {
public:
    void Update() override {}
};

class FieldsTest : public CoreTest {};

TEST_F(FieldsTest, MissingRegistrationIsReported) {
    LogCapture capture;
    // The report is made while the component is added; no frame has to run.
    SceneObject::Create("O").AddComponent<Unregistered>();
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "does not declare TAKO_COMPONENT"));
}

TEST_F(FieldsTest, ListsNamesAndKindsBaseFirst) {
    const TypeInfo& type = DerivedHolder::StaticTypeInfo();
    std::vector<std::pair<std::string, FieldKind>> got;
    for (const FieldInfo& f : type.Fields()) {
        got.emplace_back(f.name, f.Kind());
    }
    const std::vector<std::pair<std::string, FieldKind>> expected = {
        {"flag", FieldKind::Bool},         {"count", FieldKind::Int},       {"speed", FieldKind::Float},
        {"precise", FieldKind::Double},    {"text", FieldKind::String},     {"v2", FieldKind::Vec2},
        {"v3", FieldKind::Vec3},           {"v4", FieldKind::Vec4},         {"q", FieldKind::Quat},
        {"color", FieldKind::Color},       {"direction", FieldKind::Enum},  {"object", FieldKind::ObjectRef},
        {"transform", FieldKind::ComponentRef}, {"effector", FieldKind::AssetRef}, {"numbers", FieldKind::List},
        {"spans", FieldKind::List},        {"span", FieldKind::Struct},     {"extra", FieldKind::Int}};
    EXPECT_EQ(got, expected);
    // The expected table has 18 rows and one of them is "extra", so a class that only inherits
    // must list 17.
    EXPECT_EQ(QuietHolder::StaticTypeInfo().Fields().size(), expected.size() - 1);
    // An enum label maps to its position in the list, and an unknown label gives -1.
    EXPECT_EQ(type.FindField("direction")->EnumValue("South"), 2);
    EXPECT_EQ(type.FindField("direction")->EnumValue("Up"), -1);
    EXPECT_EQ(type.FindField("nothing"), nullptr);
    EXPECT_EQ(type.FindField("transform")->type->TypeName(), "Ref<Transform>");
    EXPECT_EQ(type.FindField("transform")->type->TargetType(), &Transform::StaticTypeInfo());
    EXPECT_EQ(type.FindField("numbers")->type->TypeName(), "List<int>");
    // The element type of the list is described by Span::Fields, which gives the two members.
    EXPECT_EQ(type.FindField("spans")->type->Element()->StructFields()->size(), 2u);
    EXPECT_EQ(type.Base(), &FieldHolder::StaticTypeInfo());
    EXPECT_TRUE(type.IsA(Component::StaticTypeInfo()));
}

TEST_F(FieldsTest, ErasedAccessWritesThroughTheList) {
    SceneObject& o = SceneObject::Create("O");
    SceneObject& target = SceneObject::Create("Target");
    // The registry has to return one and the same TypeInfo by class and by name, because types are
    // compared by address.
    const TypeInfo& byClass = TypeRegistry::Register<FieldHolder>();
    const TypeInfo* registered = TypeRegistry::Find("FieldHolder");
    ASSERT_EQ(registered, &byClass);
    // Adding by TypeInfo does not give the concrete class. The cast holds because the type passed
    // in is the one registered for FieldHolder.
    auto* holder = static_cast<FieldHolder*>(o.AddComponent(*registered));
    ASSERT_NE(holder, nullptr);
    EffectorAsset& slip = Assets::Add(std::make_unique<EffectorAsset>("Slip", "effectors/Slip.json"));
    const TypeInfo& type = holder->GetTypeInfo();
    void* owner = OwnerPointer(*holder);

    // The callback receives the address of the value and has to cast it to the exact member type,
    // here float.
    type.FindField("speed")->modify(owner, [](void* v) { *static_cast<float*>(v) = 2.5f; });
    // An enum is written through its type object as an integer; 3 is West.
    type.FindField("direction")->modify(owner, [&](void* v) { type.FindField("direction")->type->SetInt(v, 3); });
    const FieldInfo& transformField = *type.FindField("transform");
    transformField.modify(owner, [&](void* v) {
        EXPECT_FALSE(transformField.type->SetRef(v, &target));  // an object is not a Transform
        // FindTargetOn picks from the object the component that the field can hold, and the check
        // above shows that SetRef turns down a wrong target by returning false.
        EXPECT_TRUE(transformField.type->SetRef(v, transformField.type->FindTargetOn(target)));
    });
    const FieldInfo& effectorField = *type.FindField("effector");
    effectorField.modify(owner, [&](void* v) { EXPECT_TRUE(effectorField.type->SetAsset(v, &slip)); });
    const FieldInfo& spans = *type.FindField("spans");
    spans.modify(owner, [&](void* v) {
        // Resize comes before At, since resizing a vector can move its elements and leave an older
        // element pointer dangling.
        spans.type->Resize(v, 2);
        void* second = spans.type->At(v, 1);
        // Index 1 is "to", because Span adds "from" first. The list element then acts as the owner
        // for the nested modify.
        const FieldInfo& to = (*spans.type->Element()->StructFields())[1];
        to.modify(second, [](void* f) { *static_cast<float*>(f) = 9.0f; });
    });

    EXPECT_EQ(holder->speed, 2.5f);
    EXPECT_EQ(holder->direction, Direction::West);
    EXPECT_EQ(holder->transform.Get(), &target.GetTransform());
    EXPECT_EQ(holder->effector.Get(), &slip);
    ASSERT_EQ(holder->spans.size(), 2u);
    EXPECT_EQ(holder->spans[1].to, 9.0f);
    EXPECT_EQ(Assets::FindByName<EffectorAsset>("Slip"), &slip);
    EXPECT_EQ(Assets::FindByName<EffectorAsset>("Empty"), nullptr);
    EXPECT_EQ(Assets::Load("effectors/Slip.json"), &slip);
    EXPECT_GT(slip.Id(), 0);
    // The fixture does not clear the assets, so the test does, after the last use of slip, which
    // refers to an object that Assets holds.
    Assets::Clear();
}

TEST_F(FieldsTest, TransformFieldsAreProperties) {
    RegisterCoreTypes();
    const TypeInfo* type = TypeRegistry::Find("Transform");
    ASSERT_NE(type, nullptr);
    SceneObject& parent = SceneObject::Create("P");
    SceneObject& child = SceneObject::Create("C", &parent);
    (void)child.GetTransform().Position();
    // The child's position was read just before, so it may already be cached. A write that went
    // round the setter could leave the old value there. The child has no offset of its own and
    // must follow its parent to (4, 0, 0).
    type->FindField("localPosition")->modify(OwnerPointer(parent.GetTransform()),
                                             [](void* v) { *static_cast<Vec3*>(v) = Vec3(4, 0, 0); });
    EXPECT_EQ(child.GetTransform().Position(), Vec3(4, 0, 0));  // the setter marked the subtree
}

TEST_F(FieldsTest, MethodRegistryCallsByName) {
    // The methods are registered for Callable while the component is a CallableChild, so Invoke
    // has to search the base types as well.
    REGISTER_METHOD(Callable, Ping);
    REGISTER_METHOD(Callable, SetFlag);
    REGISTER_METHOD(Callable, SetCount);
    REGISTER_METHOD(Callable, SetSpeed);
    REGISTER_METHOD(Callable, Say);
    REGISTER_METHOD(Callable, Point);
    REGISTER_METHOD(Callable, Ignored);
    SceneObject& o = SceneObject::Create("O");
    CallableChild& c = o.AddComponent<CallableChild>();

    struct Case {
        std::string method;
        MethodArg arg;
        bool called;
    };
    // The flag tells whether Invoke finds a method that takes the argument. For the integer 2,
    // SetSpeed receives 2.0f and logs "speed:20"; a string for SetCount is refused and logs
    // nothing.
    const std::vector<Case> cases = {
        {"Ping", {}, true},
        {"SetFlag", true, true},
        {"SetCount", 7, true},
        {"SetSpeed", 1.5f, true},
        {"SetSpeed", 2, true},  // an int argument fits a float parameter
        {"Say", std::string("hi"), true},
        {"Point", static_cast<EngineObject*>(&o), true},
        {"Point", static_cast<EngineObject*>(&o.GetTransform()), false},  // not a SceneObject
        {"SetCount", std::string("x"), false},
        {"Missing", {}, false},
        {"Ignored", {}, true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(MethodRegistry::Invoke(c, k.method, k.arg), k.called) << k.method;
    }
    // Eight calls succeed but only seven entries appear, because Ignored does not log.
    EXPECT_EQ(c.calls, (std::vector<std::string>{"Ping", "flag:true", "count:7", "speed:15", "speed:20", "say:hi",
                                                 "point:O"}));
    // A lookup by TypeInfo climbs to the base class, and the result names the class the method was
    // registered for, not the one asked about.
    const MethodInfo* m = MethodRegistry::Find(CallableChild::StaticTypeInfo(), "SetCount");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->typeName, "Callable");
    EXPECT_EQ(m->arg, MethodArgKind::Int);
    EXPECT_EQ(MethodRegistry::Find("Callable", "Say")->arg, MethodArgKind::String);
    EXPECT_EQ(MethodRegistry::Find("CallableChild", "Say"), nullptr);  // by exact type name
}

TEST_F(FieldsTest, RegistryCreatesByNameAndKnowsOverrides) {
    TypeRegistry::Register<Recorder>();
    const TypeInfo* recorder = TypeRegistry::Find("Recorder");
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->OverridesUpdate());
    EXPECT_TRUE(recorder->CanCreate());
    // FieldHolder inherits Update without overriding it, and that must not count as an override.
    EXPECT_FALSE(FieldHolder::StaticTypeInfo().OverridesUpdate());
    EXPECT_FALSE(Transform::StaticTypeInfo().OverridesLateUpdate());
    EXPECT_EQ(TypeRegistry::Find("NoSuchType"), nullptr);
    LogCapture capture;
    SceneObject& o = SceneObject::Create("O");
    EXPECT_EQ(o.AddComponent(Component::StaticTypeInfo()), nullptr);  // not creatable
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace tako::test
