/*
 * Translates between layer names and numbers through one table built at compile time and indexed
 * by layer number. Masks are made by looking up each name and joining the bits.
 */
#include "platform/runtime/layers.h"

#include <array>

namespace Engine {

namespace {

constexpr std::array<std::string_view, Layers::Count> kNames = [] {
    std::array<std::string_view, Layers::Count> n{};
    n[Layers::Default] = "Default";
    n[Layers::TransparentFX] = "TransparentFX";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::Water] = "Water";
    n[Layers::UI] = "UI";
    n[Layers::Player] = "Player";
    n[Layers::PlayerProjectile] = "Player Projectile";
    n[Layers::Monster] = "Monster";
    n[Layers::Regdoll] = "Regdoll";
    n[Layers::Props] = "Props";
    n[Layers::Barrier] = "Barrier";
    n[Layers::DoNotEnterSign] = "Do Not Enter Sign";
    n[Layers::Zombie] = "Zombie";
    n[Layers::Noting] = "Noting";
    return n;
}();

}  // namespace

int LayerNames::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty views, so without this exit an empty name would match layer 3, the
    // first gap.
    if (name.empty()) return -1;
    for (int i = 0; i < Layers::Count; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string_view LayerNames::LayerToName(int layer) {
    if (layer < 0 || layer >= Layers::Count) return {};
    return kNames[static_cast<std::size_t>(layer)];
}

LayerMask LayerNames::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // An unknown name yields -1, which MaskOf turns into 0. "Water" and "UI" give 16 | 32 = 48.
    for (std::string_view n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

}  // namespace Engine
