#pragma once
// The entry point of every XP gain (stage rewards, purchases) and of the player level. It lives
// for the whole run: the first copy keeps itself across scene loads, later copies remove their
// own object. In the lobby it tells the level's listeners the level at once and on every
// level-up; in any other scene it has no listeners.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/scene.h"

namespace VeldmarkStudio::Brannock {

class ExpModel;
class ExpView;

class ExpPresenter final : public Engine::Component {
public:
    using LevelUpEvent = Engine::Event<std::int32_t>;

    static inline ExpPresenter* Instance = nullptr;
    static inline bool isStart = false;
    static constexpr const char* kLobbyScene = "1.Brannock-Robby";

    // The lobby's level synchronisations, in the order they are connected when the lobby loads
    // (the card collection first, then the choosers and the map selection). The lobby's
    // presenters register here; the card collection's is found by type.
    static inline std::vector<std::function<void(std::int32_t)>> LobbyLevelListeners;

    ExpModel* Model = nullptr;  // found (or added) on the same object when not set
    ExpView* View = nullptr;
    LevelUpEvent PlayerLevelUpEvent;

    // Adds XP (levels up as far as it reaches), refreshes the view and saves.
    void AddExp(std::int32_t value);
    [[nodiscard]] std::int32_t GetLevel() const;
    // True at the top level (logged).
    [[nodiscard]] bool IsMaxLevel() const;
    [[nodiscard]] float GetExpSliderValue() const;
    [[nodiscard]] std::int32_t GetRemainExp() const;
    [[nodiscard]] static std::int32_t GetRemainExpLeftUntilMax() { return 0; }
    void UpdateExp(const std::string& currentExp, const std::string& maxExp, bool isMax);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    void RaisePlayerLevelUp();
    void ShowLevel();
    Engine::ListenerId sceneListener_ = 0;
    bool listening_ = false;
};

}  // namespace VeldmarkStudio::Brannock
