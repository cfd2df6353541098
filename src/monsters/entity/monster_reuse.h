#pragma once
// What a monster's death changed on its body, undone so a pooled copy spawns again as a fresh one:
// the death check armed again, the health and death listeners back on the damaged event (and
// nothing a factory connected for the last spawn left on the death events), the animated body
// shown, the ragdoll hidden with its bodies, colliders and joints back on and at rest, the
// standing capsule and the navigation agent on again.
namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

void ReviveDeathParts(Engine::GameObject& monster);

}  // namespace VeldmarkStudio::Brannock
