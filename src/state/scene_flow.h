#pragma once
// The small components that start a scene or move between scenes: the lobby's start-up (and its
// development shop keys), the automatic transition, the click-to-load changer, the development
// audio scene changer, and the single kept object.
#include <memory>
#include <string>

#include "platform/runtime/component.h"
#include "platform/ui/pointer_events.h"

namespace VeldmarkStudio::Brannock {

// The lobby's start-up: 60 frames a second; A and S click the gem and coin shop buttons (by
// object name) so the shops can be opened from the keyboard while developing.
class RobbyManager final : public Engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr const char* kGemsButton = "Gems Button";
    static constexpr const char* kCoinsButton = "Coins Button";

protected:
    void Awake() override;
    void Update() override;
};

// Performs the scene transition on its own object `DelayTime` seconds (game time) after it starts.
class SceneAutoTransition final : public Engine::Component {
public:
    float DelayTime = 2.0f;

protected:
    void Start() override;
};

// A click on its object loads `SceneName` directly, replacing the current scene.
class MySceneChanger final : public Engine::Component, public Engine::UI::IPointerClickHandler {
public:
    std::string SceneName;
    void OnPointerClick(Engine::UI::PointerEventData& e) override;
};

// Development only: one second after it starts it loads the audio test scene.
class MyAutoSceneChanger final : public Engine::Component {
public:
    static constexpr const char* kAudioTestScene = "AudioTest";

protected:
    void Start() override;
};

// One kept object: the first copy survives scene loads, a later copy removes its own object.
class DontDestory final : public Engine::Component {
public:
    static inline DontDestory* Instance = nullptr;
    ~DontDestory() override;

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
