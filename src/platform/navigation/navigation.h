#pragma once
// Navigation: a walkable mesh baked from the scene when it loads, and agents that walk on it.
//
// When a scene has loaded (after its objects are awoken) the navigation world collects every
// solid collider without a rigidbody in the loaded scenes and bakes one mesh from them (boxes as
// they are, spheres and capsules as their bounding boxes). Tops of such colliders become ground
// where they are flat enough; what stands on the ground covers it, with a margin of the agents'
// radius. A NavMeshSource on the collider's object or an ancestor decides explicitly:
// Walkable = false carves the collider's whole footprint out, even where it is low or flat
// enough to stand on. Colliders and sources added later are not baked in until
// NavigationWorld::Rebuild(); the old mesh is dropped when its scene unloads.
//
// Agents move in the fixed physics step (IWorldSystem order 10, after physics), writing their
// object's position and turning it toward where they walk. An object moved by someone else is
// followed: a small move (up to a unit) slides the agent along the mesh keeping its path, a
// larger one places it anew and plans again. A new destination is planned in a later step: at
// most NavigationSettings::pathRequestsPerStep requests are served per step, oldest first, so a
// wave of new destinations is spread out instead of spiking one step. Until its path is planned
// an agent keeps walking toward its previous destination (or stands). Within its stopping
// distance of the path's end an agent stops at once and keeps its destination.
#include <cstdint>
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/world.h"

namespace Engine {

class NavMeshAgent;

namespace detail {
struct NavigationImpl;
}

// Marks how the colliders on this object and below it enter the baked navigation mesh.
class NavMeshSource final : public Component {
public:
    NavMeshSource() = default;
    explicit NavMeshSource(bool walkable) : Walkable(walkable) {}
    NavMeshSource(const NavMeshSource&) = default;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // true: the colliders' tops are ground; false: the colliders are obstacles carved out.
    bool Walkable = true;
    [[nodiscard]] bool walkable() const { return Walkable; }
    void SetWalkable(bool value) { Walkable = value; }

protected:
    // Makes sure the scene's navigation world exists before the scene-loaded bake.
    void Awake() override;
};

// How meshes are baked and agents are served; set before a scene loads (or call Rebuild()).
struct NavigationSettings {
    float agentRadius = 0.5f;     // margin carved round obstacles (each agent has its own radius)
    float agentHeight = 2.0f;     // clearance needed under overhangs
    float agentMaxClimb = 0.4f;   // steps up to this height are walkable
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;       // horizontal voxel size of the bake
    float cellHeight = 0.2f;
    int maxAgents = 512;          // agents beyond this stand still (with a warning)
    int pathRequestsPerStep = 16;  // read every step
    // Crowd avoidance of neighbouring agents (off: agents may overlap but cost far less); read
    // when an agent is placed.
    bool avoidance = true;
};

// The engine's navigation agent. Enabled on an active object it is placed on the mesh at its
// transform's position (the nearest point within a few units) and walks toward its destination.
// Disabling it (or deactivating its object) takes it out of the crowd, stops it at once and
// forgets its destination; a disabled agent takes no destination.
class NavMeshAgent final : public Component {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;
    NavMeshAgent& operator=(const NavMeshAgent&) = delete;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Maximum walking speed in units per second. A lower speed holds at once (the agent does not
    // coast down from a boost); a higher one is reached through the acceleration.
    [[nodiscard]] float speed() const { return speed_; }
    void SetSpeed(float value);
    // Maximum acceleration toward the desired velocity (units per second squared).
    [[nodiscard]] float acceleration() const { return acceleration_; }
    void SetAcceleration(float value);
    // The agent stops when its path's remaining length is at most this.
    [[nodiscard]] float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float value);
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float value);
    // Turning toward the walking direction, degrees per second.
    [[nodiscard]] float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float value) { angularSpeed_ = value; }
    // Off: the agent leaves its object's rotation alone.
    [[nodiscard]] bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool value) { updateRotation_ = value; }

    // The point the agent is heading for (the last one set, even while its path is pending).
    [[nodiscard]] Vector3 destination() const { return destination_; }
    // Asks for a path to `target` (planned within a few steps); false when the agent is not on
    // a mesh (disabled, inactive, no mesh, or too far from it).
    bool SetDestination(Vector3 target);
    // Same as SetDestination, ignoring the result.
    void SetDestinationPoint(Vector3 target) { (void)SetDestination(target); }
    // Forgets the destination and stands.
    void ResetPath();

    // Stops moving but keeps the destination; clearing it resumes.
    [[nodiscard]] bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool value);

    // Current velocity (zero while disabled, stopped or standing).
    [[nodiscard]] Vector3 velocity() const;
    // Length of velocity().
    [[nodiscard]] float currentSpeed() const;
    // Length of the remaining path to the destination along the corridor; 0 when there is no
    // destination; while the path is pending, the straight-line distance.
    [[nodiscard]] float remainingDistance() const;
    // A destination is set but its path is not planned yet.
    [[nodiscard]] bool pathPending() const;
    [[nodiscard]] bool hasPath() const;
    // Placed on a mesh and walking in the crowd.
    [[nodiscard]] bool isOnNavMesh() const;
    // Moves the agent to a point on the mesh at once (keeps its destination).
    bool Warp(Vector3 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::NavigationImpl;
    friend class NavigationWorld;
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    bool updateRotation_ = true;
    Vector3 destination_{};
    bool hasDestination_ = false;
    bool isStopped_ = false;
    int slot_ = -1;  // index in the crowd, -1 when out of it
};

// Counts for tests and the developer overlay.
struct NavigationStats {
    int polygons = 0;          // in the baked mesh (0: no mesh)
    int activeAgents = 0;
    int pendingRequests = 0;   // destinations waiting to be planned
    int requestsLastStep = 0;  // planned in the last step
};

// The navigation world of one engine World: a service and a system (order 10).
class NavigationWorld final : public IWorldSystem {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // The navigation world of `world`, created (and registered as its order-10 system) on first use.
    [[nodiscard]] static NavigationWorld& For(World& world);
    [[nodiscard]] static NavigationWorld& Current() { return For(World::Current()); }

    [[nodiscard]] const NavigationSettings& settings() const { return settings_; }
    // Takes effect at the next bake.
    void SetSettings(const NavigationSettings& s) { settings_ = s; }

    // Bakes the mesh from the loaded scenes now (agents are placed on the new mesh).
    // Returns false (and leaves no mesh) when there is no walkable ground.
    bool Rebuild();
    [[nodiscard]] bool hasMesh() const;
    // The nearest point on the mesh within `searchRadius` of `position`; false when none is.
    [[nodiscard]] bool SamplePosition(Vector3 position, Vector3& onMesh, float searchRadius) const;
    // Length of the shortest path between two points on the mesh; -1 when none.
    [[nodiscard]] float PathLength(Vector3 from, Vector3 to) const;
    [[nodiscard]] NavigationStats stats() const;

    void FixedStep(float dt) override;
    void OnSceneUnloading(Scene& scene) override;
    void OnSceneLoaded(Scene& scene) override;

private:
    friend class NavMeshAgent;
    World& world_;
    NavigationSettings settings_;
    std::unique_ptr<detail::NavigationImpl> impl_;
};

}  // namespace Engine
