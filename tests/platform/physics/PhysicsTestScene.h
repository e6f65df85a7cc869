/*
 * Gives physics tests a fixture that starts each test on a reset engine and builds sphere and box
 * colliders in one call. A test places objects with the builders, runs a query and turns the
 * result into object names, so expectations are plain string lists. The engine is one shared
 * instance, which is why it is reset both before and after the test body.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"

namespace tako {

// A fresh engine per test, with helpers that build collider objects.
class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before every test in the process, so registering the same types again has to be
        // harmless.
        RegisterPhysicsTypes();
        Engine::Instance().Reset();
    }
    void TearDown() override { Engine::Instance().Reset(); }

    // The object is created under its parent first, so the position is set on a transform that is
    // already parented.
    static SphereCollider& Sphere(const std::string& name, Vec3 position, float radius, bool trigger = false,
                                  SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::Create(name, parent);
        object.GetTransform().SetPosition(position);
        auto& collider = object.AddComponent<SphereCollider>();
        collider.SetRadius(radius);
        collider.SetIsTrigger(trigger);
        return collider;
    }

    static BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size, Quat rotation = Quat::Identity(),
                            bool trigger = false, SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::Create(name, parent);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        auto& collider = object.AddComponent<BoxCollider>();
        collider.SetSize(size);
        collider.SetIsTrigger(trigger);
        return collider;
    }

    // Object names of the hits, in order.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        // One name per hit: an object hit twice is listed twice, and no hits give an empty list.
        std::vector<std::string> names;
        for (const RaycastHit& h : hits) {
            names.push_back(h.collider->Owner().Name());
        }
        return names;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Collider* c : colliders) {
            names.push_back(c->Owner().Name());
        }
        return names;
    }
};

}  // namespace tako
