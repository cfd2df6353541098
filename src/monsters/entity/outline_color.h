#pragma once
// Holds the material whose "_OutlineColor" shows a monster's level. Bodies made from one
// template share it, so the last monster made sets the colour of all of them.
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
