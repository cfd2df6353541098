#pragma once
// Puts the combat side of the monsters in place: the attack and anger-mode makers the monster
// entity assembles from, the health, death and anger parts of every monster template, the death
// events the factory connects the stage's actions to, and the effect templates these use. Call
// once at start-up (and in tests before monster templates are made); calling again is harmless.
namespace Engine {
class World;
}

namespace VeldmarkStudio::Brannock {

void InstallCombatMakers();
// Registers the blood, death, melee and anger effect templates the world does not have yet.
void RegisterCombatEffects(Engine::World& world);

}  // namespace VeldmarkStudio::Brannock
