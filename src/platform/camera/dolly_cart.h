#pragma once
// A cart that rides a CameraPath at its own speed, in path units per second of game time (one
// unit per waypoint), placing its object on the path each frame. It stops at the path's end
// unless the path is looped. Disabling the component parks the cart where it is.
#include <memory>

#include "platform/camera/camera_path.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {

class DollyCart final : public Component {
public:
    DollyCart() = default;

    void SetPath(CameraPath* path);
    [[nodiscard]] CameraPath* path() const { return path_.get(); }
    // Path units per second; negative runs backwards.
    float speed = 0.0f;
    // Turns the cart along the direction of travel.
    bool orientAlongPath = true;

    [[nodiscard]] float position() const { return position_; }
    // Moves the cart to a path position at once.
    void SetPosition(float pathPosition);

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override;

private:
    void Place();
    Ref<CameraPath> path_;
    float position_ = 0.0f;
};

}  // namespace Engine
