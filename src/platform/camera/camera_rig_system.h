#pragma once
// Runs the camera rig once per frame after the LateUpdates (systems' LateUpdate, order 90):
// shakers take off last frame's offsets, virtual cameras work out their poses, brains blend the
// main camera, shakers put this frame's offsets on. Created on first use.
#include <cstdint>
#include <vector>

#include "platform/runtime/world.h"

namespace Engine {

class VirtualCamera;
class CameraBrain;
class CameraShaker;

class CameraRigSystem final : public IWorldSystem {
public:
    static constexpr int kOrder = 90;

    explicit CameraRigSystem(World& world);
    CameraRigSystem(const CameraRigSystem&) = delete;
    CameraRigSystem& operator=(const CameraRigSystem&) = delete;

    static CameraRigSystem& Of(World& world);

    void Add(VirtualCamera* v);
    void Remove(VirtualCamera* v);
    void Add(CameraBrain* b);
    void Remove(CameraBrain* b);
    void Add(CameraShaker* s);
    void Remove(CameraShaker* s);
    // Monotonic stamp for "enabled last" ties.
    [[nodiscard]] std::uint64_t NextStamp() { return ++stamp_; }

    // The live virtual camera with the highest priority (enabled last on a tie), or nullptr.
    [[nodiscard]] VirtualCamera* LiveVirtualCamera() const;

    void Update(float dt, float unscaledDt) override;
    void LateUpdate(float dt) override;

private:
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<CameraShaker*> shakers_;
    std::uint64_t stamp_ = 0;
    float unscaledDt_ = 0.0f;
};

}  // namespace Engine
