// The navigation world: the baked mesh, the crowd, the request queue and one step of walking.
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/navigation/navigation_internal.h"
#include "platform/runtime/game_object.h"

namespace Engine {

using namespace detail;

// ---------------------------------------------------------------- sources

void NavMeshSource::Awake() { (void)NavigationWorld::For(World::Current()); }

// ---------------------------------------------------------------- the world object

NavigationWorld::NavigationWorld(World& world) : world_(world), impl_(std::make_unique<NavigationImpl>(*this)) {
    impl_->enabled.reserve(256);
}

NavigationWorld::~NavigationWorld() {
    // Leaves the step list first so no step runs on a half-destroyed object. Agents still enabled
    // can outlive it, and a slot index of -1 marks them as out of any crowd.
    world_.RemoveSystem(this);
    for (NavMeshAgent* a : impl_->enabled) a->slot_ = -1;
}

NavigationWorld& NavigationWorld::For(World& world) {
    if (NavigationWorld* existing = world.FindService<NavigationWorld>()) return *existing;
    // The service is registered before the bake below, so a nested For during that bake finds this
    // object instead of creating a second one.
    NavigationWorld& created = world.AddService(std::make_unique<NavigationWorld>(world));
    world.AddSystem(&created, 10);
    // Met for the first time in a loaded scene (a monster spawned later): bake what is there.
    if (world.activeScene().isLoaded()) (void)created.Rebuild();
    return created;
}

bool NavigationWorld::hasMesh() const { return impl_->mesh != nullptr; }

NavigationStats NavigationWorld::stats() const {
    NavigationStats s;
    s.polygons = impl_->polygons;
    for (const AgentSlot& slot : impl_->slots) {
        if (slot.agent != nullptr) ++s.activeAgents;
    }
    // Counts live requests rather than ringCount, because the ring can also hold stale entries
    // from cancelled or removed agents.
    s.pendingRequests = impl_->liveRequests;
    s.requestsLastStep = impl_->requestsLastStep;
    return s;
}

// Agents lose their slot but stay in the enabled list with their destination untouched, so the
// next Rebuild can place them and queue their paths again.
void NavigationImpl::DropMesh() {
    for (AgentSlot& slot : slots) {
        if (slot.agent != nullptr) slot.agent->slot_ = -1;
        slot = AgentSlot{};
    }
    // The ring has to be emptied together with the slots: their serials restart at 0, so an old
    // entry left behind could match a new request.
    ringHead = ringCount = 0;
    slotsInUse = 0;
    liveRequests = 0;
    // The crowd and the query hold raw pointers into the mesh, so the mesh goes last.
    crowd.reset();
    query.reset();
    mesh.reset();
    polygons = 0;
}

// Drops the old mesh first and assembles the new one in locals that move into the members only
// once everything has been initialised. Any early return therefore leaves no mesh at all, with
// agents waiting in the enabled list.
bool NavigationWorld::Rebuild() {
    NavigationImpl& n = *impl_;
    n.DropMesh();
    BakeInput input;
    GatherBakeInput(world_, input);
    int polygons = 0;
    NavMeshPtr mesh = BakeNavMesh(input, settings_, polygons);
    if (mesh == nullptr) return false;

    NavQueryPtr query(dtAllocNavMeshQuery());
    CrowdPtr crowd(dtAllocCrowd());
    // At least one, so that slots and ring are never sized to zero; the ring's size is used as a
    // divisor.
    const int maxAgents = std::max(settings_.maxAgents, 1);
    if (query == nullptr || crowd == nullptr || dtStatusFailed(query->init(mesh.get(), 2048)) ||
        // The neighbour grid is sized for the widest agent: room for bosses twice a monster's size.
        !crowd->init(maxAgents, std::max(settings_.agentRadius, 1.0f) * 2.0f, mesh.get())) {
        Debug::LogError("Navigation crowd could not be made");
        return false;
    }
    // Neighbour avoidance of moderate quality: good enough for a horde, cheap enough for 200.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    // Tunes a copy of preset 0 and writes it back. Place gives its agents obstacleAvoidanceType 0,
    // so this one preset serves them.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    // Filter 0 is the one Nearest, PathLength and the agents' steering share, so a point that can
    // be sampled lies on a polygon agents may walk on.
    dtQueryFilter* filter = crowd->getEditableFilter(0);
    filter->setIncludeFlags(kWalkFlag);
    filter->setExcludeFlags(0);

    n.mesh = std::move(mesh);
    n.query = std::move(query);
    n.crowd = std::move(crowd);
    n.polygons = polygons;
    n.maxAgents = maxAgents;
    n.slots.assign(static_cast<std::size_t>(maxAgents), AgentSlot{});
    // Two entries per slot: one for its waiting request and one spare for entries gone stale. 512
    // agents get 1024.
    n.ring.assign(static_cast<std::size_t>(maxAgents) * 2, QueuedRequest{});
    n.ringHead = n.ringCount = 0;
    n.liveRequests = 0;
    // Three floats per point for up to kMaxPathPolys points, the limit passed to findStraightPath.
    n.straight.assign(kMaxPathPolys * 3, 0.0f);
    n.scratchPolys.assign(kMaxPathPolys, 0);
    // Comes after slots and ring are sized, since Place writes a slot and may queue a request.
    for (NavMeshAgent* a : n.enabled) (void)n.Place(*a);
    return true;
}

// The old scene's mesh must not catch agents of the next scene while it is being built.
void NavigationWorld::OnSceneUnloading(Scene& /*scene*/) { impl_->DropMesh(); }

void NavigationWorld::OnSceneLoaded(Scene& /*scene*/) { (void)Rebuild(); }


// The search box reaches halfX along both x and z, and halfY up and down. Detour reports success
// even when the box holds no polygon, so ref must be checked too. On failure onMesh is left as it
// was. The crowd is set and dropped together with the query, so the one null check covers both.
bool NavigationImpl::Nearest(Vector3 p, float halfX, float halfY, dtPolyRef& ref, Vector3& onMesh) const {
    if (query == nullptr) return false;
    float pos[3], ext[3] = {halfX, halfY, halfX}, nearest[3];
    ToDt(p, pos);
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(pos, ext, crowd->getFilter(0), &ref, nearest)) || ref == 0) return false;
    onMesh = FromDt(nearest);
    return true;
}

bool NavigationWorld::SamplePosition(Vector3 position, Vector3& onMesh, float searchRadius) const {
    dtPolyRef ref = 0;
    Vector3 found;
    // Detour answers with the nearest point of any polygon whose bounds meet the box: keep the
    // engine's rule of a point within the distance.
    if (!impl_->Nearest(position, searchRadius, searchRadius, ref, found)) return false;
    // The box's corners lie beyond the radius: with a radius of 2, a point 2 away in x and 2 in z
    // is about 2.83 away and is refused.
    if (Vector3::Distance(found, position) > searchRadius) return false;
    onMesh = found;
    return true;
}

// Both ends are snapped to the mesh first, and the length runs between the snapped points, without
// the gaps to the given ones. It writes to the shared scratch buffers despite being const, so
// calls must not overlap.
float NavigationWorld::PathLength(Vector3 from, Vector3 to) const {
    NavigationImpl& n = *impl_;
    dtPolyRef a = 0, b = 0;
    Vector3 pa, pb;
    if (!n.Nearest(from, kPlaceHalfWidth, kPlaceHalfHeight, a, pa) || !n.Nearest(to, kPlaceHalfWidth, kPlaceHalfHeight, b, pb)) {
        return -1.0f;
    }
    float s[3], e[3];
    ToDt(pa, s);
    ToDt(pb, e);
    int count = 0;
    const dtQueryFilter* filter = n.crowd->getFilter(0);
    const dtStatus status = n.query->findPath(a, b, s, e, filter, n.scratchPolys.data(), &count, kMaxPathPolys);
    // For an unreachable goal findPath still succeeds, with a path to the polygon nearest it; only
    // a path whose last polygon is the goal's counts.
    if (dtStatusFailed(status) || count == 0 || n.scratchPolys[static_cast<std::size_t>(count - 1)] != b) return -1.0f;
    int points = 0;
    n.query->findStraightPath(s, e, n.scratchPolys.data(), count, n.straight.data(), nullptr, nullptr, &points, kMaxPathPolys);
    float length = 0.0f;
    for (int i = 1; i < points; ++i) length += dtVdist(&n.straight[static_cast<std::size_t>(i - 1) * 3], &n.straight[static_cast<std::size_t>(i) * 3]);
    return length;
}

// ---------------------------------------------------------------- agents in the crowd

void NavigationImpl::Enable(NavMeshAgent& a) {
    // The agent is listed even if placing it fails, so that a later Rebuild tries again.
    if (std::find(enabled.begin(), enabled.end(), &a) == enabled.end()) enabled.push_back(&a);
    (void)Place(a);
}

void NavigationImpl::Disable(NavMeshAgent& a) {
    Remove(a);
    // Rebuild dereferences the listed pointers, so an agent must leave the list before it is
    // destroyed.
    std::erase(enabled, &a);
}

void NavigationImpl::ApplyParams(const NavMeshAgent& a) {
    if (a.slot_ < 0 || crowd == nullptr) return;
    // Starts from the crowd's current values so that the height, ranges and flags chosen in Place
    // survive. An agent outside the crowd needs nothing here, because Place reads the same fields.
    dtCrowdAgentParams p = crowd->getAgent(a.slot_)->params;
    p.radius = a.radius_;
    p.maxSpeed = std::max(a.speed_, 0.0f);
    p.maxAcceleration = std::max(a.acceleration_, 0.0f);
    crowd->updateAgentParameters(a.slot_, &p);
    // A lowered speed holds at once: a boosted monster slows to its own pace where it is told to.
    dtCrowdAgent* ag = crowd->getEditableAgent(a.slot_);
    // Scales the velocity without changing its direction: (3, 0, 4) has length 5, and a new limit
    // of 2.5 makes it (1.5, 0, 2).
    const float v = dtVlen(ag->vel);
    if (v > p.maxSpeed && v > 0.0f) dtVscale(ag->vel, ag->vel, p.maxSpeed / v);
}

// Does nothing for an agent already placed. Otherwise it snaps the object onto the mesh, claims a
// crowd index and queues any kept destination. A failure leaves slot_ at -1.
bool NavigationImpl::Place(NavMeshAgent& a) {
    if (a.slot_ >= 0) return true;
    if (crowd == nullptr) return false;
    dtPolyRef ref = 0;
    Vector3 at;
    if (!Nearest(a.transform()->position(), kPlaceHalfWidth, kPlaceHalfHeight, ref, at)) return false;
    const NavigationSettings& s = owner.settings();
    dtCrowdAgentParams p{};
    p.radius = a.radius_;
    p.height = s.agentHeight;
    p.maxAcceleration = std::max(a.acceleration_, 0.0f);
    p.maxSpeed = std::max(a.speed_, 0.0f);
    // Ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15 units
    // ahead for shortcuts.
    p.collisionQueryRange = a.radius_ * 12.0f;
    p.pathOptimizationRange = a.radius_ * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (s.avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    float pos[3];
    ToDt(at, pos);
    const int idx = crowd->addAgent(pos, &p);
    if (idx < 0) {
        Debug::LogWarning("Navigation crowd is full: an agent stands still");
        return false;
    }
    a.slot_ = idx;
    slotsInUse = std::max(slotsInUse, static_cast<std::size_t>(idx) + 1);
    AgentSlot& slot = slots[static_cast<std::size_t>(idx)];
    // The serial outlives the slot's reset and moves on, so ring entries made for an earlier
    // occupant no longer match.
    const std::uint32_t serial = slot.serial + 1;
    slot = AgentSlot{};
    slot.serial = serial;
    slot.agent = &a;
    a.transform()->SetPosition(at);
    // Read back from the transform, so the next step compares against exactly what it returns and
    // takes no rounding for a move.
    slot.lastWritten = a.transform()->position();
    if (a.hasDestination_ && !a.isStopped_) Queue(idx);
    return true;
}

void NavigationImpl::Remove(NavMeshAgent& a) {
    if (a.slot_ < 0) return;
    if (crowd != nullptr) crowd->removeAgent(a.slot_);
    AgentSlot& slot = slots[static_cast<std::size_t>(a.slot_)];
    if (slot.queued) --liveRequests;
    const std::uint32_t serial = slot.serial + 1;
    // Must be emptied before the loop below, which lowers slotsInUse past trailing empty slots:
    // with slot 3 already empty, removing slot 4 takes it from 5 to 3.
    slot = AgentSlot{};
    slot.serial = serial;  // stale queue entries for this slot are skipped
    a.slot_ = -1;
    while (slotsInUse > 0 && slots[slotsInUse - 1].agent == nullptr) --slotsInUse;
}

void NavigationImpl::Queue(int idx) {
    AgentSlot& slot = slots[static_cast<std::size_t>(idx)];
    slot.arrived = false;
    if (slot.queued) return;  // the newest destination is read when the request is served
    if (ringCount == ring.size()) {
        // Full of stale entries: squeeze them out (bounded by the ring's size).
        std::size_t kept = 0;
        for (std::size_t i = 0; i < ringCount; ++i) {
            const QueuedRequest r = ring[(ringHead + i) % ring.size()];
            const AgentSlot& s = slots[static_cast<std::size_t>(r.slot)];
            if (s.queued && s.serial == r.serial) ring[kept++] = r;
        }
        ringHead = 0;
        ringCount = kept;
    }
    // The tail wraps round: head 1020 plus count 10 in a ring of 1024 lands on index 6.
    ring[(ringHead + ringCount) % ring.size()] = QueuedRequest{idx, slot.serial};
    ++ringCount;
    slot.queued = true;
    ++liveRequests;
}

void NavigationImpl::Cancel(int idx) {
    AgentSlot& slot = slots[static_cast<std::size_t>(idx)];
    if (slot.queued) {
        slot.queued = false;
        --liveRequests;
        // Without the bump, queueing this slot again would revive the old entry and let the new
        // request jump ahead to its place.
        ++slot.serial;
    }
    slot.hasPlan = false;
    slot.arrived = false;
    crowd->resetMoveTarget(idx);
}

void NavigationImpl::ServeRequests(int budget) {
    requestsLastStep = 0;
    while (ringCount > 0 && requestsLastStep < budget) {
        const QueuedRequest r = ring[ringHead];
        ringHead = (ringHead + 1) % ring.size();
        --ringCount;
        AgentSlot& slot = slots[static_cast<std::size_t>(r.slot)];
        // Stale entries are dropped without using budget: with 3 stale entries ahead of 20 live
        // ones and a budget of 16, 19 entries leave the ring and 4 requests wait. An off-mesh
        // destination does use budget.
        if (!slot.queued || slot.serial != r.serial || slot.agent == nullptr) continue;
        slot.queued = false;
        --liveRequests;
        ++requestsLastStep;
        NavMeshAgent& a = *slot.agent;
        dtPolyRef ref = 0;
        Vector3 target;
        if (!Nearest(a.destination_, kPlaceHalfWidth, kPlaceHalfHeight, ref, target)) {
            // Off the mesh: the agent stands, keeping its destination for the engine's readers.
            slot.hasPlan = false;
            crowd->resetMoveTarget(r.slot);
            continue;
        }
        float pos[3];
        ToDt(target, pos);
        // This only hands over the goal; Detour searches for the path during crowd.update, which
        // FixedStep calls right after serving.
        crowd->requestMoveTarget(r.slot, ref, pos);
        slot.planned = target;
        slot.hasPlan = true;
        slot.arrived = false;
    }
}

float NavigationImpl::CorridorLength(int idx) const {
    const dtCrowdAgent* ag = crowd->getAgent(idx);
    const dtPathCorridor& c = ag->corridor;
    int points = 0;
    // Measures from the agent's position to the corridor's own target. The caller must ensure that
    // a crowd exists and the slot is occupied; fewer than two points give 0.
    query->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), straight.data(),
                            nullptr, nullptr, &points, kMaxPathPolys);
    float length = 0.0f;
    for (int i = 1; i < points; ++i) {
        length += dtVdist(&straight[static_cast<std::size_t>(i - 1) * 3], &straight[static_cast<std::size_t>(i) * 3]);
    }
    return length;
}

// ---------------------------------------------------------------- one step

void NavigationWorld::FixedStep(float dt) {
    // One step runs in a fixed order: take in moves made by others, serve path requests, let the
    // crowd walk, then write transforms and check for arrival. Outside moves must be read first,
    // because the last pass overwrites the positions.
    NavigationImpl& n = *impl_;
    if (n.crowd == nullptr || dt <= 0.0f) {
        n.requestsLastStep = 0;
        return;
    }
    dtCrowd& crowd = *n.crowd;
    // Someone else moved an agent's object: a nudge (a body pushed by physics) slides the agent
    // along the mesh keeping its path; a jump (a spawn, a leap) places it anew.
    const dtQueryFilter* filter = crowd.getFilter(0);
    for (std::size_t i = 0; i < n.slotsInUse; ++i) {
        AgentSlot& slot = n.slots[i];
        if (slot.agent == nullptr) continue;
        const Vector3 p = slot.agent->transform()->position();
        const float movedSq = (p - slot.lastWritten).sqrMagnitude();
        // The threshold is squared: 1e-4 means 0.01 units. Smaller shifts are ignored and
        // overwritten after the update.
        if (movedSq <= kTeleportSq) continue;
        dtCrowdAgent* ag = crowd.getEditableAgent(static_cast<int>(i));
        float want[3];
        ToDt(p, want);
        if (movedSq <= kNudge * kNudge && ag->state == DT_CROWDAGENT_STATE_WALKING &&
            ag->corridor.movePosition(want, n.query.get(), filter)) {
            dtVcopy(ag->npos, ag->corridor.getPos());
            // movePosition slides along the surface and stops at its edges. Only the horizontal
            // gap is compared, since the mesh's height may differ from the object's. A gap above
            // 0.05 means the slide was blocked, so the agent is warped instead.
            if (Horizontal(FromDt(ag->npos) - p) <= 0.05f) {
                slot.lastWritten = p;
                continue;
            }
        }
        (void)slot.agent->Warp(p);
    }
    // At least one per step, so a setting of 0 cannot leave destinations waiting forever.
    n.ServeRequests(std::max(settings_.pathRequestsPerStep, 1));
    crowd.update(dt, nullptr);

    for (std::size_t i = 0; i < n.slotsInUse; ++i) {
        AgentSlot& slot = n.slots[i];
        if (slot.agent == nullptr) continue;
        NavMeshAgent& a = *slot.agent;
        const int idx = static_cast<int>(i);
        dtCrowdAgent* ag = crowd.getEditableAgent(idx);
        const Vector3 pos = FromDt(ag->npos);
        Transform* t = a.transform();
        t->SetPosition(pos);
        slot.lastWritten = t->position();
        const Vector3 vel = FromDt(ag->vel);
        const float flatSpeed = Horizontal(vel);
        // Below this speed the direction is mostly noise, and a zero vector would give no facing
        // at all.
        if (a.updateRotation_ && flatSpeed > 0.1f) {
            const Vector3 facing = t->forward();
            const float facingLength = Horizontal(facing);
            // Already facing the way it walks (the common case on a straight leg): nothing to turn.
            const bool aligned = facingLength > 0.0f &&
                                 (facing.x * vel.x + facing.z * vel.z) / (facingLength * flatSpeed) > 0.99999f;
            if (!aligned) {
                const Quaternion want = Quaternion::LookRotation({vel.x, 0.0f, vel.z});
                // Only horizontal velocity steers the turn, so slopes do not tip the object. At
                // 120 degrees per second, a 0.02 second step turns at most 2.4 degrees.
                t->SetRotation(Quaternion::RotateTowards(t->rotation(), want, a.angularSpeed_ * dt));
            }
        }
        if (!slot.hasPlan || a.isStopped_) continue;
        const float stop = std::max(a.stoppingDistance_, kArrivalEpsilon);
        // The slack keeps an arrived agent from flickering between standing and walking: with a
        // stopping distance of 2 it walks back only beyond 2.25.
        if (slot.arrived) {
            // Pushed away by the crowd: walk back.
            if (Vector3::Distance(pos, slot.planned) > stop + kArrivalSlack) n.Queue(idx);
            continue;
        }
        // While a request waits or Detour is still searching, the corners may belong to an older
        // path and must not count as arrival.
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        // The corners reach the path's end only when it is near; their length is exact then.
        if (ag->ncorners == 0) continue;
        if ((ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) continue;
        // The corners do not include the agent's own position, so the first leg is added
        // separately.
        float length = dtVdist(ag->npos, ag->cornerVerts);
        for (int c = 1; c < ag->ncorners; ++c) length += dtVdist(&ag->cornerVerts[(c - 1) * 3], &ag->cornerVerts[c * 3]);
        if (length > stop) continue;
        // Arrived: stand here (braking at once) and keep the destination.
        crowd.resetMoveTarget(idx);
        // The crowd brakes only as fast as the acceleration allows: from 3.5 at 8 per second
        // squared the agent would coast about 0.77 units further.
        dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
        dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
        dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
        // Later pushes are measured from the path's actual end. The straight distance to it cannot
        // exceed the path length just accepted, so arriving does not itself trigger a walk back.
        slot.planned = FromDt(&ag->cornerVerts[(ag->ncorners - 1) * 3]);
        slot.arrived = true;
    }
}

}  // namespace Engine
