#pragma once
// A small stage for monster tests: flat walkable ground baked into a navigation mesh, the
// monster list, a player stand-in (tagged and layered "Player", with a capsule the rush rays can
// find) and records with a growth table.
#include <memory>
#include <string>
#include <vector>

#include "monsters/entity/monster_list.h"
#include "monsters/monster_settings.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {

class MonsterWorldTest : public WorldTest {
protected:
    using MonsterSettings = VeldmarkStudio::Brannock::MonsterSettings;
    using ID = MonsterSettings::MonsterID;

    // Ground whose top is y = 0, `size` across, baked at once.
    void Ground(float size = 160.0f) {
        Engine::GameObject* g = Make("Ground");
        g->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        g->AddComponent<Engine::BoxCollider>()->SetSize({size, 1.0f, size});
        g->AddComponent<Engine::NavMeshSource>()->Walkable = true;
        ASSERT_TRUE(Engine::NavigationWorld::For(world).Rebuild());
    }

    VeldmarkStudio::Brannock::MonsterList* List() {
        if (list_ == nullptr) list_ = Make("MonsterList")->AddComponent<VeldmarkStudio::Brannock::MonsterList>();
        return list_;
    }

    // The player stand-in at `at`.
    Engine::GameObject* Player(Engine::Vector3 at) {
        Engine::GameObject* p = Make("Player");
        p->SetTag("Player");
        p->SetLayer(Engine::Layers::Player);
        p->transform()->SetPosition(at);
        auto* capsule = p->AddComponent<Engine::CapsuleCollider>();
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.4f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        p->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        return p;
    }

    // A record owned by the test: health 100 × (level + 1), damage 5 × (level + 1).
    MonsterSettings* Record(ID id, float speed = 3.0f, float stopping = 2.0f, float jumping = -1.0f, int levels = 5) {
        auto r = std::make_unique<MonsterSettings>();
        r->_monsterID = id;
        r->_name = MonsterSettings::IdName(id);
        r->_moveSpeed = speed;
        r->stoppingDistance = stopping;
        r->jumpingDistance = jumping;
        for (int i = 0; i < levels; ++i) r->growthTables.push_back({i, 100 * (i + 1), 5 * (i + 1)});
        records_.push_back(std::move(r));
        return records_.back().get();
    }

    // Seconds of game time at 60 frames a second.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

private:
    VeldmarkStudio::Brannock::MonsterList* list_ = nullptr;
    std::vector<std::unique_ptr<MonsterSettings>> records_;
};

}  // namespace Brannock::Testing
