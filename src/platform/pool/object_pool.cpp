/*
 * Hands out and takes back copies of a template by moving indices between two structures. Entries
 * are only ever appended, so an index stays valid for the pool's life. Parked copies sit on the
 * free_ stack, and copies that are out form a linked list through the entries, from oldest_ to
 * newest_. Get drops destroyed copies from that list, then tries the stack, then growth, then
 * recycling the oldest. Hooks found when a copy is made are called on each later hand-out and
 * return.
 */
#include "platform/pool/object_pool.h"

#include <string>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace Engine {

namespace {

// A copy destroyed elsewhere still reads as alive until the frame ends; it is no copy to hand out.
bool Stands(const Ref<GameObject>& copy) {
    const GameObject* o = copy.get();
    return o != nullptr && !o->IsDestroying();
}

}  // namespace

void ObjectPool::SetTemplate(std::string_view templateName) {
    template_ = ObjectTemplate{std::string(templateName), {}};
    templateResolved_ = false;
}

void ObjectPool::SetTemplate(ObjectTemplate objectTemplate) {
    template_ = std::move(objectTemplate);
    // A record that can already build is used as it is; one without a build function is looked up
    // by name in MakeCopy.
    templateResolved_ = static_cast<bool>(template_.build);
}

void ObjectPool::Warn(std::string_view what) const {
    if (warnings) Debug::LogWarning("ObjectPool '" + gameObject()->name() + "': " + std::string(what));
}

int ObjectPool::countAll() const {
    int n = 0;
    // Destroyed copies keep their entry but are not counted, so they make room under the capacity.
    for (const Entry& e : entries_) n += Stands(e.object) ? 1 : 0;
    return n;
}

int ObjectPool::IndexOf(const GameObject* copy) const {
    if (copy == nullptr) return -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].object.get() == copy) return static_cast<int>(i);
    }
    return -1;
}

// Adds one inactive copy and puts it on the free stack; callers fetch it from there with TakeFree.
// Returns -1 when the template is not found or nothing was instantiated.
int ObjectPool::MakeCopy() {
    if (!templateResolved_) {
        if (const ObjectTemplate* t = World::Current().FindTemplate(template_.name)) template_ = *t;
        templateResolved_ = static_cast<bool>(template_.build);
        if (!templateResolved_) {
            Warn("no template named \"" + template_.name + "\"");
            return -1;
        }
    }
    GameObject* copy = World::Current().Instantiate(template_, Vector3::zero(), Quaternion::identity(), transform());
    if (copy == nullptr) return -1;
    copy->SetActive(false);
    Entry e;
    e.object = copy;
    std::vector<IPoolable*> found;
    copy->GetComponentsInChildren(found, true);
    for (IPoolable* p : found) {
        // The component's id is kept beside the pointer so that a hook whose component was
        // destroyed on its own can be skipped before the pointer is touched.
        if (auto* c = dynamic_cast<Component*>(p)) e.hooks.push_back({p, c->GetInstanceID()});
    }
    entries_.push_back(std::move(e));
    const int index = static_cast<int>(entries_.size()) - 1;
    free_.push_back(index);
    return index;
}

void ObjectPool::Preload() {
    int alive = countAll();
    // A preload of 10 with a capacity of 4 aims for 4; copies that already exist count towards it.
    const int target = capacity > 0 && preloadCount > capacity ? capacity : preloadCount;
    if (capacity > 0 && preloadCount > capacity) Warn("preload is above the capacity; preloading up to the capacity");
    entries_.reserve(static_cast<std::size_t>(target));
    free_.reserve(static_cast<std::size_t>(target));
    while (alive < target) {
        // Stops at the first failure, since alive would never reach the target.
        if (MakeCopy() < 0) return;
        ++alive;
    }
}

void ObjectPool::Link(int index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    e.prev = newest_;
    e.next = -1;
    if (newest_ >= 0) entries_[static_cast<std::size_t>(newest_)].next = index;
    newest_ = index;
    if (oldest_ < 0) oldest_ = index;
}

// Joins the neighbours and moves the ends if needed: taking 5 out of 2, 5, 7 links 2 to 7 and
// leaves both ends alone.
void ObjectPool::Unlink(int index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    if (e.prev >= 0) entries_[static_cast<std::size_t>(e.prev)].next = e.next;
    if (e.next >= 0) entries_[static_cast<std::size_t>(e.next)].prev = e.prev;
    if (oldest_ == index) oldest_ = e.next;
    if (newest_ == index) newest_ = e.prev;
    e.prev = e.next = -1;
}

// A free copy that still exists (copies destroyed by someone else are forgotten on the way).
int ObjectPool::TakeFree() {
    // The copy returned last is reused first.
    while (!free_.empty()) {
        const int index = free_.back();
        free_.pop_back();
        if (Stands(entries_[static_cast<std::size_t>(index)].object)) return index;
    }
    return -1;
}

GameObject* ObjectPool::HandOut(int index, const Vector3* position, const Quaternion* rotation) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    GameObject* copy = e.object.get();
    e.out = true;
    ++activeCount_;
    Link(index);
    if (copy->transform()->parent() != transform()) copy->transform()->SetParent(transform(), false);
    // position and rotation are either both given or both null. The copy is placed while still
    // inactive, so it is already there when it is activated and its hooks run.
    if (position != nullptr) copy->transform()->SetPositionAndRotation(*position, *rotation);
    copy->SetActive(true);
    for (const Hook& h : e.hooks) {
        if (Object::IsAlive(h.owner)) h.poolable->OnTakenFromPool();
    }
    return copy;
}

// The list and the count are updated even for a destroyed copy, but only one that still stands
// goes back on the free stack. The return hooks run before the copy is deactivated.
void ObjectPool::TakeBack(int index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    Unlink(index);
    e.out = false;
    --activeCount_;
    GameObject* copy = e.object.get();
    if (!Stands(e.object)) return;
    for (const Hook& h : e.hooks) {
        if (Object::IsAlive(h.owner)) h.poolable->OnReturnedToPool();
    }
    copy->SetActive(false);
    if (copy->transform()->parent() != transform()) copy->transform()->SetParent(transform(), false);
    free_.push_back(index);
}

GameObject* ObjectPool::GetImpl(const Vector3* position, const Quaternion* rotation) {
    // Forget copies that were destroyed while out.
    for (int i = oldest_; i >= 0;) {
        // Read before Unlink, which resets the entry's links to -1.
        const int next = entries_[static_cast<std::size_t>(i)].next;
        if (!Stands(entries_[static_cast<std::size_t>(i)].object)) {
            Unlink(i);
            entries_[static_cast<std::size_t>(i)].out = false;
            --activeCount_;
        }
        i = next;
    }
    int index = TakeFree();
    if (index < 0 && (capacity <= 0 || countAll() < capacity)) {
        MakeCopy();
        index = TakeFree();
    }
    // Checks the capacity again because index is also negative when MakeCopy failed; that case
    // returns nullptr without the message about a full pool.
    if (index < 0 && capacity > 0 && countAll() >= capacity) {
        if (!recycleOldest || oldest_ < 0) {
            Warn("all " + std::to_string(capacity) + " copies are out; nothing handed out");
            return nullptr;
        }
        // Recycling can happen on every Get from here on, so it is logged only once per pool.
        if (!warnedFull_) {
            Warn("reached its capacity of " + std::to_string(capacity) + "; recycling the oldest copies");
            warnedFull_ = true;
        }
        // The oldest copy goes through a full return, hooks included, and lands on top of the free
        // stack, where TakeFree picks it up.
        TakeBack(oldest_);
        index = TakeFree();
    }
    return index >= 0 ? HandOut(index, position, rotation) : nullptr;
}

GameObject* ObjectPool::Get() { return GetImpl(nullptr, nullptr); }

GameObject* ObjectPool::Get(Vector3 position, Quaternion rotation) { return GetImpl(&position, &rotation); }

bool ObjectPool::Release(GameObject* copy) {
    const int index = IndexOf(copy);
    if (index < 0) {
        Warn("asked to take back '" + (copy != nullptr ? copy->name() : std::string("null")) + "', which it does not own");
        return false;
    }
    // Without this check a second release would unlink an entry that is not in the list, lower the
    // count again and put the index on the free stack twice.
    if (!entries_[static_cast<std::size_t>(index)].out) {
        Warn("'" + copy->name() + "' was already back in the pool");
        return false;
    }
    TakeBack(index);
    return true;
}

void ObjectPool::ReleaseAll() {
    while (oldest_ >= 0) TakeBack(oldest_);
}

}  // namespace Engine
