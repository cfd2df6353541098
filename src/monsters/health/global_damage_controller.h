#pragma once
// A developer's tool: DoDamage() tells everything in the scene that can be hit that a global
// damage happened (monsters and the player ignore it). HealthBarManager and HealthCalculator are
// kept for the content that names them; the game does not use them.
#include <algorithm>
#include <memory>
#include <vector>

#include "monsters/damage_interfaces.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace VeldmarkStudio::Brannock {

class GlobalDamageController final : public Engine::Component {
public:
    static inline GlobalDamageController* Instance = nullptr;

    GlobalDamageController() = default;
    GlobalDamageController(const GlobalDamageController& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::vector<IHaveHit*> haveHits;
    std::vector<IHaveHealth*> haveHealths;
    std::vector<IHaveHit*> compareHaveHits;  // left out of DoDamage (empty)
    std::vector<Engine::Ref<Engine::GameObject>> players;

    // Collects every hit receiver and health of the scene, leaves out compareHaveHits, and calls
    // HitByGlobalDamage() on each receiver. Returns how many were called.
    int DoDamage();

    // Deletes from `base` every element equal to one of `remove`.
    template <class T>
    static void RemoveList(std::vector<T>& base, const std::vector<T>& remove) {
        for (const T& r : remove) std::erase(base, r);
    }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

class HealthBarManager final : public Engine::Component {
public:
    static inline HealthBarManager* Instance = nullptr;

    HealthBarManager() = default;
    HealthBarManager(const HealthBarManager& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::vector<Engine::Ref<Engine::GameObject>> HealthBarList;
    void Add(Engine::GameObject* obj) { HealthBarList.emplace_back(obj); }
    // Takes it off the list and destroys it.
    void Remove(Engine::GameObject* obj);

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

struct HealthCalculator {
    // Always -1: health comes from the monster records' growth tables.
    [[nodiscard]] static int GetHealth(int /*id*/, int /*level*/, int /*monsterID*/) { return -1; }
};

}  // namespace VeldmarkStudio::Brannock
