#pragma once
// Runs the aiming solvers once per frame after the LateUpdates (systems' LateUpdate, order 30):
// after the animation has posed the bones and before the camera rig. Created on first use.
#include <vector>

#include "platform/runtime/world.h"

namespace Engine {

class AimIK;
class LookAtIK;

class IKSystem final : public IWorldSystem {
public:
    static constexpr int kOrder = 30;

    explicit IKSystem(World& world);
    IKSystem(const IKSystem&) = delete;
    IKSystem& operator=(const IKSystem&) = delete;

    static IKSystem& Of(World& world);

    void Add(AimIK* s);
    void Remove(AimIK* s);
    void Add(LookAtIK* s);
    void Remove(LookAtIK* s);

    void LateUpdate(float dt) override;

private:
    std::vector<AimIK*> aims_;
    std::vector<LookAtIK*> looks_;
};

}  // namespace Engine
