/*
 * Keeps each object's local pose and works out its world pose only when asked. Setters write local
 * values and mark the transform and its subtree stale; queries go through CachedWorld, which
 * rebuilds from the nearest fresh ancestor down. World-space setters first convert their value
 * through the parent, then take the same path. Hierarchy edits keep parent_ in step with the
 * parent's child list or the scene's root list, and watched transforms add themselves to a shared
 * list when their pose changes.
 */
#include "platform/runtime/transform.h"

#include <algorithm>
#include <cassert>

#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"

namespace Engine {

namespace {
// A component too close to zero inverts to 0 instead of infinity: (2, 0, 4) gives (0.5, 0, 0.25).
// Points seen through a flattened axis therefore land on 0 along it.
Vector3 SafeInverse(Vector3 s) {
    const auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    InvalidateWorldPose();
}
void Transform::SetLocalRotation(Quaternion r) {
    // Normalised on each write so rounding from repeated products, as in Rotate, does not build
    // up.
    localRotation_ = r.normalized();
    InvalidateWorldPose();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    InvalidateWorldPose();
}

// Stops at a stale transform: everything below a stale one is stale already, so a body posed
// bone by bone from the root down walks each bone once.
void Transform::InvalidateWorldPose() {
    if (worldStale_) return;
    worldStale_ = true;
    // Counts changes from fresh to stale, not writes: three setters in a row with no world query
    // between them raise it once.
    ++worldPoseVersion_;
    // poseListed_ keeps this transform from being added twice while it is still listed.
    if (poseMoved_ != nullptr && !poseListed_) {
        poseListed_ = true;
        poseMoved_->push_back(this);
    }
    for (Transform* child : children_) child->InvalidateWorldPose();
}

// The list holds raw pointers, so a listed transform must take itself out before its memory goes.
Transform::~Transform() {
    if (poseListed_ && poseMoved_ != nullptr) std::erase(*poseMoved_, this);
}

// Watchers are counted and share one list per transform, so a second watcher must pass the same
// vector. Each call needs its own UnwatchPose.
void Transform::WatchPose(std::vector<Transform*>& moved) {
    assert(poseMoved_ == nullptr || poseMoved_ == &moved);
    poseMoved_ = &moved;
    ++poseWatchers_;
    // A stale pose notes no change (everything below it is stale already): fresh, the next one is.
    (void)CachedWorld();
}

void Transform::UnwatchPose() {
    assert(poseWatchers_ > 0);
    // Only the last watcher to leave clears the list pointer; with two watching, the first call
    // just lowers the count to 1.
    if (poseWatchers_ == 0 || --poseWatchers_ > 0) return;
    if (poseListed_) std::erase(*poseMoved_, this);
    poseListed_ = false;
    poseMoved_ = nullptr;
}

// The very operations, in the same order, that walking up the hierarchy on every query used: a
// cached pose gives the same bits, so runs replay exactly whatever was asked when.
const Transform::WorldPose& Transform::CachedWorld() const {
    // A fresh transform has only fresh ancestors, because staleness spreads down and rebuilding
    // starts from the top. That is what lets a fresh one answer without looking at its parent.
    if (worldStale_) {
        if (parent_ == nullptr) {
            world_ = {localPosition_, localRotation_, localScale_};
        } else {
            const WorldPose& up = parent_->CachedWorld();
            // The parent's scale applies first, then its rotation, then its position: local (3, 0,
            // 0) under an unrotated parent at (10, 0, 0) with scale 2 gives (16, 0, 0).
            world_.position = up.position + up.rotation * Vector3::Scale(up.scale, localPosition_);
            world_.rotation = up.rotation * localRotation_;
            world_.scale = Vector3::Scale(up.scale, localScale_);
        }
        worldStale_ = false;
    }
    return world_;
}

Vector3 Transform::position() const { return CachedWorld().position; }

Vector3 Transform::TransformPoint(Vector3 local) const {
    const WorldPose& w = CachedWorld();
    return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

// Undoes TransformPoint in reverse order: position, rotation, then scale. SetPosition calls it on
// the parent to get a local position.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const WorldPose& w = CachedWorld();
    return Vector3::Scale(SafeInverse(w.scale), Quaternion::Inverse(w.rotation) * (world - w.position));
}

Quaternion Transform::rotation() const { return CachedWorld().rotation; }

Vector3 Transform::lossyScale() const { return CachedWorld().scale; }

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion r) {
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    localRotation_ = parent_ != nullptr ? (Quaternion::Inverse(parent_->rotation()) * r).normalized() : r.normalized();
    InvalidateWorldPose();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    SetPosition(p);
    SetRotation(r);
}


// Multiplies full matrices up the chain instead of using the cached pose, since a rotated child
// under an unevenly scaled parent can be sheared, which separate position, rotation and scale
// cannot express.
Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // The offset from the point and the object itself turn by the same q. Half a turn about the up
    // axis takes an object 3 units to one side of the point to 3 units on the other, facing the
    // opposite way.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 dir = worldPoint - position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Walks one level per path part: "Arm/Hand" looks for Arm among the direct children, then Hand
// among Arm's. The first live match at each level is final, so if two children are called Arm and
// only the second has a Hand, the result is null. An empty path also gives null.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    while (!nameOrPath.empty()) {
        const std::size_t slash = nameOrPath.find('/');
        const std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject()->name() == part && !c->gameObject()->IsDestroying()) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        nameOrPath.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        const auto& sib = parent_->children_;
        return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
    }
    const Scene* s = gameObject()->scene();
    if (s == nullptr) return 0;
    const auto& roots = s->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

namespace {
// The index counts places after the item has been taken out: moving A to 2 in A, B, C, D gives B,
// C, A, D. An index out of range is clamped to the nearest end.
template <class T>
void MoveWithin(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_ != nullptr) {
        MoveWithin(parent_->children_, this, index);
    } else if (Scene* s = gameObject()->scene()) {
        MoveWithin(s->roots_, gameObject(), index);
    }
}

void Transform::ReserveChildren(int extra) {
    if (extra > 0) children_.reserve(children_.size() + static_cast<std::size_t>(extra));
}

void Transform::SetAsLastSibling() {
    // The count is one past the last place once this item is removed; MoveWithin clamps it, so
    // with 4 children 4 becomes 3.
    const int last = parent_ != nullptr ? parent_->childCount()
                                        : (gameObject()->scene() != nullptr ? gameObject()->scene()->rootCount() : 0);
    SetSiblingIndex(last);
}

// A transform counts as a child of itself, which also lets the assert in SetParent catch an object
// being parented to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    assert(newParent == nullptr || !newParent->IsChildOf(*this));  // a cycle would detach a subtree
    // The world pose and active state must be read before parent_ changes, as both depend on the
    // old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    World& world = World::Current();
    GameObject& self = *gameObject();
    const bool wasActive = self.activeInHierarchy();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    } else {
        world.RemoveRoot(self);
    }
    parent_ = newParent;
    InvalidateWorldPose();
    reparentedAt_ = ++world.parentChanges_;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        // A subtree moved under a parent in another scene goes to that scene as a whole.
        if (parent_->gameObject()->scene() != self.scene()) world.SetSceneRecursive(self, parent_->gameObject()->scene());
    } else {
        world.AddRoot(self);
    }

    // Without this the local values stay and the object moves with its new parent. With it they
    // are solved again: world scale 4 under a parent of scale 2 becomes local scale 2.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector3::one();
        SetLocalScale(Vector3::Scale(worldScale, SafeInverse(parentScale)));
    }

    // Activation runs only when the effective state differs, so a move between two active parents
    // triggers neither call.
    const bool nowActive = self.activeSelf() && (parent_ == nullptr || parent_->gameObject()->activeInHierarchy());
    if (wasActive != nowActive) {
        if (nowActive) {
            world.ActivateHierarchy(self);
        } else {
            world.DeactivateHierarchy(self);
        }
    }
}

// Each SetParent call removes the child from children_, which is what ends the loop; taking them
// from the back avoids shifting the rest.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace Engine
