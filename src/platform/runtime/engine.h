#pragma once
// Everything game code needs from the engine runtime, in one include.
#include "platform/math/color.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/log/log.h"
#include "platform/runtime/application.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/frame_clock.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine {

// Builds a fresh copy of a registered template (nullptr with an error for unknown names).
inline GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr) {
    return World::Current().Instantiate(templateName, parent);
}
// Copies an existing object tree.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
template <class T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
[[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace Engine
