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
    OutlineColor(const OutlineColor& other)
        : Engine::Component(other), ShareMaterial(other.ShareMaterial), DefaultColor(other.DefaultColor) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::MaterialPtr ShareMaterial;
    Engine::Color DefaultColor{17.0f / 255.0f, 17.0f / 255.0f, 17.0f / 255.0f, 1.0f};

    void SetColor(Engine::Color color) {
        if (ShareMaterial != nullptr) ShareMaterial->SetColor("_OutlineColor", color);
    }
    // Back to the plain dark outline.
    void Initialize() { SetColor(DefaultColor); }
};

}  // namespace VeldmarkStudio::Brannock
