#pragma once
// Moves to another scene behind a fade: PerformTransition() covers the screen with the cover
// colour over fadeOutDuration (real time, so it works while the game is frozen), loads the
// named scene, and uncovers the new scene over fadeInDuration. The cover lives outside the
// scenes, so it outlasts the scene that started it, and it stops every pointer while it is up.
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/runtime/component.h"

namespace Engine::UI {

class SceneTransition final : public Component {
public:
    SceneTransition() = default;
    explicit SceneTransition(std::string_view sceneName) : sceneName_(sceneName) {}
    SceneTransition(const SceneTransition& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] const std::string& sceneName() const { return sceneName_; }
    void SetSceneName(std::string_view name) { sceneName_.assign(name); }
    [[nodiscard]] float fadeOutDuration() const { return fadeOut_; }
    void SetFadeOutDuration(float seconds) { fadeOut_ = seconds > 0.0f ? seconds : 0.0f; }
    [[nodiscard]] float fadeInDuration() const { return fadeIn_; }
    void SetFadeInDuration(float seconds) { fadeIn_ = seconds > 0.0f ? seconds : 0.0f; }
    [[nodiscard]] Color coverColor() const { return cover_; }
    void SetCoverColor(Color c) { cover_ = c; }

    // Starts the transition to sceneName(). False, with an error naming the scene, when no such
    // scene is registered; false and nothing new when a transition is already under way.
    bool PerformTransition();
    // True from PerformTransition() until the new scene is uncovered.
    [[nodiscard]] static bool IsTransitioning();

private:
    std::string sceneName_;
    float fadeOut_ = 0.5f;
    float fadeIn_ = 0.35f;
    Color cover_ = Color::black();
};

}  // namespace Engine::UI
