#pragma once
// Ragdolls made from the same bone tree as the animated bodies (so a pose copies bone for bone):
// a second body of the same look whose bones carry rigidbodies, colliders on the "Regdoll" layer
// and joints (cone-twist at the neck, spine, shoulders and hips, hinges at elbows and knees).
// Hands, feet, the neck and the lower spine ride on the bone above them.
//
// RegdollBudget bounds what a stage pays for them: at most Limit ragdolls are simulated at once;
// when another one falls, the oldest still simulated is frozen where it lies (its bodies,
// colliders and joints leave the physics world) until its monster is removed.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/body_builder.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Rigidbody;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

namespace RegdollBuilder {

inline constexpr int kBodiesPerRegdoll = 11;
inline constexpr int kJointsPerRegdoll = 10;

// Builds a ragdoll body of `look` under `parent`, named `name`, inactive, in its rest pose with
// the joints' rest frames taken. `material` paints it like the animated body.
Engine::BodyRig Build(const Engine::BodySpec& look, std::string name, Engine::Transform* parent,
                      Engine::MaterialPtr material = nullptr);

// Adds bodies, colliders and joints to a body already built by BodyBuilder (in its rest pose).
void Rig(const Engine::BodyRig& rig);

}  // namespace RegdollBuilder

class RegdollBudget {
public:
    static constexpr int kDefaultLimit = 16;

    // The current world's budget (made on first use).
    [[nodiscard]] static RegdollBudget& Current();
    explicit RegdollBudget(int limit = kDefaultLimit) : limit_(limit) { live_.reserve(64); }

    [[nodiscard]] int Limit() const { return limit_; }
    void SetLimit(int limit);
    // A ragdoll just shown starts simulating; the oldest over the limit is frozen.
    void Admit(Engine::GameObject& regdoll);
    // Ragdolls simulated now (destroyed ones are forgotten).
    [[nodiscard]] int Simulated();
    // How many have been frozen since the stage began.
    [[nodiscard]] int Frozen() const { return frozen_; }

    // Holds a ragdoll where it lies, out of the physics world.
    static void Freeze(Engine::GameObject& regdoll);

private:
    void Forget();

    int limit_;
    int frozen_ = 0;
    std::vector<Engine::Ref<Engine::GameObject>> live_;  // oldest first
};

}  // namespace VeldmarkStudio::Brannock
