/*
 * Feeds JSON scenes and prefabs to the scene loader and checks the objects, fields and references
 * that come out, as well as the errors for bad content. The small asset and component types give
 * the loader fields of many kinds, and their Fields functions tie JSON names to members. The
 * fixture provides an empty content directory: a test writes files into it, calls Index to make it
 * the content root, then boots the engine, loads a scene or asks for a prefab. The table of
 * malformed texts takes another route, through a registered builder that calls BuildFromText
 * during the boot.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "platform/core/Assets.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/SceneFileLoader.h"
#include "platform/io/Resources.h"

namespace tako::test {
namespace {

// Inherits the Asset constructors, so it can be made from a name and a path; the scene field in
// the first test refers to it by that path.
class FileAsset : public Asset {
public:
    using Asset::Asset;
};

// The enumerators stand in the same order as the name lists passed to Enum below. Scene text may
// give a name or a number: ["Right", 0] loads as Right, Left.
enum class Heading { Left, Right };

// A plain struct used as a field, with its own Fields list and written as a nested JSON object.
// Because it holds a Ref, references have to be resolved at this depth too.
struct FileRange {
    float low = 0.0f;
    Ref<SceneObject> marker;
    static void Fields(FieldList<FileRange>& f) { f.Add("low", &FileRange::low).Add("marker", &FileRange::marker); }
};

class FilePart : public Component {
    TAKO_COMPONENT(FilePart, Component)
public:
    int weight = 0;
    static void Fields(FieldList<FilePart>& f) { f.Add("weight", &FilePart::weight); }
};

class FileMover : public Component {
    TAKO_COMPONENT(FileMover, Component)
public:
    float speed = 0.0f;
    bool fast = false;
    std::string label;
    Vec3 offset;
    Quat turn;
    Color tint;
    Heading heading = Heading::Left;
    Ref<SceneObject> target;
    Ref<FilePart> part;
    Ref<FileMover> peer;
    AssetRef<FileAsset> asset;
    std::vector<Ref<Transform>> stops;
    std::vector<Heading> headings;
    FileRange range;
    // Not registered as a field. It stays -1 unless part already resolves when Created() runs.
    int partWeightSeenInCreated = -1;

    // The order matters as well as the names: the error for an unknown field lists the known ones,
    // and a case below expects that list to begin with speed, fast.
    static void Fields(FieldList<FileMover>& f) {
        f.Add("speed", &FileMover::speed)
            .Add("fast", &FileMover::fast)
            .Add("label", &FileMover::label)
            .Add("offset", &FileMover::offset)
            .Add("turn", &FileMover::turn)
            .Add("tint", &FileMover::tint)
            .Enum("heading", &FileMover::heading, {"Left", "Right"})
            .Add("target", &FileMover::target)
            .Add("part", &FileMover::part)
            .Add("peer", &FileMover::peer)
            .Add("asset", &FileMover::asset)
            .Add("stops", &FileMover::stops)
            .Enum("headings", &FileMover::headings, {"Left", "Right"})
            .Add("range", &FileMover::range);
    }
    // Copies the weight at this very moment, so a test can tell afterwards whether the reference
    // and the other component's fields were ready in time.
    void Created() override {
        if (FilePart* p = part.Get()) {
            partWeightSeenInCreated = p->weight;
        }
    }
};

class SceneFileLoaderTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterCoreTypes();
        TypeRegistry::Register<FilePart>();
        TypeRegistry::Register<FileMover>();
        // The process id keeps test processes that run at the same time out of each other's files,
        // and remove_all clears what an earlier process with the same id may have left.
        _dir = std::filesystem::temp_directory_path() / ("tako-scenes-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "scenes");
        std::filesystem::create_directories(_dir / "prefabs");
        Scenes::AddSource(_loader);
    }
    void TearDown() override {
        SceneFileLoader::ClearPrefabs();
        // Undoes AddSource, because _loader is a member and goes away with the fixture.
        Scenes::RemoveSource(_loader);
        Resources::Reset();
        Assets::Clear();
        std::filesystem::remove_all(_dir);
        CoreTest::TearDown();
    }
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before the next call. Files can go only into the root, scenes or prefabs, the directories
    // that SetUp creates.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_dir / relative) << text;
    }
    // Tests call this after their Write calls, so the files are in place when the directory
    // becomes the content root.
    void Index() { Resources::SetContentRoot(_dir); }

    std::filesystem::path _dir;
    SceneFileLoader _loader;
};

TEST_F(SceneFileLoaderTest, BuildsObjectsComponentsFieldsAndForwardReferences) {
    // Added before the boot, because the asset field is resolved while the scene is built.
    Assets::Add(std::make_unique<FileAsset>("Slip", "effectors/Slip.asset"));
    Write("build.json", R"({"scenes": ["Level"]})");
    // Manager comes first but points at World/Cube and World/Hidden, so its references cannot be
    // resolved as it is read. The text also mixes notations: layers by name and by number,
    // references as a bare path, as a "path" object and as an "id" object.
    Write("scenes/Level.json", R"({"objects": [
      {"name": "Manager", "tag": "GameController", "layer": "Node",
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "FileMover", "id": "mover", "fields": {
          "speed": 2.5, "fast": true, "label": "go", "offset": [1, 0, 0], "turn": [0, 0, 0, 1],
          "tint": "#FF000080", "heading": "Right", "target": "World/Cube", "part": "World/Cube",
          "peer": {"id": "mover"}, "asset": "effectors/Slip.asset",
          "stops": ["World", "World/Cube", {"path": "/Manager"}], "headings": ["Right", 0],
          "range": {"low": 0.5, "marker": "World/Hidden"}}}]},
      {"name": "World", "children": [
         {"name": "Cube", "layer": 11, "components": [{"type": "FilePart", "fields": {"weight": 7}}]},
         {"name": "Hidden", "active": false, "components": [{"type": "FilePart", "enabled": false}]}]}
    ]})");
    Index();
    ASSERT_TRUE(Engine::Instance().Boot());
    SceneObject* manager = SceneObject::Find("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Tag(), "GameController");
    EXPECT_EQ(manager->Layer(), 8);
    EXPECT_EQ(manager->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(manager->GetTransform().LocalEulerAngles(), Vec3(0, 90, 0));
    EXPECT_EQ(manager->GetTransform().LocalScale(), Vec3(2, 2, 2));
    FileMover* m = manager->GetComponent<FileMover>();
    ASSERT_NE(m, nullptr);
    SceneObject* cube = SceneObject::Find("World/Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Layer(), 11);
    EXPECT_EQ(m->speed, 2.5f);
    EXPECT_TRUE(m->fast);
    EXPECT_EQ(m->label, "go");
    EXPECT_EQ(m->offset, Vec3(1, 0, 0));
    EXPECT_EQ(m->tint.r, 1.0f);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(m->heading, Heading::Right);
    EXPECT_EQ(m->target.Get(), cube);
    // The scene text gives the same path for target and part; the type of the field decides
    // whether it yields the object or the FilePart on it.
    EXPECT_EQ(m->part.Get(), cube->GetComponent<FilePart>());
    EXPECT_EQ(m->peer.Get(), m);
    EXPECT_EQ(m->asset.Get(), Assets::FindByName<FileAsset>("Slip"));
    ASSERT_EQ(m->stops.size(), 3u);
    EXPECT_EQ(m->stops[0].Get(), &SceneObject::Find("World")->GetTransform());
    EXPECT_EQ(m->stops[2].Get(), &manager->GetTransform());
    EXPECT_EQ(m->headings, (std::vector<Heading>{Heading::Right, Heading::Left}));
    EXPECT_EQ(m->range.low, 0.5f);
    ASSERT_TRUE(m->range.marker);
    EXPECT_EQ(m->range.marker->Name(), "Hidden");
    EXPECT_FALSE(m->range.marker->ActiveSelf());
    EXPECT_FALSE(m->range.marker->GetComponent<FilePart>()->IsEnabled());
    // Every authored field was in place before the first Created().
    EXPECT_EQ(m->partWeightSeenInCreated, 7);
    // Ids in hierarchy order.
    EXPECT_LT(manager->Id(), m->Id());
    EXPECT_LT(m->Id(), SceneObject::Find("World")->Id());
}

TEST_F(SceneFileLoaderTest, PrefabInstancesWithOverridesAndNestedPrefabs) {
    // A prefab file may hold the object itself, as here, or wrap it in "object", as the next one
    // does.
    Write("prefabs/Marker.json", R"({"name": "Marker", "components": [{"type": "FilePart", "fields": {"weight": 1}}]})");
    Write("prefabs/Node.json", R"({"object": {"name": "Node", "components": [
        {"type": "FileMover", "fields": {"speed": 1, "target": "Marker", "part": "Marker", "peer": ""}}],
      "children": [{"prefab": "prefabs/Marker"}]}})");
    // The J delimiter is needed because names such as "Node (1)" contain a closing parenthesis
    // followed by a quote, which would end a plain raw string.
    Write("scenes/Prefabs.json", R"J({"objects": [
      {"prefab": "prefabs/Node", "name": "Node (1)", "id": "first", "transform": {"position": [5, 0, 0]}},
      {"prefab": "prefabs/Node.json", "name": "Node (2)",
       "overrides": [{"path": "", "components": [{"type": "FileMover", "fields": {"speed": 9, "target": "/Node (1)"}}]},
                     {"path": "Marker", "name": "Mark", "components": [{"type": "FilePart", "index": 0, "fields": {"weight": 5}}]}],
       "children": [{"name": "Extra"}]},
      {"name": "User", "components": [{"type": "FileMover", "fields": {"peer": {"id": "first"}, "target": "Node (2)/Mark"}}]}
    ]})J");
    Index();
    LogCapture capture;
    // The result is asserted only after the loop, so logged messages are reported even if the boot
    // fails. A single log entry of whatever level is a failure here.
    const bool booted = Engine::Instance().Boot("Prefabs");
    for (const LogEntry& e : capture.Entries()) {
        ADD_FAILURE() << e.text;
    }
    ASSERT_TRUE(booted);
    SceneObject* first = SceneObject::Find("Node (1)");
    SceneObject* second = SceneObject::Find("Node (2)");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetTransform().Position(), Vec3(5, 0, 0));
    FileMover* m1 = first->GetComponent<FileMover>();
    FileMover* m2 = second->GetComponent<FileMover>();
    EXPECT_EQ(m1->speed, 1.0f);
    EXPECT_EQ(m1->target.Get(), &first->Child(0));  // prefab paths stay inside each instance
    EXPECT_EQ(m1->peer.Get(), m1);                   // "" is the prefab root
    EXPECT_EQ(m2->speed, 9.0f);
    // The override uses a leading slash to reach an object outside its own instance.
    EXPECT_EQ(m2->target.Get(), first);
    EXPECT_EQ(second->Child(0).Name(), "Mark");
    EXPECT_EQ(second->Child(0).GetComponent<FilePart>()->weight, 5);
    EXPECT_EQ(first->Child(0).GetComponent<FilePart>()->weight, 1);
    // The prefab's reference says "Marker" and still finds the child that the override renamed to
    // "Mark", whereas User, in the scene itself, has to use the new name.
    EXPECT_EQ(m2->part.Get(), second->Child(0).GetComponent<FilePart>());
    // Children added by the scene come after those of the prefab.
    EXPECT_EQ(second->Child(1).Name(), "Extra");
    FileMover* user = SceneObject::Find("User")->GetComponent<FileMover>();
    // The id was given to the object, and peer resolves to the FileMover on it.
    EXPECT_EQ(user->peer.Get(), m1);
    EXPECT_EQ(user->target.Get(), &second->Child(0));
}

TEST_F(SceneFileLoaderTest, BadContentNamesFileObjectAndFieldAndFailsTheBuild) {
    // This prefab names itself, so only the depth limit ends its expansion; two cases below expect
    // that message.
    Write("prefabs/Loop.json", R"({"prefab": "prefabs/Loop"})");
    Index();
    struct Case {
        std::string text;
        std::string fragment;
    };
    const std::string part = R"({"name": "P", "components": [{"type": "FilePart"}]})";
    // The fragments show how a fault is located: nested objects by path ("A/B"), then the
    // component, the field and, in arrays, an index from 0, so "stops"[1] is the 3. The weight
    // 1e12 is a valid JSON number but far above the 2147483647 that a 32-bit int can hold.
    const std::vector<Case> cases = {
        {R"({"objects": [{"name": "A", "components": [{"type": "FileMover", "fields": {"speed": "fast"}}]}]})",
         R"(scenes/Bad.json: object "A": component FileMover: field "speed": expected a number, not a string)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FileMover", "fields": {"sped": 1}}]}]})",
         R"(object "A": component FileMover: field "sped": unknown field (known: speed, fast)"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         R"(object "A/B": component Nope: unknown component type)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FileMover", "fields": {"target": "Missing"}}]}]})",
         R"(field "target": no object "Missing" in the scene)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FileMover", "fields": {"part": "A"}}]}]})",
         R"(field "part": object "A" has nothing a Ref<FilePart> can point at)"},
        {R"({"objects": [)" + part + R"(, {"name": "A", "components": [{"type": "FileMover", "id": "m", "fields": {"part": {"id": "m"}}}]}]})",
         R"(field "part": id "m" is not a Ref<FilePart>)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FileMover", "fields": {"heading": "Up"}}]}]})",
         R"(field "heading": unknown value "Up" (values: Left, Right))"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FileMover", "fields": {"offset": [1, 2]}}]}]})",
         R"(field "offset": expected a Vec3)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FileMover", "fields": {"stops": ["A", 3]}}]}]})",
         R"(field "stops"[1]: expected a reference)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FilePart", "fields": {"weight": 1e12}}]}]})",
         R"(field "weight": expected a whole number in int range)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FileMover", "fields": {"asset": "nowhere.asset"}}]}]})",
         R"(field "asset": asset "nowhere.asset" not found)"},
        {R"({"objects": [{"name": "A", "layer": "Lava"}]})", R"(object "A": "layer" must be a layer name or 0..31)"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", R"(object "A": unknown member "colour")"},
        {R"({"objects": [{"tag": "x"}]})", R"(scenes/Bad.json: objects: an object needs a "name" string)"},
        {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})", R"(the id "x" is used twice)"},
        {R"({"objects": [{"name": "A", "transform": {"type": "FilePart"}}]})", R"("FilePart" is not a transform type)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})", R"(is set under "transform")"},
        {R"({"objects": [{"prefab": "prefabs/Nope"}]})", R"(prefab "prefabs/Nope" not found)"},
        {R"({"objects": [{"prefab": "prefabs/Loop"}]})", R"(nest deeper than 16)"},
        {R"({"objects": [{"prefab": "prefabs/Loop", "overrides": [{"path": "X"}]}]})", R"(nest deeper than 16)"},
        {R"({"objects": {"name": "A"}})", R"(the document must be an object with an "objects" array)"},
        {R"({"objects": [)", R"(scenes/Bad.json)"},
        {R"([1, 2])", R"(the document must be an object)"},
        {"", R"(scenes/Bad.json)"},
    };
    for (const Case& c : cases) {
        Engine::Instance().Reset();
        // Starts as true, so a builder that was never called fails the check as well.
        bool built = true;
        // BuildFromText needs a scene load in progress, so it runs inside a builder that Boot
        // calls. Boot itself still succeeds when the build fails, which is why the outcome is
        // passed out through built.
        Scenes::Register("Bad", [&built, &c] { built = SceneFileLoader::BuildFromText(c.text, "scenes/Bad.json"); });
        LogCapture capture;
        ASSERT_TRUE(Engine::Instance().Boot("Bad"));
        EXPECT_FALSE(built) << c.text;
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, c.fragment)) << c.text << "\nwanted: " << c.fragment;
    }
    // The last builder refers to built and c, which no longer exist after the loop, so it must not
    // stay registered.
    Scenes::Unregister("Bad");
}

TEST_F(SceneFileLoaderTest, BuildingOutsideASceneLoadIsRefused) {
    LogCapture capture;
    // The text is valid, so the refusal comes from the call being made while no scene is loading.
    EXPECT_FALSE(SceneFileLoader::BuildFromText(R"({"objects": [{"name": "A"}]})", "scenes/X.json"));
    EXPECT_EQ(SceneObject::Find("A"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(SceneFileLoaderTest, ABadSceneFileIsNotLoaded) {
    Write("build.json", R"({"scenes": ["Good", "Broken"]})");
    Write("scenes/Good.json", R"({"objects": [{"name": "Stays"}]})");
    Write("scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "FilePart", "fields": {"weight": "x"}}]}]})");
    Index();
    // Without a name, Boot starts the first scene listed in build.json, here Good.
    ASSERT_TRUE(Engine::Instance().Boot());
    LogCapture capture;
    SceneLoad& load = Scenes::LoadAsync("Broken");
    Frames(4);
    // Done does not mean loaded: the failed load also finishes, within four frames. The old scene
    // stays active with its objects, and no object of the broken one is left behind.
    EXPECT_TRUE(load.IsDone());
    EXPECT_EQ(Scenes::Active().Name, "Good");
    EXPECT_NE(SceneObject::Find("Stays"), nullptr);
    EXPECT_EQ(SceneObject::Find("A"), nullptr);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, R"(scenes/Broken.json: object "A": component FilePart)"));
}

TEST_F(SceneFileLoaderTest, RuntimePrefabTemplatesAreBuiltOnceAndCloned) {
    Write("prefabs/Part.json", R"({"name": "Part", "components": [{"type": "FilePart", "fields": {"weight": 3}}]})");
    Index();
    // The first request builds the template and the later one returns the same pointer, with or
    // without the .json ending. The template is inactive and Find does not see it, so CloneObject
    // is used to get a copy for the scene.
    SceneObject* prefab = SceneFileLoader::Prefab("prefabs/Part");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(SceneFileLoader::Prefab("prefabs/Part.json"), prefab);
    EXPECT_FALSE(prefab->ActiveInHierarchy());
    EXPECT_EQ(SceneObject::Find("Part"), nullptr);
    SceneObject& copy = CloneObject(*prefab);
    EXPECT_EQ(copy.Name(), "Part(Clone)");
    EXPECT_EQ(copy.GetComponent<FilePart>()->weight, 3);
    LogCapture capture;
    // A missing prefab gives a null pointer and one logged error, so callers have to check the
    // result before cloning.
    EXPECT_EQ(SceneFileLoader::Prefab("prefabs/Missing"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace tako::test
