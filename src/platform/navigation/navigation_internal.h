#pragma once
// Inside the navigation seam: the baked mesh, the crowd and the per-agent bookkeeping. Only the
// seam's own .cpp files include this (it pulls in the Detour headers).
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/navigation/navigation.h"

namespace Engine::detail {

// Triangles gathered from the scene's colliders: walkable candidates first, obstacles after
// (Recast lets a later overlapping span decide the area, so obstacles must come last).
struct BakeInput {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three indices each
    std::vector<unsigned char> walkableCandidate;  // per triangle: 1 ground if flat enough, 0 obstacle
    // Each obstacle's footprint (a convex polygon, x y z per corner) and height range: whatever
    // surface lies inside is carved out, however low or flat the obstacle's top.
    struct Volume {
        std::vector<float> footprint;
        float minY = 0.0f;
        float maxY = 0.0f;
    };
    std::vector<Volume> obstacles;
};

// Collects the solid static colliders of the loaded scenes.
void GatherBakeInput(const World& world, BakeInput& out);

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;
using NavQueryPtr = std::unique_ptr<dtNavMeshQuery, NavQueryDeleter>;
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;

// Bakes a single-tile mesh; nullptr when nothing walkable was found.
NavMeshPtr BakeNavMesh(const BakeInput& input, const NavigationSettings& settings, int& polygonCount);

inline constexpr unsigned short kWalkFlag = 1;

// How far from the mesh an agent or a destination may be and still be placed on it.
inline constexpr float kPlaceHalfWidth = 2.0f;
inline constexpr float kPlaceHalfHeight = 4.0f;
// A transform moved by more than this since the agent wrote it was moved by someone else.
inline constexpr float kTeleportSq = 1e-4f;
// Moves up to this far keep the agent's path; farther ones place it anew.
inline constexpr float kNudge = 1.0f;
// An arrived agent pushed this much beyond its stopping distance walks back.
inline constexpr float kArrivalSlack = 0.25f;
// Without a stopping distance an agent counts as arrived this close to its destination.
inline constexpr float kArrivalEpsilon = 0.05f;
// Room for whole-stage paths in queries (the crowd keeps its own, shorter corridors).
inline constexpr int kMaxPathPolys = 2048;

inline void ToDt(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
[[nodiscard]] inline Vector3 FromDt(const float* p) { return {p[0], p[1], p[2]}; }
[[nodiscard]] inline float Horizontal(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Where an agent in the crowd stands with its destination.
struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    Vector3 lastWritten;          // position written to the transform (to notice teleports)
    Vector3 planned;              // the destination as planned (on the mesh)
    std::uint32_t serial = 0;     // bumped whenever the slot's request changes owner or is cancelled
    bool queued = false;          // waiting in the request queue
    bool hasPlan = false;        // a move request was handed to the crowd
    bool arrived = false;         // within stopping distance: standing with its destination kept
};

struct QueuedRequest {
    int slot = -1;
    std::uint32_t serial = 0;
};

struct NavigationImpl {
    explicit NavigationImpl(NavigationWorld& o) : owner(o) {}

    NavigationWorld& owner;
    NavMeshPtr mesh;
    NavQueryPtr query;
    CrowdPtr crowd;
    int polygons = 0;
    int maxAgents = 0;
    int requestsLastStep = 0;

    std::vector<NavMeshAgent*> enabled;  // every enabled agent, in the crowd or waiting for a mesh
    std::vector<AgentSlot> slots;        // by crowd index
    // One past the highest slot holding an agent: the crowd hands out the lowest free index, so
    // the steps walk a stage's few dozen agents instead of every slot the crowd has room for.
    std::size_t slotsInUse = 0;
    // Requests in order of arrival: a ring of at most one live entry per slot (plus stale ones).
    std::vector<QueuedRequest> ring;
    std::size_t ringHead = 0;
    std::size_t ringCount = 0;
    int liveRequests = 0;
    // Scratch for full path lengths.
    mutable std::vector<float> straight;
    mutable std::vector<dtPolyRef> scratchPolys;

    // Agents.
    void Enable(NavMeshAgent& a);
    void Disable(NavMeshAgent& a);
    bool Place(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    void Queue(int slot);
    void Cancel(int slot);
    void ServeRequests(int budget);
    void ApplyParams(const NavMeshAgent& a);
    [[nodiscard]] float CorridorLength(int slot) const;
    [[nodiscard]] bool Nearest(Vector3 p, float halfX, float halfY, dtPolyRef& ref, Vector3& onMesh) const;
    void DropMesh();
};

}  // namespace Engine::detail
