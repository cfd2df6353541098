/*
 * Sets up the world that the pooling tests share and a probe component that shows how a pool
 * treats its copies. The base fixture registers the templates first and then creates the manager,
 * leaving it without pools, so each test makes its own. When a pool hands out a Token, the
 * component stores the state of its object at that moment, and tests read those fields afterwards.
 * A Token never frees itself; it stays handed out until something calls Despwan.
 */
#pragma once
// A stage-like world with a PoolManager and a few templates: "Token" carries a bare pool object
// that records what the pool asked of it, "Plain" carries none.
#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "pooling/pool_manager.h"
#include "pooling/pool_object.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {

struct Token final : Engine::Component, VeldmarkStudio::Brannock::IPoolObject {
    using Engine::Component::GetComponent;
    VeldmarkStudio::Brannock::PoolObjectState state = VeldmarkStudio::Brannock::PoolObjectState::Despwaned;
    int placedSpawns = 0;
    int spawns = 0;
    int despawns = 0;
    // Whether the object was already active when the pool called Spwan, which reveals the order of
    // activation and call.
    bool activeWhenSpawned = true;
    Engine::Vector3 spawnedAt{};
    Engine::Vector3 positionWhenSpawned{};

    [[nodiscard]] VeldmarkStudio::Brannock::PoolObjectState PoolObjectState() const override { return state; }
    void Spwan(Engine::Vector3 position) override {
        ++placedSpawns;
        spawnedAt = position;
        // Kept apart from the argument, so a test can tell whether the copy had already been moved
        // when the call came.
        positionWhenSpawned = transform()->position();
        MarkSpawned();
    }
    void Spwan() override {
        ++spawns;
        MarkSpawned();
    }
    void Despwan() override {
        ++despawns;
        state = VeldmarkStudio::Brannock::PoolObjectState::Despwaned;
    }
    void MarkSpawned() {
        activeWhenSpawned = gameObject()->activeSelf();
        state = VeldmarkStudio::Brannock::PoolObjectState::Spwaned;
    }
};

class PoolingTest : public WorldTest {
protected:
    VeldmarkStudio::Brannock::PoolManager* manager = nullptr;

    void SetUp() override {
        world.RegisterTemplate({"Token", [](Engine::Transform* parent) {
                                    Engine::GameObject* o = Engine::GameObject::Create("Token", parent);
                                    o->AddComponent<Token>();
                                    return o;
                                }});
        world.RegisterTemplate({"Plain", [](Engine::Transform* parent) { return Engine::GameObject::Create("Plain", parent); }});
        manager = Make("PoolManager")->AddComponent<VeldmarkStudio::Brannock::PoolManager>();
    }

    // Gives null when the pool object is null or is not a Token.
    static Token* TokenOf(VeldmarkStudio::Brannock::IPoolObject* p) { return dynamic_cast<Token*>(p); }
    // The name expected for a numbered copy: pool "Token" with index 0 gives "[PoolObject] Token
    // [0]".
    static std::string CopyName(const std::string& pool, int index) {
        return "[PoolObject] " + pool + " [" + std::to_string(index) + "]";
    }
};

}  // namespace Brannock::Testing
