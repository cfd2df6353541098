#pragma once
// The physics layers and tags the game uses, and masks of them.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Engine {

// Layer numbers as configured for the game. "Default" is 0.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Player = 8;
inline constexpr int PlayerProjectile = 9;
inline constexpr int Monster = 10;
inline constexpr int Regdoll = 11;
inline constexpr int Props = 12;
inline constexpr int Barrier = 13;
inline constexpr int DoNotEnterSign = 14;
inline constexpr int Zombie = 15;
inline constexpr int Noting = 16;
inline constexpr int Count = 32;
}  // namespace Layers

using LayerMask = std::uint32_t;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;

struct LayerNames {
    // Layer number of a name ("Player Projectile", "Do Not Enter Sign", ...), or -1 when unknown.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // Name of a layer number, or "" when unnamed.
    [[nodiscard]] static std::string_view LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    [[nodiscard]] static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

[[nodiscard]] constexpr LayerMask MaskOf(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
[[nodiscard]] constexpr bool MaskHas(LayerMask mask, int layer) { return (mask & MaskOf(layer)) != 0; }

namespace Tags {
inline constexpr std::string_view Untagged = "Untagged";
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view DeadPlayer = "DeadPlayer";
inline constexpr std::string_view MainCamera = "MainCamera";
}  // namespace Tags

}  // namespace Engine
