#pragma once
// Stick axes to a world direction seen from a camera: "up" walks away from the camera along the
// ground, whatever the camera's pitch.
#include "platform/math/vector.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Common {

struct CameraAxes {
    Engine::Vector3 forward{0.0f, 0.0f, 1.0f};  // flattened, normalised
    Engine::Vector3 right{1.0f, 0.0f, 0.0f};    // the camera's own right
};

// The camera's flattened forward and its right; the world axes without a camera.
[[nodiscard]] CameraAxes CameraAxesOf(const Engine::Transform* camera);

// forward x v + right x h.
[[nodiscard]] inline Engine::Vector3 CameraRelative(const CameraAxes& axes, float h, float v) {
    return axes.forward * v + axes.right * h;
}

}  // namespace VeldmarkStudio::Common
