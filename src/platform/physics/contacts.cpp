// Which pairs touch, and telling both sides when a trigger or contact begins and ends.
#include <algorithm>

#include "platform/physics/physics_internal.h"
#include "platform/runtime/game_object.h"

namespace Engine {

using namespace detail;

namespace {

// Decides which objects may touch and tells both sides when a touch begins or ends. PairFilter
// answers Bullet's broadphase, using a summary of each object made from its proxy. GatherTouches
// reduces the contact points to a sorted list of collider pairs and compares it with the previous
// list in touching to fill events. DispatchTouches then passes those events to the listeners.
// Events hold ids and generations instead of pointers, because a listener may remove a collider
// while others are still waiting to be told.
struct Side {
    const BodyProxy* body = nullptr;  // its own body, or the body a trigger follows
    int layer = 0;
    bool isStatic = false;
    bool isTrigger = false;
    bool isDynamic = false;
    // False keeps the object out of every pair, whatever its layer.
    bool detect = true;
};

Side Describe(const btCollisionObject* object) {
    Side s;
    const auto* entry = static_cast<const PhysicsEntry*>(object->getUserPointer());
    // The user pointer is read as the shared base, and kind then tells which proxy type it may be
    // cast to. An object without an entry is left out of all pairs.
    if (entry == nullptr) {
        s.detect = false;
        return s;
    }
    if (entry->kind == PhysicsEntry::Kind::Body) {
        const auto* b = static_cast<const BodyProxy*>(entry);
        s.body = b;
        // A body is filtered by the layer of the rigidbody's own object, whatever layers its child
        // colliders are on.
        s.layer = b->owner->gameObject()->layer();
        s.isDynamic = !b->owner->isKinematic();
        s.detect = b->owner->detectCollisions() && !b->children.empty();
        return s;
    }
    const auto* c = static_cast<const ColliderProxy*>(entry);
    // For a trigger this is the body it follows, which lets the filter recognise a trigger and its
    // own body as one.
    s.body = c->body;
    s.layer = c->owner->gameObject()->layer();
    s.isStatic = c->place == ColliderPlace::Static;
    s.isTrigger = c->owner->isTrigger();
    s.detect = c->body == nullptr || c->body->owner->detectCollisions();
    return s;
}

// Components are reached by index and the size is read again each round, since a callback may add
// components and so invalidate iterators. The check after each call stops before a collider that
// has gone is passed to the next listener.
void DeliverTrigger(GameObject& target, Collider& other, bool enter, const PhysicsWorldImpl& w, const ColliderProxy& otherProxy,
                    std::uint32_t otherGeneration) {
    const auto& components = target.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroying()) continue;
        auto* listener = dynamic_cast<ITriggerListener*>(c);
        if (listener == nullptr) continue;
        if (enter) listener->OnTriggerEnter(other);
        else listener->OnTriggerExit(other);
        if (w.Live(otherProxy.id, otherGeneration) == nullptr) return;  // the other left the world meanwhile
    }
}

void DeliverCollision(GameObject& target, const Collision& collision, bool enter) {
    const auto& components = target.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroying()) continue;
        auto* listener = dynamic_cast<ICollisionListener*>(c);
        if (listener == nullptr) continue;
        if (enter) listener->OnCollisionEnter(collision);
        else listener->OnCollisionExit(collision);
    }
}

Vector3 VelocityOf(const ColliderProxy& c) {
    return c.body != nullptr ? FromBt(c.body->body->getLinearVelocity()) : Vector3::zero();
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
        return false;
    }
    const Side a = Describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Side b = Describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a.detect || !b.detect) return false;
    // Colliders of the same body do not touch each other, and a trigger does not report the body
    // it follows.
    if (a.body != nullptr && a.body == b.body) return false;
    // The range tests guard both the array index and the shift; a layer outside 0 to 31 is not
    // ignored. Layer 3 ignores layer 5 when bit 5 of ignoreMatrix[3] is set. Only the first
    // object's row is read and the pair may come in either order, so the matrix must be symmetric.
    if (a.layer >= 0 && a.layer < 32 && b.layer >= 0 && b.layer < 32 && (ignoreMatrix[a.layer] & (1u << b.layer)) != 0) {
        return false;
    }
    if (a.isDynamic || b.isDynamic) return true;
    // Triggers report anything that moves with a rigidbody; two statics never get here.
    if (a.isTrigger || b.isTrigger) return !(a.isStatic && b.isStatic);
    // What is left are solid pairs without a dynamic body, such as two kinematic ones, and these
    // make no contact.
    return false;
}

void PhysicsWorldImpl::GatherTouches() {
    scratchPairs.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // A body's compound can hold several colliders; the child index stored with the
            // contact point tells which of them was hit, so touches are tracked per collider and
            // not per body.
            ColliderProxy* c0 = Resolve(m->getBody0(), pt.m_index0);
            ColliderProxy* c1 = Resolve(m->getBody1(), pt.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1 || c0->id == 0 || c1->id == 0) continue;
            const bool trigger = c0->owner->isTrigger() || c1->owner->isTrigger();
            // Triggers count real overlap only; solid contacts keep Bullet's small hysteresis.
            if (trigger && pt.getDistance() > 0.0f) continue;
            TouchPair p;
            p.trigger = trigger;
            // The smaller id goes into a, so a pair looks the same whichever way round Bullet
            // lists it: ids 7 and 3 become a = 3, b = 7. When the sides swap, the normal is
            // negated, so it points from b towards a in both cases.
            if (c0->id < c1->id) {
                p.a = c0->id;
                p.b = c1->id;
                p.point = pt.getPositionWorldOnB();
                p.normalOnB = pt.m_normalWorldOnB;
            } else {
                p.a = c1->id;
                p.b = c0->id;
                p.point = pt.getPositionWorldOnA();
                p.normalOnB = -pt.m_normalWorldOnB;
            }
            scratchPairs.push_back(p);
        }
    }
    // A pair can have several contact points. Sorting brings them together and unique keeps one;
    // the walk below relies on the same order.
    std::sort(scratchPairs.begin(), scratchPairs.end());
    scratchPairs.erase(std::unique(scratchPairs.begin(), scratchPairs.end(),
                                   [](const TouchPair& x, const TouchPair& y) { return x.SameAs(y); }),
                       scratchPairs.end());

    // Both lists are sorted: one walk finds what began and what ended.
    events.clear();
    std::size_t o = 0, n = 0;
    const auto push = [this](const TouchPair& p, bool enter) {
        TouchEvent e;
        e.pair = p;
        // Live checks these generations at delivery, so a slot reused in the meantime is not
        // mistaken for the collider that touched.
        e.generationA = slots[p.a].generation;
        e.generationB = slots[p.b].generation;
        e.enter = enter;
        events.push_back(e);
    };
    // For sorted pairs P, Q, R with P and R in the old list and Q and R in the new one, P ends, Q
    // begins and R is passed over silently. The size tests come first so that neither list is read
    // past its end.
    while (o < touching.size() || n < scratchPairs.size()) {
        if (n == scratchPairs.size() || (o < touching.size() && touching[o] < scratchPairs[n])) {
            push(touching[o++], false);
        } else if (o == touching.size() || scratchPairs[n] < touching[o]) {
            push(scratchPairs[n++], true);
        } else {
            ++o;
            ++n;
        }
    }
    // The new list becomes the old one for the next call, and its storage is reused. Lasting pairs
    // take over their latest point and normal, so an exit reports the last contact seen.
    touching.swap(scratchPairs);
}

void PhysicsWorldImpl::DispatchTouches() {
    // A listener may cause a nested call; it returns at once and leaves delivery to the loop
    // already running.
    if (events.empty() || dispatching) return;
    dispatching = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Taken as a copy, so a callback that changes the list does not affect the event in hand.
        const TouchEvent e = events[i];
        for (int side = 0; side < 2; ++side) {
            // Both colliders are looked up again for each side, because the first side's listeners
            // may have removed one. If either is gone, the rest of the event is dropped.
            ColliderProxy* self = Live(side == 0 ? e.pair.a : e.pair.b, side == 0 ? e.generationA : e.generationB);
            ColliderProxy* other = Live(side == 0 ? e.pair.b : e.pair.a, side == 0 ? e.generationB : e.generationA);
            if (self == nullptr || other == nullptr) break;
            const std::uint32_t otherGeneration = side == 0 ? e.generationB : e.generationA;
            GameObject* own = self->owner->gameObject();
            GameObject* bodyObject = self->body != nullptr ? self->body->owner->gameObject() : nullptr;
            if (e.pair.trigger) {
                DeliverTrigger(*own, *other->owner, e.enter, *this, *other, otherGeneration);
                // Scripts next to the rigidbody hear about its child colliders as well, but not
                // twice when the collider sits on the same object. The other side is checked
                // again, since the first delivery may have removed it.
                if (bodyObject != nullptr && bodyObject != own && Live(other->id, otherGeneration) != nullptr) {
                    DeliverTrigger(*bodyObject, *other->owner, e.enter, *this, *other, otherGeneration);
                }
                continue;
            }
            Collision c;
            c.collider = other->owner;
            c.rigidbody = other->body != nullptr ? other->body->owner : nullptr;
            // The transform is that of the other's rigidbody if it has one, whereas gameObject
            // stays the collider's own object.
            c.transform = c.rigidbody != nullptr ? c.rigidbody->transform() : other->owner->transform();
            c.gameObject = other->owner->gameObject();
            c.point = FromBt(e.pair.point);
            // Each side gets the normal pointing from the other towards itself: the stored one
            // points from b to a, so it is turned round for b.
            c.normal = FromBt(side == 0 ? e.pair.normalOnB : -e.pair.normalOnB);
            // Linear velocities are read at delivery and a side without a body counts as still: 3
            // against -2 on the same axis gives 5 for one side and -5 for the other.
            c.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
            DeliverCollision(*own, c, e.enter);
            if (bodyObject != nullptr && bodyObject != own) DeliverCollision(*bodyObject, c, e.enter);
        }
    }
    events.clear();
    dispatching = false;
}

}  // namespace Engine
