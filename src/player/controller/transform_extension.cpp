/*
 * Puts a transform's local pose back to neutral, and carries the local poses of a whole hierarchy
 * from one body to another through queues. Reading and writing share one walk order, so entry n of
 * a queue belongs to the nth transform visited; no names are compared.
 */
#include "player/controller/transform_extension.h"

#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void TransformExtension::Reset(Engine::Transform& t) { Reset(t, Engine::Vector3{}, Engine::Quaternion::identity()); }
void TransformExtension::Reset(Engine::Transform& t, Engine::Vector3 position) { Reset(t, position, Engine::Quaternion::identity()); }
void TransformExtension::Reset(Engine::Transform& t, Engine::Quaternion rotation) { Reset(t, Engine::Vector3{}, rotation); }
// The shorter overloads all end here, so the scale goes back to one even when the caller passes
// only a position.
void TransformExtension::Reset(Engine::Transform& t, Engine::Vector3 position, Engine::Quaternion rotation) {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(Engine::Vector3{1.0f, 1.0f, 1.0f});
}

std::vector<Engine::Transform*> ChildsTransform::GetTransforms() const {
    std::vector<Engine::Transform*> out;
    transform()->ForEachDepthFirst([&out](Engine::Transform& t) { out.push_back(&t); });
    return out;
}

std::deque<Engine::Vector3> ChildsTransform::GetAllPosition() const {
    std::deque<Engine::Vector3> out;
    transform()->ForEachDepthFirst([&out](Engine::Transform& t) { out.push_back(t.localPosition()); });
    return out;
}

std::deque<Engine::Quaternion> ChildsTransform::GetAllRotation() const {
    std::deque<Engine::Quaternion> out;
    transform()->ForEachDepthFirst([&out](Engine::Transform& t) { out.push_back(t.localRotation()); });
    return out;
}

// Uses up the caller's queue: 5 positions on a body of 3 transforms leave 2 behind, while 2
// positions leave the third transform where it was. Posing another body needs a freshly read
// queue.
void ChildsTransform::SetAllPosition(std::deque<Engine::Vector3>& positions) {
    transform()->ForEachDepthFirst([&positions](Engine::Transform& t) {
        // Ends this visit only; the walk goes on, and front() on an empty deque would be
        // undefined.
        if (positions.empty()) return;
        t.SetLocalPosition(positions.front());
        positions.pop_front();
    });
}

void ChildsTransform::SetAllRotation(std::deque<Engine::Quaternion>& rotations) {
    transform()->ForEachDepthFirst([&rotations](Engine::Transform& t) {
        if (rotations.empty()) return;
        t.SetLocalRotation(rotations.front());
        rotations.pop_front();
    });
}

}  // namespace VeldmarkStudio::Brannock
