/*
 * Builds a capsule monster and runs its life cycle. Damage arrives through the damaged event,
 * which Awake connects to DamagedListener; at zero health that marks the body dead, and Update
 * then plays the fall frame by frame. Revive undoes both. The dead_ flag ties the parts together:
 * it blocks further damage, starts the fall and keeps a dead body out of the aim list.
 */
#include "player/target_body.h"

#include <algorithm>

#include "platform/graphics/material.h"
#include "platform/graphics/renderers.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "player/aim/aim_targets.h"

namespace VeldmarkStudio::Brannock {

namespace {
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.4f;
constexpr float kPivotHeight = 1.2f;
}  // namespace

TargetBody* TargetBody::Create(Engine::Transform* parent, Engine::Vector3 position, int health,
                               const MonsterSettings* settings, const std::string& name) {
    Engine::GameObject* o = Engine::GameObject::Create(name, parent);
    o->SetLayer(Engine::Layers::Monster);
    o->SetTag("Monster");
    o->transform()->SetPosition(position);
    auto* capsule = o->AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(kRadius);
    capsule->SetHeight(kHeight);
    // The centre is half the height, 0.9, so the capsule's foot rests on the root's position.
    capsule->SetCenter(Engine::Vector3{0.0f, kHeight * 0.5f, 0.0f});
    auto* look = o->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Capsule,
                                                      Engine::Vector3{kRadius * 2.0f, kHeight, kRadius * 2.0f});
    // Stood on the ground like the collider; centred on the root it sank to the waist.
    Engine::MeshPart part = look->parts().front();
    part.center = Engine::Vector3{0.0f, kHeight * 0.5f, 0.0f};
    look->SetParts({part});
    look->SetSharedMaterial(Engine::Material::Create("TargetBody", Engine::Color{0.55f, 0.62f, 0.45f, 1.0f}));
    Engine::GameObject* pivot = Engine::GameObject::Create("AimPivot", o->transform());
    pivot->transform()->SetLocalPosition(Engine::Vector3{0.0f, kPivotHeight, 0.0f});
    auto* body = o->AddComponent<TargetBody>();
    body->Settings = settings;
    body->ResetHealth(health);
    return body;
}

void TargetBody::Awake() { damagedEvent_.AddListener(this, &TargetBody::DamagedListener); }

void TargetBody::OnEnable() {
    // A body that died and is switched off and on again must not become a target.
    if (!dead_) AimTargets::Add(transform());
}

void TargetBody::OnDisable() { AimTargets::Remove(transform()); }

void TargetBody::ResetHealth(int health) {
    // Sets the maximum as well, so a later Revive returns to this figure. It does not raise a dead
    // body.
    maxHealth_ = health;
    health_ = health;
}

void TargetBody::DamagedListener(int damage, Engine::Vector3 hit, std::string, ProjectileSettings::GunType) {
    // Damage after death is dropped, so the zero-health event fires once per life.
    if (dead_) return;
    ++damages_;
    lastHit_ = hit;
    // Health stops at 0 here: 30 points less 50 damage gives 0, not -20.
    health_ = std::max(0, health_ - damage);
    if (health_ > 0) return;
    dead_ = true;
    fallElapsed_ = 0.0f;
    // The fall writes the whole local rotation, so the heading is kept to tip over, and later
    // stand up, facing the same way.
    standingYaw_ = transform()->localEulerAngles().y;
    // Dead bodies are no longer aimed at, and lie down out of the sight ray's way.
    AimTargets::Remove(transform());
    // Raised last, so listeners already find the body dead and off the aim list.
    zeroHealthEvent_.Invoke();
}

void TargetBody::Hit(Engine::Vector3 hitPositon) {
    ++hits_;
    lastHit_ = hitPositon;
}

void TargetBody::Update() {
    if (!dead_ || fallElapsed_ >= FallTime) return;
    fallElapsed_ = std::min(FallTime, fallElapsed_ + Engine::Time::deltaTime());
    const float t = FallTime > 0.0f ? fallElapsed_ / FallTime : 1.0f;
    // Squaring t makes the fall speed up: halfway through the time the body has tipped 22.5 of its
    // 90 degrees.
    transform()->SetLocalRotation(Engine::Quaternion::Euler(-90.0f * t * t, standingYaw_, 0.0f));
    if (fallElapsed_ >= FallTime) {
        // Lying down: stop blocking shots at the ones behind.
        if (auto* c = GetComponent<Engine::CapsuleCollider>()) c->SetEnabled(false);
    }
}

void TargetBody::Revive() {
    dead_ = false;
    health_ = maxHealth_;
    // standingYaw_ is recorded at death, so the rotation is restored only if a fall has begun;
    // otherwise an old heading could be applied.
    if (fallElapsed_ > 0.0f) transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, standingYaw_, 0.0f));
    fallElapsed_ = 0.0f;
    if (auto* c = GetComponent<Engine::CapsuleCollider>()) c->SetEnabled(true);
    // An inactive body is left out here, and OnEnable adds it when it comes back.
    if (gameObject()->activeInHierarchy()) AimTargets::Add(transform());
}

}  // namespace VeldmarkStudio::Brannock
