#pragma once
// Placement in the scene hierarchy: local position, rotation and scale relative to the parent,
// world values derived through the parent chain, and the ordered list of children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Local placement.
    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion r);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World placement.
    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion r);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion r);

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    // Read after the world placement: while it stays the same, so do the world position,
    // rotation, scale and the parent (a caller that mirrors them can skip the unchanged).
    [[nodiscard]] std::uint32_t worldPoseVersion() const { return worldPoseVersion_; }
    // Lets a copy of the world placement kept elsewhere (the physics world's copy of a resting
    // prop) visit only what changed: while watched, the first change after each look appends
    // this transform to `moved`, once, until ClearPoseMark. Watches are counted (one per copy,
    // all into the same list); the list must outlive them.
    void WatchPose(std::vector<Transform*>& moved);
    void UnwatchPose();
    void ClearPoseMark() { poseListed_ = false; }

    // Hierarchy.
    [[nodiscard]] Transform* parent() const { return parent_; }
    // The world's re-parenting count (World::parentChanges) just after this transform was last
    // re-parented; 0 if it never was.
    [[nodiscard]] std::uint64_t reparentedAt() const { return reparentedAt_; }
    [[nodiscard]] Transform* root();
    // Re-parents (nullptr makes it a root of its scene). With worldPositionStays the world
    // placement is kept; otherwise the local values are kept. Appends as the last child.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    // Makes room for `extra` more children than it has now, so attaching them later (an effect
    // riding on a bone in the middle of a fight) allocates nothing.
    void ReserveChildren(int extra);
    // A direct child by name, or a path of names separated by '/'; nullptr when absent.
    [[nodiscard]] Transform* Find(std::string_view nameOrPath) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();

    // Visits this transform and every descendant, depth first, parent before children.
    template <class F>
    void ForEachDepthFirst(F&& visit) {
        visit(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachDepthFirst(visit);
    }

private:
    friend class GameObject;
    friend class World;

    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // World placement is asked for far more often than it changes (physics, aim, agents, the bot
    // each ask every step): it is kept, and marked stale here and below on any change.
    [[nodiscard]] const WorldPose& CachedWorld() const;
    void InvalidateWorldPose();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t reparentedAt_ = 0;
    mutable WorldPose world_{};
    mutable bool worldStale_ = true;
    std::uint32_t worldPoseVersion_ = 0;
    std::vector<Transform*>* poseMoved_ = nullptr;  // while watched
    std::uint16_t poseWatchers_ = 0;
    bool poseListed_ = false;  // in *poseMoved_ since the last ClearPoseMark
};

}  // namespace Engine
