/*
 * Derives walking axes from a camera, keeping the defaults for null.
 */
#include "player/movement/camera_relative.h"

#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Common {

CameraAxes CameraAxesOf(const Engine::Transform* camera) {
    CameraAxes axes;
    if (camera == nullptr) return axes;
    const Engine::Vector3 f = camera->forward();
    const Engine::Vector3 flat{f.x, 0.0f, f.z};
    // Normalising undoes the loss from pitch: (0, -0.6, 0.8) flattens to length 0.8 and becomes
    // (0, 0, 1).
    axes.forward = flat.normalized();
    axes.right = camera->right();
    return axes;
}

}  // namespace VeldmarkStudio::Common
