/*
 * Shared support for tests that build scenes from JSON text. The component types publish field
 * lists so the loader can fill them by name, and ContentTest registers them after resetting the
 * engine. A test hands its text to BuildHeld, which builds below a template holder, or to Boot,
 * which stores it as scene "Test" and starts the engine on it. Both paths take prefab text from
 * the same MemoryContent, so prefabs must be put in its map before building.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/SceneLoader.h"
#include "platform/core/Asset.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"

namespace tako::test {

class TestAsset : public Asset {
public:
    using Asset::Asset;
};

enum class Mode { Idle, Walk, Run };

// Because it has a field list of its own, Probe can hold it both as one value and as list entries,
// which puts the reference in Who one level below the component.
struct Settings {
    float Weight = 0.0f;
    Ref<SceneObject> Who;
    static void Fields(FieldList<Settings>& f) { f.Add("Weight", &Settings::Weight).Add("Who", &Settings::Who); }
};

// A component with one field of every kind.
class Probe : public Component {
    TAKO_COMPONENT(Probe, Component)

public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Vec3 offset{};
    Quat turn = Quat::Identity();
    Color tint{};
    Mode mode = Mode::Idle;
    Ref<SceneObject> target;
    Ref<Probe> other;
    Ref<Component> anything;
    std::vector<Ref<SceneObject>> targets;
    std::vector<int> numbers;
    Settings settings;
    std::vector<Settings> more;
    AssetRef<TestAsset> asset;

    static void Fields(FieldList<Probe>& f) {
        // The enum names stand in the order of the enumerators, so a name's position is its value:
        // "Run" is at index 2, which is Mode::Run.
        f.Add("flag", &Probe::flag)
            .Add("count", &Probe::count)
            .Add("speed", &Probe::speed)
            .Add("label", &Probe::label)
            .Add("offset", &Probe::offset)
            .Add("turn", &Probe::turn)
            .Add("tint", &Probe::tint)
            .Enum("mode", &Probe::mode, {"Idle", "Walk", "Run"})
            .Add("target", &Probe::target)
            .Add("other", &Probe::other)
            .Add("anything", &Probe::anything)
            .Add("targets", &Probe::targets)
            .Add("numbers", &Probe::numbers)
            .Add("settings", &Probe::settings)
            .Add("more", &Probe::more)
            .Add("asset", &Probe::asset);
    }
};

// A field whose setter refuses some values by throwing.
class Picky : public Component {
    TAKO_COMPONENT(Picky, Component)

public:
    int Value() const { return _value; }
    void SetValue(int v) {
        // Throws before the assignment, so a refused value leaves _value as it was.
        if (v < 0) throw std::invalid_argument("negative value");
        _value = v;
    }
    static void Fields(FieldList<Picky>& f) { f.Property("value", &Picky::Value, &Picky::SetValue); }

private:
    int _value = 0;
};

class OtherProbe : public Component {
    TAKO_COMPONENT(OtherProbe, Component)
};

// Reads another object's authored field in Created().
class Peeker : public Component {
    TAKO_COMPONENT(Peeker, Component)

public:
    Ref<Probe> watched;
    // Starts at -1, while Created() stores -2 when watched is empty, so a failing check tells a
    // hook that did not run from one that ran without its reference.
    float seenSpeed = -1.0f;
    bool createdRan = false;
    static void Fields(FieldList<Peeker>& f) { f.Add("watched", &Peeker::watched); }
    // Shared by the whole process rather than held per object, so SetUp has to set it back to
    // zero.
    static inline int createdCount = 0;
    void Created() override {
        ++createdCount;
        createdRan = true;
        seenSpeed = watched ? watched->speed : -2.0f;
    }
};

// Scenes and prefabs held in memory, built through the loader.
class MemoryContent final : public SceneSource {
public:
    // The std::less<> comparator lets find take a string_view without building a std::string
    // first.
    std::map<std::string, std::string, std::less<>> scenes;
    std::map<std::string, std::string, std::less<>> prefabs;

    SceneLoader::PrefabReader Reader() {
        // Captures this and searches the map when called, so the reader must not outlive this
        // object. An unknown name gives nullopt, which differs from a prefab whose text is empty.
        return [this](const std::string& name) -> std::optional<std::string> {
            auto it = prefabs.find(name);
            if (it == prefabs.end()) return std::nullopt;
            return it->second;
        };
    }
    bool HasScene(std::string_view name) const override { return scenes.find(name) != scenes.end(); }
    // The name must be one that HasScene accepts, since the map entry is used directly. The file
    // path is put together here only so that errors can name it.
    bool BuildScene(std::string_view name) override {
        const std::string file = "scenes/" + std::string(name) + ".json";
        return SceneLoader::Build(scenes.find(name)->second, file, nullptr, Reader()).Ok;
    }
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        LayerMask::ResetToDefaults();
        Scenes::SetBuildList({});
        TypeRegistry::Register<Probe>();
        TypeRegistry::Register<OtherProbe>();
        TypeRegistry::Register<Peeker>();
        TypeRegistry::Register<Picky>();
        Peeker::createdCount = 0;
        Scenes::AddSource(content);
    }
    void TearDown() override {
        // The source is a member of the fixture, so it has to be unregistered before the fixture
        // is destroyed.
        Scenes::RemoveSource(content);
        Engine::Instance().Reset();
    }

    // Builds `text` below a template holder (no hooks run); the holder's live children are the roots.
    SceneLoadResult BuildHeld(const std::string& text, const std::string& file = "scenes/Test.json") {
        // Every call makes a new holder, so a test that builds repeatedly can count the children
        // of the latest build alone.
        holder = &SceneObject::CreateTemplate("holder");
        return SceneLoader::Build(text, file, holder, content.Reader());
    }
    // Boots the in-memory scene "Test" with `text`; false when it could not be built.
    bool Boot(const std::string& text) {
        content.scenes["Test"] = text;
        return Engine::Instance().Boot("Test");
    }

    MemoryContent content;
    SceneObject* holder = nullptr;
};

}  // namespace tako::test
