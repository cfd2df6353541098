#pragma once
// A path of waypoints for a dolly cart. Positions along it are in path units: one unit per
// waypoint, so position 2.5 lies half way between waypoints 2 and 3. Between waypoints the path
// is straight. Waypoints are in the path object's local space.
#include <memory>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {

class CameraPath final : public Component {
public:
    CameraPath() = default;

    void SetWaypoints(std::vector<Vector3> localPoints) { waypoints_ = std::move(localPoints); }
    void AddWaypoint(Vector3 localPoint) { waypoints_.push_back(localPoint); }
    [[nodiscard]] const std::vector<Vector3>& waypoints() const { return waypoints_; }
    [[nodiscard]] int waypointCount() const { return static_cast<int>(waypoints_.size()); }
    // A looped path runs on from the last waypoint back to the first.
    bool looped = false;

    [[nodiscard]] float MinPosition() const { return 0.0f; }
    // The last waypoint's position (the first one again, one unit on, when looped).
    [[nodiscard]] float MaxPosition() const;
    // Clamped to the ends, or wrapped into [0, MaxPosition) when looped.
    [[nodiscard]] float StandardizePosition(float position) const;
    // World position at a path position (the path's own position without waypoints).
    [[nodiscard]] Vector3 EvaluatePosition(float position) const;
    // World direction of travel at a path position (forward without two distinct waypoints).
    [[nodiscard]] Vector3 EvaluateTangent(float position) const;
    [[nodiscard]] Vector3 WaypointWorldPosition(int index) const;

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    // Segment start index and fraction for a standardised position.
    void Locate(float position, int& index, float& fraction) const;
    std::vector<Vector3> waypoints_;
};

}  // namespace Engine
