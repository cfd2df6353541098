#pragma once
// The pooled object classes by their names, so content that lists a template's components by name
// can build pooled effects, and a ready template recipe for a pooled particle effect.
#include <string>
#include <string_view>

#include "platform/effects/effect_presets.h"
#include "platform/runtime/world.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

// Adds the pooled object class named `className` ("MuzzleFlare", "GroundRockHit", "IAmCube", ...)
// to `object`; nullptr, adding nothing, for a name that is no pooled object class.
Engine::Component* AddPooledObjectByName(Engine::GameObject& object, std::string_view className);

// A template named `templateName` whose object carries the effect class `className` and a particle
// system set up from `preset` (on a first child "Particles" where the class plays its first child's
// system). An unknown class name gives a template with particles and an error when it is copied.
[[nodiscard]] Engine::ObjectTemplate MakePooledEffectTemplate(std::string templateName, std::string className,
                                                             Engine::EffectPreset preset);

}  // namespace VeldmarkStudio::Brannock
