#pragma once
// A pool of copies of one object template, parented under the pool's object. Copies are made up
// front (Preload) or when the pool runs dry, handed out active and placed by Get, and taken back
// inactive by Release. With a capacity the pool stops growing there; then Get either recycles the
// copy handed out longest ago (recycleOldest) or returns nothing. With warnings on, misuse is
// logged: releasing a copy twice or one that is not from this pool, an exhausted pool, a missing
// template. Handing out and taking back allocate nothing once the pool holds enough copies.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/world.h"

namespace Engine {

// Components of a pooled copy that want to hear when it is handed out or taken back (looked up
// once, when the copy is made).
class IPoolable {
public:
    virtual void OnTakenFromPool() {}
    virtual void OnReturnedToPool() {}

protected:
    ~IPoolable() = default;
};

class ObjectPool final : public Component {
public:
    ObjectPool() = default;

    // The template by its registered name (looked up when the first copy is made) or as a record.
    void SetTemplate(std::string_view templateName);
    void SetTemplate(ObjectTemplate objectTemplate);
    [[nodiscard]] const std::string& templateName() const { return template_.name; }

    int preloadCount = 0;
    int capacity = 0;  // 0: no limit
    bool recycleOldest = false;
    bool warnings = true;

    // Makes copies until there are preloadCount (never past the capacity).
    void Preload();
    // Hands out a copy: active, at the given place when one is given; nullptr when the pool is
    // full and may not recycle, or has no template.
    GameObject* Get();
    GameObject* Get(Vector3 position, Quaternion rotation);
    // Takes a copy back (inactive, under the pool again); false for a copy that is not out.
    bool Release(GameObject* copy);
    // Takes every copy that is out back.
    void ReleaseAll();

    [[nodiscard]] int countAll() const;
    [[nodiscard]] int countActive() const { return activeCount_; }
    [[nodiscard]] int countInactive() const { return countAll() - activeCount_; }
    [[nodiscard]] bool Owns(const GameObject* copy) const { return IndexOf(copy) >= 0; }

private:
    struct Hook {
        IPoolable* poolable;
        ObjectId owner;
    };
    struct Entry {
        Ref<GameObject> object;
        std::vector<Hook> hooks;
        bool out = false;
        int prev = -1;  // the list of copies that are out, oldest first
        int next = -1;
    };

    [[nodiscard]] int IndexOf(const GameObject* copy) const;
    int MakeCopy();
    int TakeFree();
    void Link(int index);
    void Unlink(int index);
    void TakeBack(int index);
    GameObject* HandOut(int index, const Vector3* position, const Quaternion* rotation);
    GameObject* GetImpl(const Vector3* position, const Quaternion* rotation);
    void Warn(std::string_view what) const;

    ObjectTemplate template_;
    bool templateResolved_ = false;
    std::vector<Entry> entries_;
    std::vector<int> free_;
    int oldest_ = -1;
    int newest_ = -1;
    int activeCount_ = 0;
    bool warnedFull_ = false;
};

}  // namespace Engine
