#pragma once
// Scenery that reacts to hits: a bounce, a sound by material and a puff of dust at the point
// struck; barriers bounce and blink.
#include <cstdint>
#include <memory>
#include <string>

#include "monsters/damage_interfaces.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class IBlink;

class Prop final : public Engine::Component, public IHaveHit {
public:
    enum class Type : std::uint8_t { Objects = 0, Bush = 1, House = 2, Metal = 3 };
    static constexpr int kHitEffectPoolSize = 3;

    Prop() = default;
    Prop(const Prop& other)
        : Engine::Component(other), PropType(other.PropType), HitEffect(other.HitEffect), animator(other.animator) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Type PropType = Type::Objects;
    std::string HitEffect;  // template of the dust, pooled
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> clone;  // the last effect spawned
    Engine::Vector3 rotation{};              // its rotation, in Euler degrees

    [[nodiscard]] Engine::GameObject* Me() const override { return gameObject(); }
    void Hit(Engine::Vector3 hitPositon) override;
    void HitByGlobalDamage() override;

protected:
    void Awake() override;

private:
    void Bounce();
};

class Barrier final : public Engine::Component {
public:
    static constexpr const char* kBrokenLog = "베리어가 망가졌습니다.";

    Barrier() = default;
    Barrier(const Barrier& other) : Engine::Component(other), animator(other.animator) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::Animator> animator;
    IBlink* blink = nullptr;

    void Hit();
    void Broken();

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
