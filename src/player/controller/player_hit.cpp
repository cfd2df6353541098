/*
 * Finds the camera shake and the damage overlays once in Awake and plays them, with a cry, when
 * the player is hit.
 */
#include "player/controller/player_hit.h"

#include "cards/card_setting.h"
#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"
#include "player/camera/camera_shakes.h"
#include "player/controller/player_hooks.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

void PlayerHit::Awake() {
    Engine::World& world = Engine::World::Current();
    if (cameraHit.get() == nullptr) cameraHit = world.FindObjectOfType<Camera::CameraHit>(true);
    // Overlays created later are not in this list, and the plain pointers require the collected
    // ones to outlive their use here.
    damageEffects = world.FindObjectsOfType<IDamageEffect>(true);
}

void PlayerHit::Hit(Engine::Vector3 /*hitPositon*/) {
    if (Camera::CameraHit* shake = cameraHit.get()) shake->RandomShake();
    if (IsImmortal) return;
    for (IDamageEffect* effect : damageEffects) effect->Show();
    // The last card is kept when none is selected now; with no card at all, 300 leads to
    // "MaleHurt".
    if (GlobalDataController::SelectedCharacterCard != nullptr) character = GlobalDataController::SelectedCharacterCard;
    const int type = character != nullptr ? static_cast<int>(character->Type()) : 300;
    Engine::Audio::FireCustomEvent(type == 305 || type == 313 ? "FemaleHurt" : "MaleHurt", transform()->position());
}

}  // namespace VeldmarkStudio::Brannock
