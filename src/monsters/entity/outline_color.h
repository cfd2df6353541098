#pragma once
// Holds the material whose "_OutlineColor" shows a monster's level: the material every renderer
// of this monster's body draws with, so setting it colours this monster alone (the monster
// templates give each body its own copy).
#include <memory>

#include "platform/graphics/material.h"
#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

class OutlineColor final : public Engine::Component {
public:
    OutlineColor() = default;
    explicit OutlineColor(Engine::MaterialPtr material) : ShareMaterial(std::move(material)) {}
    OutlineColor(const OutlineColor& other) : Engine::Component(other), ShareMaterial(other.ShareMaterial) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::MaterialPtr ShareMaterial;
};

}  // namespace VeldmarkStudio::Brannock
