#pragma once
// The health and death parts of a monster template, added once its body, capsule, agent and
// `Monster` are in place: the health bar (first on the damaged event), the death component with
// the pose copier, the ragdoll (the same look, built alongside the animated body), the ragdoll and
// navigation switches, the float-up and the blood effects.
#include <string>
#include <vector>

namespace Engine {
class GameObject;
struct BodyRig;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MonsterSettings;

// Blood left on a ragdoll at death, as effect templates (registered by RegisterCombatEffects).
[[nodiscard]] const std::vector<std::string>& DefaultBloodingEffects();

// Adds the parts to `monster` whose animated body is `body`.
void AddDeathParts(Engine::GameObject& monster, const Engine::BodyRig& body, const MonsterSettings& settings);

}  // namespace VeldmarkStudio::Brannock
