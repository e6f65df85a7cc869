/*
 * Feeds small JSON scenes and prefabs to SceneLoader and checks the objects, fields, references,
 * ids and errors that come out. The ContentTest cases keep their JSON in memory: `content` holds
 * named scenes and prefabs, and a build places its result under `holder` or under a parent given
 * to it. The ContentFolderTest cases write the same kind of JSON to a temporary folder and reach
 * it through Resources, JsonSceneSource and Prefabs. Prefabs and assets have to be in place before
 * the build that names them. Probe, Peeker, OtherProbe and Picky are the components the scenes use
 * to make loaded values and hook timing visible.
 */
#include <filesystem>
#include <fstream>

#include "ContentTestSupport.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/Prefabs.h"
#include "platform/core/Transform.h"
#include "platform/io/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace tako::test {
namespace {

// Searches one level down and returns the first living child with the name, or null. A deeper
// object takes one call per level, as with "Axle" and then "Left" further down.
SceneObject* Live(SceneObject& parent, const std::string& name) {
    for (SceneObject* c : parent.Children()) {
        if (c->IsAlive() && c->Name() == name) return c;
    }
    return nullptr;
}

// Counts direct children that pass IsAlive(), so a child that is still listed but already
// destroyed does not count as left behind by a failed load.
int LiveChildren(const SceneObject& parent) {
    int n = 0;
    for (SceneObject* c : parent.Children()) n += c->IsAlive() ? 1 : 0;
    return n;
}

// One scene covers the value forms a field can take. The first Probe uses the long forms and the
// second the short or alternative ones, so both spellings of an asset, enum, colour and rotation
// go through the same fields.
TEST_F(ContentTest, EveryFieldKindIsRead) {
    // Both assets must exist before the build, because asset fields are looked up by it. The scene
    // names the first by its path without ".json" and the second by its bare name.
    Assets::Add(std::make_unique<TestAsset>("Slip", "effectors/Slip.json"));
    Assets::Add(std::make_unique<TestAsset>("Empty", "effectors/Empty.json"));
    const auto result = BuildHeld(R"({"objects": [
      {"name": "A", "tag": "Cube", "layer": "Node", "active": false,
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Probe", "enabled": false, "fields": {
          "flag": true, "count": 7, "speed": 2.5, "label": "hi", "offset": [1, 0, -1], "turn": {"quat": [0, 0, 0, 1]},
          "tint": "#FF000080", "mode": "Run", "numbers": [1, 2, 3],
          "settings": {"Weight": 4, "Who": {"ref": "B"}},
          "more": [{"Weight": 1}, {"Weight": 2, "Who": {"ref": "A"}}],
          "asset": {"asset": "effectors/Slip"}}},
        {"type": "Probe", "fields": {"mode": 1, "tint": [0, 1, 0], "asset": "Empty", "turn": [90, 0, 0]}}]},
      {"name": "B", "layer": 3}
    ]})");
    // An assertion rather than an expectation: the lines after it index into Roots, which would be
    // out of bounds after a failed load.
    ASSERT_TRUE(result.Ok) << result.Problem.Text();
    ASSERT_EQ(result.Roots.size(), 2u);
    SceneObject& a = *result.Roots[0];
    EXPECT_EQ(a.Tag(), "Cube");
    // The layer is given by name here and as the plain number 3 on "B"; both forms end up as a
    // layer index.
    EXPECT_EQ(a.Layer(), LayerMask::NameToLayer("Node"));
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(a.GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(SameRotation(a.GetTransform().LocalRotation(), Quat::Euler(0, 90, 0)));
    EXPECT_EQ(a.GetTransform().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(result.Roots[1]->Layer(), 3);

    const auto probes = a.GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    // The two Probes are told apart by position, so this relies on GetComponents returning them in
    // the order of the "components" array.
    const Probe& p = *probes[0];
    EXPECT_FALSE(p.IsEnabled());
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.label, "hi");
    EXPECT_EQ(p.offset, (Vec3{1, 0, -1}));
    EXPECT_FLOAT_EQ(p.tint.r, 1.0f);
    // The last two hex digits are alpha: 80 is 128, so the expected value is 128/255, about 0.502.
    // That fraction is not exact in a float, hence the tolerance.
    EXPECT_NEAR(p.tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(p.mode, Mode::Run);
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(p.settings.Weight, 4.0f);
    // "B" comes after "A" in the file, so this holds only if references are resolved once the
    // later objects exist too. It also shows that a reference inside a nested struct is followed.
    EXPECT_EQ(p.settings.Who.Get(), result.Roots[1]);
    ASSERT_EQ(p.more.size(), 2u);
    // The first list element leaves "Who" out and the second points back at the object that owns
    // the component, so an object may refer to itself.
    EXPECT_EQ(p.more[1].Who.Get(), &a);
    EXPECT_EQ(p.asset.Get()->Name(), "Slip");
    const Probe& q = *probes[1];
    EXPECT_TRUE(q.IsEnabled());
    // The scene gives this mode as the number 1, where the first Probe gave its mode by name.
    EXPECT_EQ(q.mode, Mode::Walk);
    EXPECT_FLOAT_EQ(q.tint.g, 1.0f);
    // The colour was written as three numbers, [0, 1, 0]; a missing fourth number leaves alpha at
    // 1.
    EXPECT_FLOAT_EQ(q.tint.a, 1.0f);
    EXPECT_EQ(q.asset.Get()->Name(), "Empty");
    // Three plain numbers for a rotation are Euler angles in degrees, while the first Probe used
    // the {"quat": ...} form. SameRotation compares the rotations instead of the raw components.
    EXPECT_TRUE(SameRotation(q.turn, Quat::Euler(90, 0, 0)));
}

// Covers the ways to write a reference: a path from the scene's roots, with or without a leading
// slash, and "#id" for an object or a component. The targets lie before and after the referring
// component, so the order in the file must not matter.
TEST_F(ContentTest, ReferencesResolveForwardBackwardByPathAndLocalId) {
    const auto result = BuildHeld(R"({"objects": [
      {"name": "First", "id": "first", "components": [
         {"type": "Probe", "id": "firstProbe", "fields": {
            "target": {"ref": "Last/Deep"}, "other": {"ref": "#second"}, "anything": {"ref": "#lastOther"},
            "targets": [{"ref": "#first"}, {"ref": "/Last"}, null, {"ref": "Last/Deep"}]}},
         {"type": "Probe", "id": "second", "fields": {"other": {"ref": "#firstProbe"}}}]},
      {"name": "Last", "components": [{"type": "Probe", "fields": {"target": {"ref": "First"}, "other": {"ref": "First"}}}],
       "children": [{"name": "Deep"}, {"name": "Deep", "components": [{"type": "OtherProbe", "id": "lastOther"}]}]}
    ]})");
    ASSERT_TRUE(result.Ok) << result.Problem.Text();
    SceneObject& first = *result.Roots[0];
    SceneObject& last = *result.Roots[1];
    const auto probes = first.GetComponents<Probe>();
    EXPECT_EQ(probes[0]->target.Get(), &last.Child(0));  // forward, first "Deep" in sibling order
    EXPECT_EQ(probes[0]->other.Get(), probes[1]);        // forward, a specific component by id
    // The id belongs to a component on the second "Deep", which the path "Last/Deep" cannot reach
    // because a path stops at the first sibling of that name.
    EXPECT_EQ(probes[0]->anything.Get(), last.Child(1).GetComponent<OtherProbe>());
    // The list keeps its length and order: a JSON null stays as an empty reference in third place
    // instead of being dropped, and "/Last" means the same object as "Last".
    EXPECT_EQ(probes[0]->targets, (std::vector<Ref<SceneObject>>{&first, &last, nullptr, &last.Child(0)}));
    EXPECT_EQ(probes[1]->other.Get(), probes[0]);  // backward
    const Probe& lastProbe = *last.GetComponent<Probe>();
    EXPECT_EQ(lastProbe.target.Get(), &first);
    EXPECT_EQ(lastProbe.other.Get(), probes[0]);  // a component field on an object: its first component of the type
}

// One row of the table below: the input of a load that must fail, followed by what the reported
// problem has to contain.
struct ErrorCase {
    const char* name;
    std::string scene;
    // Prefab name to JSON text, put into `content` for this row alone. Most rows leave it empty.
    std::map<std::string, std::string> prefabs;
    // The file that holds the faulty text, which is the prefab's file and not the scene's when the
    // mistake sits inside a prefab.
    std::string file;
    // Slash-separated path of the object in the built hierarchy, so a mistake in prefab P under
    // Holder reads "Holder/P/C". It is empty when the problem belongs to the file as a whole or
    // arises before an object has a name.
    std::string objectPath;
    // The component's own field, even when the bad value lies deeper: a bad "Who" inside
    // "settings" is reported as "settings". Empty for problems outside a component's fields.
    std::string field;
    std::string message;  // a fragment of the message
};

// Runs each row through the same checks. A load has to fail with one logged error that leads to
// the right file, object and field, and it must leave no objects behind.
TEST_F(ContentTest, BadFilesFailWithOneErrorNamingFileObjectAndField) {
    // Each row should contain a single mistake, since the loader reports one problem per load and
    // a second mistake could hide the intended one. In the cycle row, scene places P, P places Q
    // and Q places P again; the closing placement is written in Q, so the expected file is
    // prefabs/Q.json and the path is "P/Q".
    const std::vector<ErrorCase> cases = {
        {"unknown component type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         {}, "scenes/Test.json", "A/B", "", "unknown component type \"Nope\""},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"sped": 1}}]}]})",
         {}, "scenes/Test.json", "A", "sped", "unknown field of Probe"},
        {"wrong value kind", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
         {}, "scenes/Test.json", "A", "speed", "expects float, got a string"},
        {"wrong kind inside a list", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, 2.5]}}]}]})",
         {}, "scenes/Test.json", "A", "numbers", "expects an integer"},
        {"unknown enum name", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mode": "Fly"}}]}]})",
         {}, "scenes/Test.json", "A", "mode", "unknown value \"Fly\""},
        {"unresolvable path", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": {"ref": "A/Missing"}}}]}]})",
         {}, "scenes/Test.json", "A", "target", "unresolvable reference \"A/Missing\""},
        {"unresolvable local id", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"settings": {"Who": {"ref": "#x"}}}}]}]})",
         {}, "scenes/Test.json", "A", "settings", "no such local id"},
        {"component reference without a fitting component", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": {"ref": "B"}}}]}, {"name": "B"}]})",
         {}, "scenes/Test.json", "A", "other", "no component that fits Ref<Probe>"},
        {"id of the wrong component type", R"({"objects": [{"name": "A", "components": [{"type": "OtherProbe", "id": "o"}, {"type": "Probe", "fields": {"other": {"ref": "#o"}}}]}]})",
         {}, "scenes/Test.json", "A", "other", "does not fit Ref<Probe>"},
        {"unknown asset", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"asset": {"asset": "effectors/None"}}}]}]})",
         {}, "scenes/Test.json", "A", "asset", "unknown asset \"effectors/None\""},
        {"unknown layer", R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": "Nodes"}]}]})",
         {}, "scenes/Test.json", "A/B", "", "unknown layer \"Nodes\""},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", {}, "scenes/Test.json", "A", "", "0..31"},
        {"missing prefab", R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/Ghost"}]}]})",
         {}, "scenes/Test.json", "A", "", "missing prefab \"Ghost\""},
        {"duplicate local id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "components": [{"type": "Probe", "id": "x"}]}]})",
         {}, "scenes/Test.json", "B", "", "duplicate local id \"x\""},
        {"prefab cycle", R"({"objects": [{"prefab": "P"}]})",
         {{"P", R"({"name": "P", "children": [{"prefab": "Q"}]})"}, {"Q", R"({"name": "Q", "children": [{"prefab": "prefabs/P"}]})"}},
         "prefabs/Q.json", "P/Q", "", "prefab cycle: P -> Q -> P"},
        {"error inside a prefab names the prefab file", R"({"objects": [{"name": "Holder", "children": [{"prefab": "P"}]}]})",
         {{"P", R"({"name": "P", "children": [{"name": "C", "components": [{"type": "Probe", "fields": {"count": true}}]}]})"}},
         "prefabs/P.json", "Holder/P/C", "count", "expects int, got a bool"},
        {"override path not in the prefab", R"({"objects": [{"prefab": "P", "overrides": [{"path": "X", "type": "Probe", "fields": {}}]}]})",
         {{"P", R"({"name": "P"})"}}, "scenes/Test.json", "P", "", "no object \"X\""},
        {"override of a component the object lacks", R"({"objects": [{"prefab": "P", "overrides": [{"type": "Probe", "fields": {"count": 1}}]}]})",
         {{"P", R"({"name": "P"})"}}, "scenes/Test.json", "P", "", "has no Probe"},
        {"unknown key", R"({"objects": [{"name": "A", "childs": []}]})", {}, "scenes/Test.json", "A", "", "unknown key \"childs\""},
        {"missing scene prefab", R"({"prefabs": {"Post": {"name": "Post"}}, "objects": [{"prefab": "#Pole"}]})",
         {}, "scenes/Test.json", "", "", "no scene prefab \"Pole\""},
        {"scene prefab placed from a prefab file", R"({"prefabs": {"Post": {"name": "Post"}}, "objects": [{"prefab": "P"}]})",
         {{"P", R"({"name": "P", "children": [{"prefab": "#Post"}]})"}}, "prefabs/P.json", "P", "", "only its scene file can place"},
        {"error inside a scene prefab names the scene and its pointer",
         R"({"prefabs": {"Post": {"name": "Post", "components": [{"type": "Probe", "fields": {"count": "x"}}]}},
             "objects": [{"prefab": "#Post"}]})",
         {}, "scenes/Test.json", "Post", "count", "expects int"},
        {"scene prefab cycle", R"({"prefabs": {"A": {"name": "A", "children": [{"prefab": "#B"}]}, "B": {"prefab": "#A"}},
             "objects": [{"prefab": "#A"}]})", {}, "scenes/Test.json", "A", "", "prefab cycle: #A -> #B -> #A"},
        {"path below an id that is not there", R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Probe", "fields": {"target": {"ref": "#a/Missing"}}}]}]})",
         {}, "scenes/Test.json", "A", "target", "unresolvable reference \"#a/Missing\""},
        {"path below a component's id", R"({"objects": [{"name": "A", "components": [{"type": "OtherProbe", "id": "o"}, {"type": "Probe", "fields": {"target": {"ref": "#o/B"}}}]}]})",
         {}, "scenes/Test.json", "A", "target", "continues a path from a component's id"},
        {"scene prefabs not an object", R"({"prefabs": [], "objects": []})", {}, "scenes/Test.json", "", "", "\"prefabs\" must be an object"},
        {"syntax error with its position", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", {}, "scenes/Test.json", "", "", "line 2"},
        {"not a scene", R"([1, 2])", {}, "scenes/Test.json", "", "", "a scene file is an object"},
    };
    for (const ErrorCase& c : cases) {
        // Adds the row's name to failure output; without it a failed check would not tell which
        // row it came from.
        SCOPED_TRACE(c.name);
        // The rows share `content`, and several define a different "P". Inserting into a map keeps
        // an entry that already has the key, so without the clear a later row would run against an
        // earlier row's prefab.
        content.prefabs.clear();
        content.prefabs.insert(c.prefabs.begin(), c.prefabs.end());
        // Created inside the loop, so the count of errors below starts afresh for each row.
        LogCapture capture;
        const SceneLoadResult result = BuildHeld(c.scene);
        // A row that loads by mistake ends the whole test here, because the checks after it need a
        // filled-in Problem. Rows after it are then not run.
        ASSERT_FALSE(result.Ok);
        EXPECT_EQ(result.Problem.File, c.file);
        EXPECT_EQ(result.Problem.ObjectPath, c.objectPath);
        EXPECT_EQ(result.Problem.Field, c.field);
        EXPECT_NE(result.Problem.Message.find(c.message), std::string::npos) << result.Problem.Message;
        // Exactly one error, and the next check wants it to be the text of the returned problem,
        // so the log and the result cannot tell different stories.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, result.Problem.Text()));
        EXPECT_EQ(LiveChildren(*holder), 0) << "nothing half-built stays";
    }
}

// The pointer goes further than the field name. Its indexes count from zero: objects/1 is "B",
// components/0 its Probe, and more/1 the second list element, where "Weight" holds a string.
TEST_F(ContentTest, ErrorTextCarriesTheJsonPointer) {
    const auto result = BuildHeld(R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Probe", "fields": {"more": [{}, {"Weight": "x"}]}}]}]})");
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Problem.Text(),
              "scenes/Test.json object \"B\", component Probe, field \"more\" (at /objects/1/components/0/fields/more/1/Weight): "
              "expects float, got a string");
}

// Tries the limits on object count, nesting, prefab depth and file size in turn. Builds that need
// their own limits call SceneLoader::Build directly.
TEST_F(ContentTest, LimitsStopHugeOrDeepFiles) {
    // Despite its name this prefab makes six objects: the root and five children.
    content.prefabs["Ten"] = R"({"name": "T", "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"}]})";
    // One root and three copies of six objects make 19. No single file lists more than ten
    // objects, so the limit is passed only when placed prefabs are counted too.
    content.prefabs["Fan"] = R"({"name": "F", "children": [{"prefab": "Ten"}, {"prefab": "Ten"}, {"prefab": "Ten"}]})";
    SceneLimits limits;
    limits.MaxEntities = 10;
    // The direct Build calls below take the parent as an argument, so it has to be set here before
    // the first of them.
    holder = &SceneObject::CreateTemplate("holder");
    auto result = SceneLoader::Build(R"({"objects": [{"prefab": "Fan"}]})", "scenes/Test.json", holder, content.Reader(), limits);
    ASSERT_FALSE(result.Ok);
    EXPECT_NE(result.Problem.Message.find("more than 10 objects"), std::string::npos);
    EXPECT_EQ(LiveChildren(*holder), 0);

    // Builds 100 objects nested in one another. Each step opens an object and its "children"
    // array, and the closing loop adds one "]}" per step, so the JSON is balanced and depth is its
    // only problem.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 100; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 100; ++i) deep += "]}";
    deep += "]}";
    result = BuildHeld(deep);
    ASSERT_FALSE(result.Ok);
    EXPECT_NE(result.Problem.Message.find("nesting deeper"), std::string::npos);

    // A prefab seen before (and copied from then on) still counts its own nesting where it is placed again.
    content.prefabs["C"] = R"({"name": "C"})";
    content.prefabs["B"] = R"({"name": "B", "children": [{"prefab": "C"}]})";
    content.prefabs["A"] = R"({"name": "A", "children": [{"prefab": "B"}]})";
    // Starts again from the defaults, so the limit of ten objects set above does not carry over
    // into the depth checks.
    limits = SceneLimits{};
    limits.MaxPrefabDepth = 2;
    // B places C, which makes a depth of 2 and just fits the limit. Placing B twice also takes the
    // path where a known prefab is placed again.
    result = SceneLoader::Build(R"({"objects": [{"prefab": "B"}, {"prefab": "B"}]})", "scenes/Test.json", holder,
                                content.Reader(), limits);
    EXPECT_TRUE(result.Ok) << result.Problem.Text();
    // Now A places B and B places C, a depth of 3. B was already seen at the top level, so the
    // failure depends on adding its own nesting to the place where it is used.
    result = SceneLoader::Build(R"({"objects": [{"prefab": "B"}, {"prefab": "A"}]})", "scenes/Test.json", holder,
                                content.Reader(), limits);
    ASSERT_FALSE(result.Ok);
    EXPECT_NE(result.Problem.Message.find("nested deeper than 2"), std::string::npos) << result.Problem.Message;

    limits = SceneLimits{};
    // The scene below is valid but 15 characters long, so its size is the one reason to refuse it.
    limits.MaxBytes = 10;
    result = SceneLoader::Build(R"({"objects": []})", "scenes/Test.json", holder, content.Reader(), limits);
    EXPECT_FALSE(result.Ok);
}

// Three layers set values on the same objects: the Wheel prefab, the Cart prefab that places it
// twice, and the scene that places Cart. The outermost layer that mentions a value wins, and
// values it does not mention come through from further in.
TEST_F(ContentTest, PrefabInstancesTakeOverridesAtDepthAndNest) {
    // "#self" and "Hub" are meant relative to this prefab, so each placed wheel must end up
    // pointing at itself and at its own hub.
    content.prefabs["Wheel"] = R"({"name": "Wheel", "id": "self", "components": [
        {"type": "Probe", "fields": {"count": 1, "label": "wheel", "target": {"ref": "#self"}, "other": {"ref": "Hub"}}}],
        "children": [{"name": "Hub", "components": [{"type": "Probe", "fields": {"count": 2}}]}]})";
    // The same prefab is named once as "Wheel" and once as "prefabs/Wheel.json". The two copies
    // get different names, which is what lets override paths tell them apart. The right one starts
    // inactive and with a hub count of 20.
    content.prefabs["Cart"] = R"({"name": "Cart", "components": [{"type": "Probe", "fields": {"label": "cart"}}],
        "children": [{"name": "Axle", "children": [
           {"prefab": "Wheel", "name": "Left", "transform": {"position": [-1, 0, 0]}},
           {"prefab": "prefabs/Wheel.json", "name": "Right", "active": false,
            "overrides": [{"path": "Hub", "type": "Probe", "fields": {"count": 20}}]}]}]})";
    // The overrides reach through both prefabs by instance names, as in "Axle/Left/Hub". They
    // change fields and active state and add children and components, whereas "components" and
    // "children" on the instance itself add to its root.
    const auto result = BuildHeld(R"({"objects": [
      {"name": "Goal"},
      {"prefab": "Cart", "name": "MyCart", "tag": "Player", "layer": "Player", "transform": {"position": [5, 0, 0]},
       "overrides": [
         {"path": "Axle/Left/Hub", "type": "Probe", "fields": {"count": 99, "target": {"ref": "Goal"}}},
         {"path": "Axle/Right", "active": true, "type": "Probe", "fields": {"label": "right"}},
         {"path": "Axle", "children": [{"name": "Extra"}], "components": [{"type": "OtherProbe"}]}],
       "components": [{"type": "OtherProbe"}],
       "children": [{"name": "Added", "components": [{"type": "Probe", "fields": {"target": {"ref": "MyCart/Axle/Right"}}}]}]}
    ]})");
    ASSERT_TRUE(result.Ok) << result.Problem.Text();
    SceneObject& goal = *result.Roots[0];
    SceneObject& cart = *result.Roots[1];
    EXPECT_EQ(cart.Name(), "MyCart");
    EXPECT_EQ(cart.Tag(), "Player");
    EXPECT_EQ(cart.Layer(), LayerMask::NameToLayer("Player"));
    EXPECT_EQ(cart.GetTransform().LocalPosition(), (Vec3{5, 0, 0}));
    // The scene adds components to the cart without touching its label, so Cart's own value has to
    // survive.
    EXPECT_EQ(cart.GetComponent<Probe>()->label, "cart");
    EXPECT_NE(cart.GetComponent<OtherProbe>(), nullptr);
    SceneObject& axle = *Live(cart, "Axle");
    EXPECT_NE(axle.GetComponent<OtherProbe>(), nullptr);
    EXPECT_NE(Live(axle, "Extra"), nullptr);
    SceneObject& left = *Live(axle, "Left");
    SceneObject& right = *Live(axle, "Right");
    EXPECT_EQ(left.GetTransform().LocalPosition(), (Vec3{-1, 0, 0}));
    EXPECT_TRUE(right.ActiveSelf());  // the scene's override wins over the cart's
    EXPECT_EQ(right.GetComponent<Probe>()->label, "right");
    // The scene relabels the right wheel alone; the left one keeping "wheel" shows that the two
    // copies do not share field values.
    EXPECT_EQ(left.GetComponent<Probe>()->label, "wheel");
    // References inside a prefab resolve per instance.
    EXPECT_EQ(left.GetComponent<Probe>()->target.Get(), &left);
    EXPECT_EQ(right.GetComponent<Probe>()->target.Get(), &right);
    EXPECT_EQ(left.GetComponent<Probe>()->other.Get(), Live(left, "Hub")->GetComponent<Probe>());
    const Probe& leftHub = *Live(left, "Hub")->GetComponent<Probe>();
    // Wheel says 2 and the scene says 99 for the left hub. The right hub below has no scene
    // override, so there Cart's 20 replaces Wheel's 2.
    EXPECT_EQ(leftHub.count, 99);
    EXPECT_EQ(leftHub.target.Get(), &goal);  // an override resolves in the scene that wrote it
    EXPECT_EQ(Live(right, "Hub")->GetComponent<Probe>()->count, 20);
    // The scene's path uses the name given to the instance, "MyCart", not the prefab's "Cart", and
    // it reaches an object made by a prefab inside that prefab.
    EXPECT_EQ(Live(cart, "Added")->GetComponent<Probe>()->target.Get(), &right);
}

// A scene's own prefabs: placed as "#Name" with only what differs, paths inside them start below their root,
// they may be instances of prefab files and of each other, and "#id/Child" reaches below an instance by its id.
TEST_F(ContentTest, ScenePrefabsPlaceCopiesWithWhatDiffers) {
    // The innermost layer: Bulb's count of 1 comes from here, and its label and target are added
    // by "Post" in the scene.
    content.prefabs["Lamp"] = R"({"name": "Lamp", "children": [{"name": "Bulb", "components": [{"type": "Probe", "fields": {"count": 1}}]}]})";
    // P2 is built through a chain: the file prefab Lamp, then Post, then TallPost, then the
    // instance in the scene. P1 skips TallPost, which makes it the plain copy to compare with.
    const auto result = BuildHeld(R"({
      "prefabs": {
        "Post": {"prefab": "Lamp", "name": "Post", "tag": "Cube",
                 "overrides": [{"path": "Bulb", "type": "Probe", "fields": {"label": "post", "target": {"ref": "Bulb"}}}],
                 "components": [{"type": "Probe", "fields": {"other": {"ref": "Bulb"}}}]},
        "TallPost": {"prefab": "#Post", "transform": {"scale": [1, 3, 1]}}
      },
      "objects": [
        {"name": "Street", "children": [
          {"prefab": "#Post", "name": "P1", "id": "p1", "transform": {"position": [1, 0, 0]}},
          {"prefab": "#TallPost", "name": "P2", "id": "p2",
           "overrides": [{"path": "Bulb", "type": "Probe", "fields": {"count": 7}}]}]},
        {"name": "Watcher", "components": [{"type": "Probe", "fields": {"target": {"ref": "#p2/Bulb"}, "other": {"ref": "#p1/Bulb"}}}]}
      ]})");
    ASSERT_TRUE(result.Ok) << result.Problem.Text();
    SceneObject& street = *result.Roots[0];
    SceneObject& p1 = *Live(street, "P1");
    SceneObject& p2 = *Live(street, "P2");
    EXPECT_EQ(p1.Tag(), "Cube");
    // The tag is written in Post, and TallPost says nothing about it, so it has to pass through
    // TallPost to P2.
    EXPECT_EQ(p2.Tag(), "Cube");
    EXPECT_EQ(p1.GetTransform().LocalPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(p2.GetTransform().LocalScale(), (Vec3{1, 3, 1}));
    SceneObject& bulb1 = *Live(p1, "Bulb");
    SceneObject& bulb2 = *Live(p2, "Bulb");
    EXPECT_EQ(bulb1.GetComponent<Probe>()->label, "post");
    // Still Lamp's value: the count of 7 written for P2's bulb must not leak into the other copy.
    EXPECT_EQ(bulb1.GetComponent<Probe>()->count, 1);
    EXPECT_EQ(bulb2.GetComponent<Probe>()->count, 7);
    // Paths written in the scene prefab resolve in each copy.
    EXPECT_EQ(bulb1.GetComponent<Probe>()->target.Get(), &bulb1);
    EXPECT_EQ(bulb2.GetComponent<Probe>()->target.Get(), &bulb2);
    // This Probe sits on the post itself and was added by Post, so its path "Bulb" has to lead to
    // the bulb of P2 and not to the one in P1.
    EXPECT_EQ(p2.GetComponent<Probe>()->other.Get(), bulb2.GetComponent<Probe>());
    const Probe& watcher = *result.Roots[1]->GetComponent<Probe>();
    // Both bulbs have the same name, so the id before the slash picks the instance and the rest is
    // a path below it. The next check ends in a component: the field's type selects the Probe on
    // that bulb.
    EXPECT_EQ(watcher.target.Get(), &bulb2);
    EXPECT_EQ(watcher.other.Get(), bulb1.GetComponent<Probe>());
}

// Object and component ids have to rise in the order of a walk through the hierarchy, including
// the part that comes from a prefab. "A" is also referenced from "B", which must not disturb the
// order.
TEST_F(ContentTest, IdsFollowHierarchyOrder) {
    content.prefabs["P"] = R"({"name": "P", "components": [{"type": "Probe"}], "children": [{"name": "PC"}]})";
    const auto result = BuildHeld(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe"}, {"type": "OtherProbe"}], "children": [
        {"name": "A1", "components": [{"type": "Probe"}]}, {"prefab": "P"}]},
      {"name": "B", "components": [{"type": "Probe", "fields": {"target": {"ref": "A"}}}]}
    ]})");
    ASSERT_TRUE(result.Ok) << result.Problem.Text();
    std::vector<int> ids;
    for (SceneObject* root : result.Roots) {
        // Records an object's id and then those of its components before the walk moves on to the
        // next object, which is the order the ids are expected to follow.
        root->VisitSubtree(true, [&ids](const SceneObject& o) {
            ids.push_back(o.Id());
            for (int i = 0; i < o.ComponentCount(); ++i) ids.push_back(o.ComponentAt(i).Id());
            return true;
        });
    }
    // Five objects and the five components written in the JSON make ten; the other five are one
    // more component per object, which fits a Transform being counted among the components.
    ASSERT_EQ(ids.size(), 15u);
    // Starts at 1 because each id is compared with the one before it. Strictly rising ids also
    // rule out duplicates.
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]) << i;
}

// The watcher stands before the object it watches, so a loader that ran hooks object by object
// would run the watcher's hook before the later Probe had its speed. Seeing 3.5 means fields and
// references were complete first.
TEST_F(ContentTest, FieldsAreFilledBeforeAnyCreated) {
    ASSERT_TRUE(Boot(R"({"objects": [
      {"name": "Watcher", "components": [{"type": "Peeker", "fields": {"watched": {"ref": "Later"}}}]},
      {"name": "Later", "components": [{"type": "Probe", "fields": {"speed": 3.5}}]}
    ]})"));
    SceneObject* watcher = SceneObject::Find("Watcher");
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(watcher->GetComponent<Peeker>()->createdRan);
    EXPECT_FLOAT_EQ(watcher->GetComponent<Peeker>()->seenSpeed, 3.5f);
}

// The same promise as for a booted scene, but with a parent that is already active, where new
// objects could otherwise wake up as soon as they are attached.
TEST_F(ContentTest, LoadingIntoALiveParentHoldsHooksUntilFieldsAreFilled) {
    SceneObject& parent = SceneObject::Create("Parent");
    ASSERT_TRUE(Boot(R"({"objects": []})"));
    SceneObject& live = SceneObject::Create("Live");
    (void)parent;
    // Passes the live parent itself instead of a template holder, so the loaded objects become
    // part of the running scene.
    const auto result = SceneLoader::Build(R"({"objects": [
      {"name": "Watcher", "components": [{"type": "Peeker", "fields": {"watched": {"ref": "Later"}}}]},
      {"name": "Later", "components": [{"type": "Probe", "fields": {"speed": 1.5}}]}]})",
                                           "scenes/Extra.json", &live, content.Reader());
    ASSERT_TRUE(result.Ok) << result.Problem.Text();
    const Peeker& peeker = *result.Roots[0]->GetComponent<Peeker>();
    EXPECT_TRUE(result.Roots[0]->ActiveInHierarchy());
    // No frame is run between Build and this check, so the hooks have to be finished when Build
    // returns.
    EXPECT_TRUE(peeker.createdRan);
    EXPECT_FLOAT_EQ(peeker.seenSpeed, 1.5f);

    // A file that fails after its objects exist: no hook runs and nothing stays below the parent.
    Peeker::createdCount = 0;
    // The first load's objects are still below the parent, so the comparison is with this number
    // and not with zero.
    const int before = LiveChildren(live);
    // The Peeker is fine and listed first; the failure comes from Picky refusing -1. That makes
    // the load fail late, with a component present whose hook could have run.
    const auto bad = SceneLoader::Build(R"({"objects": [
      {"name": "W", "components": [{"type": "Peeker"}, {"type": "Picky", "fields": {"value": -1}}]}]})",
                                        "scenes/Extra.json", &live, content.Reader());
    ASSERT_FALSE(bad.Ok);
    EXPECT_EQ(bad.Problem.Message, "negative value");
    EXPECT_EQ(bad.Problem.ObjectPath, "W");
    EXPECT_EQ(bad.Problem.Field, "value");
    EXPECT_EQ(Peeker::createdCount, 0);
    EXPECT_EQ(LiveChildren(live), before);
}

// Loads scenes by name while the engine is running: first one that cannot be built, which must
// leave the current scene as it was, then one that replaces it.
TEST_F(ContentTest, SceneLoadByNameActivatesTheLoadedObjects) {
    content.scenes["Other"] = R"({"objects": [{"name": "Camera", "children": [{"name": "Main", "components": [{"type": "Peeker"}]}]}]})";
    content.scenes["Broken"] = R"({"objects": [{"name": "X", "components": [{"type": "Missing"}]}]})";
    ASSERT_TRUE(Boot(R"({"objects": [{"name": "Start"}]})"));
    {
        LogCapture capture;
        Scenes::Load("Broken");
        // Load does not have to finish within the call, so a few frames are run before the outcome
        // is looked at.
        for (int i = 0; i < 4; ++i) Engine::Instance().Frame(0.02);
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "scenes/Broken.json object \"X\""));
        // "Test" is the scene started by Boot. It stays active and keeps its objects, and nothing
        // of the broken scene can be found.
        EXPECT_EQ(Scenes::Active().Name, "Test");
        EXPECT_NE(SceneObject::Find("Start"), nullptr);
        EXPECT_EQ(SceneObject::Find("X"), nullptr);
    }
    Scenes::Load("Other");
    for (int i = 0; i < 4; ++i) Engine::Instance().Frame(0.02);
    EXPECT_EQ(Scenes::Active().Name, "Other");
    // After a good load the old scene's objects are gone, in contrast to the failed load above.
    EXPECT_EQ(SceneObject::Find("Start"), nullptr);
    SceneObject* main = SceneObject::Find("Camera/Main");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->GetComponent<Peeker>()->createdRan);
}

// An object can get a RectTransform in two ways: through the "rect" key, or by listing the type
// among its components. In both cases it takes the place of the object's transform.
TEST_F(ContentTest, RectKeyMakesARectTransform) {
    // Has to come before the build, which looks up "RectTransform" by its type name.
    RegisterUiTypes();
    const auto result = BuildHeld(R"({"objects": [{"name": "Panel",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [-20, -10]},
      "children": [{"name": "Label", "components": [{"type": "RectTransform", "fields": {"SizeDelta": [50, 60]}}]}]}]})");
    ASSERT_TRUE(result.Ok) << result.Problem.Text();
    // GetTransform returns the base type, so the cast is what shows which kind of transform was
    // made; it gives null for a plain one.
    auto* rect = dynamic_cast<RectTransform*>(&result.Roots[0]->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(rect->Pivot(), (Vec2{0, 1}));
    EXPECT_EQ(rect->SizeDelta(), (Vec2{-20, -10}));
    auto* label = dynamic_cast<RectTransform*>(&result.Roots[0]->Child(0).GetTransform());
    ASSERT_NE(label, nullptr);
    // Here the size comes from a component field, spelled "SizeDelta", while the "rect" key above
    // uses "sizeDelta".
    EXPECT_EQ(label->SizeDelta(), (Vec2{50, 60}));

    // A misspelled key inside "rect" fails the load instead of being ignored.
    const auto bad = BuildHeld(R"({"objects": [{"name": "Panel", "rect": {"anchor": [0, 0]}}]})");
    ASSERT_FALSE(bad.Ok);
    EXPECT_NE(bad.Problem.Message.find("unknown rect key \"anchor\""), std::string::npos);
}

// Scenes and prefabs from a content folder on disk, through Resources.
class ContentFolderTest : public ContentTest {
protected:
    // Lays out a content folder first and then points Resources at it, so the files are there by
    // the time the scene source is installed.
    void SetUp() override {
        ContentTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Clearing the folder next removes what an earlier run with the same id may have
        // left.
        root = std::filesystem::temp_directory_path() / ("tako-content-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        Write("build.json", R"({"scenes": ["Disk"]})");
        Write("scenes/Disk.json", R"({"objects": [{"name": "Spawner"}, {"prefab": "Crate", "name": "Placed"}]})");
        // The prefab points in both directions: the root at itself and its lid, and the lid's
        // Peeker at ".", which stands for the prefab's root.
        Write("prefabs/Crate.json", R"({"name": "Crate", "id": "me", "components": [
            {"type": "Probe", "fields": {"target": {"ref": "#me"}, "other": {"ref": "Lid"}}}],
            "children": [{"name": "Lid", "components": [{"type": "Probe", "fields": {"count": 4}}, {"type": "Peeker", "fields": {"watched": {"ref": "."}}}]}]})");
        Resources::SetContentRoot(root);
        JsonSceneSource::Install();
    }
    // Prefabs, scene source and content root outlive a single test, so they are reset here before
    // the folder they refer to is deleted; the base fixture goes last, mirroring SetUp.
    void TearDown() override {
        Prefabs::Clear();
        Scenes::RemoveSource(JsonSceneSource::Instance());
        Resources::Reset();
        std::filesystem::remove_all(root);
        ContentTest::TearDown();
    }
    // The stream is a temporary, so the file is closed when the statement ends and can be read
    // straight after. It does not create folders, which is why SetUp makes them first.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

    std::filesystem::path root;
};

// Goes the whole way from files on disk to a booted scene, including a prefab that the scene
// places under another name.
TEST_F(ContentFolderTest, JsonSceneSourceLoadsScenesAndPrefabsFromTheFolder) {
    EXPECT_TRUE(Scenes::Exists("Disk"));
    EXPECT_FALSE(Scenes::Exists("Nope"));
    // A name that climbs out of the scenes folder does not count as a scene.
    EXPECT_FALSE(JsonSceneSource::Instance().HasScene("../Disk"));
    ASSERT_TRUE(Engine::Instance().Boot("Disk"));
    SceneObject* placed = SceneObject::Find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<Probe>()->target.Get(), placed);
    const Peeker& peeker = *placed->Child(0).GetComponent<Peeker>();
    EXPECT_TRUE(peeker.createdRan);
    // The crate gives its root Probe no speed, so zero is what the hook should see. The next check
    // shows that "." led to that Probe.
    EXPECT_FLOAT_EQ(peeker.seenSpeed, 0.0f);
    EXPECT_EQ(peeker.watched.Get(), placed->GetComponent<Probe>());
}

// Creates objects from a prefab at run time. Each copy needs its own references, ids and finished
// hooks, and a missing prefab gives null and an error in the log.
TEST_F(ContentFolderTest, PrefabsInstantiateCopiesWithRemappedReferences) {
    ASSERT_TRUE(Engine::Instance().Boot("Disk"));
    SceneObject* spawner = SceneObject::Find("Spawner");
    // Taken before the first copy is made, to show further down that the copies get fresh ids.
    const int before = EngineObject::PeekNextId();
    SceneObject* a = Prefabs::Instantiate("Crate", spawner);
    // The second call names the same prefab with its folder and gives a position and rotation
    // instead of a parent.
    SceneObject* b = Prefabs::Instantiate("prefabs/Crate", Vec3{1, 2, 3}, Quat::Identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Name(), "Crate(Clone)");
    EXPECT_EQ(a->Parent(), spawner);
    EXPECT_EQ(b->GetTransform().Position(), (Vec3{1, 2, 3}));
    EXPECT_GT(a->Id(), before);
    // Ids rise from a parent to its child, and the whole first copy comes before the second one.
    EXPECT_LT(a->Id(), a->Child(0).Id());
    EXPECT_LT(a->Child(0).Id(), b->Id());
    // "#me" has to mean the new copy, not the crate the scene placed earlier or the other copy.
    EXPECT_EQ(a->GetComponent<Probe>()->target.Get(), a);
    EXPECT_EQ(b->GetComponent<Probe>()->other.Get(), b->Child(0).GetComponent<Probe>());
    EXPECT_TRUE(a->Child(0).GetComponent<Peeker>()->createdRan);
    EXPECT_EQ(a->Child(0).GetComponent<Probe>()->count, 4);

    // Starts after the successful calls, so the error found below comes from the "Ghost" request.
    LogCapture capture;
    EXPECT_EQ(Prefabs::Instantiate("Ghost"), nullptr);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "missing prefab \"Ghost\""));
}

}  // namespace
}  // namespace tako::test
