#pragma once
// Where the bot walks: away from the monsters closing in, round them rather than straight back,
// near enough that the aim keeps a target, clear of props and of the field's edge. A pure
// function of what the player sees, so it is tried on hand-made scenes.
#include <functional>
#include <span>

#include "platform/math/vector.h"

namespace Brannock::App::Autoplay {

struct KitingSettings {
    float lookAhead = 2.0f;       // how far a candidate step is judged
    float threatRange = 13.0f;    // monsters further away are ignored
    float preferredGap = 6.0f;    // inside the aim's reach, outside a bite's
    float leash = 14.0f;          // how far from home the bot likes to roam
    int directions = 16;          // candidate headings
};

struct KitingView {
    Engine::Vector2 player;                 // ground plane (x, z)
    Engine::Vector2 home;                   // the stage position's centre
    std::span<const Engine::Vector2> monsters;
    Engine::Vector2 previous{};             // last heading (zero when standing)
    float circling = 1.0f;                  // +1 counter-clockwise, -1 clockwise
    // Nothing has died for a while: the monsters left are out of reach (stuck behind a prop, or
    // beyond the aim), and the round only ends once they are dead, so go and find them.
    bool hunt = false;
    // Free distance from the player along a unit heading, up to `max` (props, the mesh's edge).
    std::function<float(Engine::Vector2 heading, float max)> freeDistance;
};

// A unit heading, or zero to stand still (nothing near, home reached and no hunt).
[[nodiscard]] Engine::Vector2 ChooseHeading(const KitingView& view, const KitingSettings& settings = {});

}  // namespace Brannock::App::Autoplay
