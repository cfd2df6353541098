#pragma once
// The player's animation controller: locomotion on the base layer ("Forward", "Turn", "Crouch",
// "OnGround", "Jump", "JumpLeg", the "Roll" trigger), the upper body's shots on the "Shoot" layer
// and its reloads on the "Reload" layer, each resting in "Idle". Built once and shared by every
// player.
#include <memory>

#include "platform/animation/animator_controller.h"

namespace VeldmarkStudio::Brannock {

[[nodiscard]] std::shared_ptr<const Engine::AnimatorController> PlayerAnimatorController();

}  // namespace VeldmarkStudio::Brannock
