#pragma once
// A widget's reference to a part of its own tree (a slider's fill, a toggle's check mark, a
// scroll view's content). Copying the widget with its object makes the copy point at the copy's
// part, found again by its path under the widget; a target outside the widget's tree is kept as
// it is. A destroyed target reads as nullptr.
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

namespace Engine::UI {

namespace detail {
// Path of `target` below `root` ("" for root itself); false when it is not below root.
bool RelativePath(const Transform& root, const Transform& target, std::string& out);
}  // namespace detail

template <class T>
class ChildRef {
public:
    ChildRef() = default;
    // The reference as `originalOwner` holds it, for the copy of that owner.
    ChildRef(const ChildRef& original, const Component& originalOwner) {
        T* target = original.target_.get();
        if (target == nullptr) return;
        if (detail::RelativePath(*originalOwner.transform(), *target->transform(), path_)) {
            pending_ = true;
        } else {
            target_ = target;
        }
    }
    ChildRef(const ChildRef&) = delete;
    ChildRef& operator=(const ChildRef&) = delete;

    void Set(T* target) {
        target_ = target;
        pending_ = false;
        path_.clear();
    }
    // The target, found inside `owner`'s tree the first time after a copy.
    [[nodiscard]] T* Get(const Component& owner) const {
        if (pending_ && owner.gameObject() != nullptr) {
            pending_ = false;
            Transform* t = path_.empty() ? owner.transform() : owner.transform()->Find(path_);
            target_ = t != nullptr ? t->gameObject()->template GetComponent<T>() : nullptr;
        }
        return target_.get();
    }

private:
    mutable Ref<T> target_;
    mutable bool pending_ = false;
    std::string path_;
};

}  // namespace Engine::UI
