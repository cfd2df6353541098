#pragma once
// Small visual helpers placed on scene objects: a renderer that changes material while the camera
// passes through it, a picture swapper, an object that switches itself off after a while, a
// scrolling texture, the outline width per scene, and two content holders.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/material.h"
#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "player/camera/camera_helpers.h"

namespace Engine {
class Renderer;
class Transform;
namespace UI {
class Image;
class RectTransform;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock::View {

// See-through while the camera is inside: Materials[1] on enter, Materials[0] on exit.
class ChangeMaterial final : public Engine::Component, public IOnTrigger {
public:
    ChangeMaterial() = default;
    ChangeMaterial(const ChangeMaterial& other) : Engine::Component(other), Materials(other.Materials), renderer(other.renderer) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::array<Engine::MaterialPtr, 2> Materials{};
    Engine::Ref<Engine::Renderer> renderer;

    void Enter() override;
    void Exit() override;

protected:
    void Awake() override;

private:
    void Use(int index);
};

}  // namespace VeldmarkStudio::Brannock::View

namespace VeldmarkStudio::Brannock {

// Shows one of a list of pictures at its own size.
class SpriteChanger final : public Engine::Component {
public:
    SpriteChanger() = default;
    SpriteChanger(const SpriteChanger& other) : Engine::Component(other), SpriteList(other.SpriteList), Image(other.Image) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::vector<std::string> SpriteList;
    Engine::Ref<Engine::UI::Image> Image;
    Engine::UI::RectTransform* rectTransform = nullptr;
    int testIndex = 0;  // kept for the content; nothing reads it

    // An index outside the list is ignored.
    void Change(int index);
};

// Scrolls its renderer's shared texture sideways: 0.002 every 0.05 s while enabled.
class MoveOffset final : public Engine::Component {
public:
    static constexpr float kStep = 0.002f;
    static constexpr float kInterval = 0.05f;

    MoveOffset() = default;
    MoveOffset(const MoveOffset& other) : Engine::Component(other), mMaterial(other.mMaterial) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::MaterialPtr mMaterial;  // the renderer's shared material when unset
    Engine::Wait::SecondsWait mWFS = Engine::Wait::Seconds(kInterval);

protected:
    void OnEnable() override;

private:
    Engine::Routine Scroll();
    Engine::RoutineHandle routine_{};
};

// The outline width of the toon materials per scene: thinner or thicker in the lobby than in a
// stage. One for the whole run.
class ToonShader final : public Engine::Component {
public:
    static inline ToonShader* Instance = nullptr;

    ToonShader() = default;
    ToonShader(const ToonShader& other)
        : Engine::Component(other), RobbyScene(other.RobbyScene), OutlineWidths(other.OutlineWidths), Materials(other.Materials) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::string RobbyScene = "1.Brannock-Robby";
    std::vector<float> OutlineWidths;  // [0] a stage, [1] the lobby
    std::vector<Engine::MaterialPtr> Materials;

    // Sets "_Outline" of every listed material to OutlineWidths[index] (ignored outside the list).
    void SetOutlineWidth(int index);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    Engine::ListenerId listener_{};
    bool subscribed_ = false;
};

// A list of colours set in the content.
class ColorSet final : public Engine::Component {
public:
    ColorSet() = default;
    ColorSet(const ColorSet& other) : Engine::Component(other), ColorList(other.ColorList) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    std::vector<Engine::Color> ColorList;
};

// An event that carries a transform (the aim's range hands it the monster that came in reach).
using TransformEvent = Engine::Event<Engine::Transform*>;

}  // namespace VeldmarkStudio::Brannock

namespace VeldmarkStudio::Common {

// Switches its own object off after disableTimer seconds of physics steps since it was enabled.
class DisableMe final : public Engine::Component {
public:
    DisableMe() = default;
    DisableMe(const DisableMe& other) : Engine::Component(other), disableTimer(other.disableTimer) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    float timer = 0.0f;
    float disableTimer = 4.0f;

protected:
    void OnEnable() override { timer = 0.0f; }
    void FixedUpdate() override;
};

}  // namespace VeldmarkStudio::Common
