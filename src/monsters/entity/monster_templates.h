#pragma once
// The monsters' object templates, one per record's _modelTemplate: a root on the "Monster"
// layer with a capsule, a kinematic body (so the navigation bake never takes a monster for an
// obstacle), a navigation agent and the `Monster` component; below it the procedural body of the
// identity's look, with the animator ("Idle", "Attack" with its "AttackEnd" hit frame, "Jump"),
// the attack-end events, the gait and the outline material. MonsterModuleMakers' DecorateTemplate
// then adds the health, death and anger parts.
#include <memory>
#include <span>

namespace Engine {
struct AnimatorController;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MonsterSettings;

// The controller every monster body plays.
[[nodiscard]] std::shared_ptr<const Engine::AnimatorController> ZombieAnimatorController();

// Registers the template of every record (once per template name) and the blob shadow
// "BlobShadowProjector" when the world has none yet.
void RegisterMonsterTemplates(Engine::World& world, std::span<MonsterSettings* const> records);

}  // namespace VeldmarkStudio::Brannock
