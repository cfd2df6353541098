#pragma once
// Puts a stage's combat feedback in place: the pool of damage-number managers, the big message
// labels, the full-screen hit, shot, heal and pick-up pulses, and the fog of the opening move.
// Call it while building the stage scene, before the player is built (the guns take the shot
// flash when they are made).
#include <vector>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace Engine::UI {
class Canvas;
}

namespace VeldmarkStudio::Brannock {

class AllTextDamageManager;
class FogController;
class TextDamageBridge;
namespace UI {
class DamageEffect;
class FlashEffect;
class GainItemEffect;
class HealEffect;
class TextMessageManager;
}  // namespace UI

struct StageFeedbackParts {
    AllTextDamageManager* damageNumbers = nullptr;
    UI::TextMessageManager* messages = nullptr;
    UI::DamageEffect* damage = nullptr;
    UI::FlashEffect* flash = nullptr;
    UI::HealEffect* heal = nullptr;
    UI::GainItemEffect* gainItem = nullptr;
    FogController* fog = nullptr;
};

inline constexpr int kTextMessageLabels = 4;

// Registers the template of one damage-number manager ("TextDamageManager"), once per world.
void RegisterTextDamageTemplate(Engine::World& world);
// The pool of damage-number managers alone, as a root object.
AllTextDamageManager* BuildDamageNumbers();
StageFeedbackParts BuildStageFeedback(Engine::UI::Canvas& canvas);

// Gives an object with health its floating damage numbers (after its health and death parts, so
// the numbers hear a hit once it has been judged). `servesStage`: the player's, which the stage
// switches off while the player is immortal.
TextDamageBridge* AddDamageNumbers(Engine::GameObject& owner, bool servesStage = false);

}  // namespace VeldmarkStudio::Brannock
