#pragma once
// A world with helpers to place static boxes, monsters and bodies.
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {

class PhysicsTest : public WorldTest {
protected:
    static constexpr float kStep = 0.02f;

    Engine::PhysicsWorld& physics() { return Engine::PhysicsWorld::For(world); }

    // Runs `n` physics steps (frames of exactly one step each).
    void Steps(int n) { world.StepFrames(n, static_cast<double>(kStep)); }

    Engine::GameObject* Box(const char* name, Engine::Vector3 position, Engine::Vector3 size, int layer = Engine::Layers::Default) {
        Engine::GameObject* o = Make(name);
        o->SetLayer(layer);
        o->transform()->SetPosition(position);
        o->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return o;
    }

    Engine::GameObject* Ground() { return Box("Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}); }

    // A monster as the stage builds one: kinematic body and a standing capsule.
    Engine::GameObject* Monster(const char* name, Engine::Vector3 feet, int layer = Engine::Layers::Monster) {
        Engine::GameObject* o = Make(name);
        o->SetLayer(layer);
        o->transform()->SetPosition(feet);
        o->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        auto* capsule = o->AddComponent<Engine::CapsuleCollider>();
        capsule->SetCenter({0.0f, 1.0f, 0.0f});
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        return o;
    }

    Engine::GameObject* Ball(const char* name, Engine::Vector3 position, float radius = 0.5f) {
        Engine::GameObject* o = Make(name);
        o->transform()->SetPosition(position);
        o->AddComponent<Engine::Rigidbody>();
        o->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
        return o;
    }
};

}  // namespace Brannock::Testing
