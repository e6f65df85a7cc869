/*
 * Gives the core tests a shared hook log, a component that writes to it, and a fixture that puts
 * the engine singletons into a known state. A test adds recorders, drives the engine with Frames
 * and compares the log, often narrowed by Filter, with an expected order. The log is one vector
 * for the whole process, so the fixture clears it before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"

namespace tako::test {

// Every hook call of every Recorder, as "label.Hook", in call order.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// Records its hooks; `react` lets a test act inside a hook.
class Recorder : public Component {
    TAKO_COMPONENT(Recorder, Component)

public:
    std::string label;
    std::function<void(Recorder&, const std::string& hook)> react;
    int updates = 0;

    static void Fields(FieldList<Recorder>& f) { f.Add("label", &Recorder::label); }

    void Created() override { Note("Created"); }
    void Enabled() override { Note("Enabled"); }
    void Start() override { Note("Start"); }
    void FixedStep() override { Note("FixedStep"); }
    void Update() override {
        // Counted before the note, so a react that checks updates == 1 fires during the first
        // Update.
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void Disabled() override { Note("Disabled"); }
    void Destroyed() override { Note("Destroyed"); }

private:
    void Note(const std::string& hook) {
        HookLog().push_back((label.empty() ? Name() : label) + "." + hook);
        if (react) {
            react(*this, hook);
        }
    }
};

inline Recorder& AddRecorder(SceneObject& o, std::string label = {}) {
    Recorder& r = o.AddComponent<Recorder>();
    // The label is set after AddComponent returns, so hooks that run inside that call are logged
    // under Name(). A react assigned to the result misses them too.
    r.label = label.empty() ? o.Name() : std::move(label);
    return r;
}

// Hook log entries that end with one of the given hooks.
inline std::vector<std::string> Filter(const std::vector<std::string>& log, std::vector<std::string> hooks) {
    std::vector<std::string> out;
    for (const std::string& entry : log) {
        for (const std::string& hook : hooks) {
            // The dot check keeps "Update" from matching "A.LateUpdate", and the strict size check
            // keeps the index of that dot from wrapping below zero.
            if (entry.size() > hook.size() && entry.compare(entry.size() - hook.size(), hook.size(), hook) == 0 &&
                entry[entry.size() - hook.size() - 1] == '.') {
                out.push_back(entry);
            }
        }
    }
    return out;
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        ExecutionOrder::Clear();
        LayerMask::ResetToDefaults();
        Scenes::SetBuildList({});
        Scenes::SetHeadlessLoadFrames(2);
        HookLog().clear();
    }
    void TearDown() override {
        // Reset goes first, so that entries it may cause are cleared as well.
        Engine::Instance().Reset();
        HookLog().clear();
    }

    static void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) {
            Engine::Instance().Frame(dt);
        }
    }
    static std::vector<std::string>& Hooks() { return HookLog(); }
};

}  // namespace tako::test
