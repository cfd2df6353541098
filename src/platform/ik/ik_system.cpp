/*
 * Keeps the enabled solvers in two lists of pointers it does not own and runs them each
 * LateUpdate. Solvers must remove themselves before they are freed, which their disable and
 * destructor paths do.
 */
#include "platform/ik/ik_system.h"

#include <algorithm>
#include <memory>

#include "platform/ik/aim_ik.h"

namespace Engine {

// Registers with the world for updates; ownership is passed separately, through AddService in Of.
IKSystem::IKSystem(World& world) { world.AddSystem(this, kOrder); }

IKSystem& IKSystem::Of(World& world) {
    if (IKSystem* s = world.FindService<IKSystem>()) return *s;
    return world.AddService(std::make_unique<IKSystem>(world));
}

void IKSystem::Add(AimIK* s) {
    // Adding a solver twice would solve it twice per frame.
    if (std::find(aims_.begin(), aims_.end(), s) == aims_.end()) aims_.push_back(s);
}
void IKSystem::Remove(AimIK* s) { aims_.erase(std::remove(aims_.begin(), aims_.end(), s), aims_.end()); }
void IKSystem::Add(LookAtIK* s) {
    if (std::find(looks_.begin(), looks_.end(), s) == looks_.end()) looks_.push_back(s);
}
void IKSystem::Remove(LookAtIK* s) { looks_.erase(std::remove(looks_.begin(), looks_.end(), s), looks_.end()); }

void IKSystem::LateUpdate(float /*dt*/) {
    // The body turns before the arm that hangs on it is aimed.
    for (LookAtIK* s : looks_) {
        if (!s->IsDestroying()) s->Solve();
    }
    for (AimIK* s : aims_) {
        if (!s->IsDestroying()) s->Solve();
    }
}

}  // namespace Engine
