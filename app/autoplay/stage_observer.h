#pragma once
// Watches the stages of a run and writes down what they came to (the report's entries). It reads
// the game's state but never changes it: the same record gives the same entries whether the bot
// played, a person did, or the record is played back.
//
// A stage begins when its scene is loaded and ends when that scene is left (the result's way
// back), or when the player has been down for a while with no revival and no result offered
// (the fight scene, which has neither).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/lobby_observer.h"
#include "autoplay/stage_controls.h"
#include "autoplay/stage_report.h"
#include "platform/runtime/object.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"

namespace VeldmarkStudio::Brannock {
class MonsterSpawnScheduleManager;
}

namespace VeldmarkStudio::Brannock {
class PlayerController;
}

namespace Brannock::App::Autoplay {

class StageObserver final : public Engine::IWorldSystem {
public:
    // After every other system of the frame.
    static constexpr int kSystemOrder = 1000;

    // `stageScenes`: the scenes that are stages (the maps' and the fight's). `lobby`, when given,
    // hands each stage the lobby's steps before it.
    StageObserver(Engine::World& world, std::vector<std::string> stageScenes, StageControls controls, LobbyObserver* lobby = nullptr);
    ~StageObserver() override;
    StageObserver(const StageObserver&) = delete;
    StageObserver& operator=(const StageObserver&) = delete;

    [[nodiscard]] const std::vector<StageEntry>& finished() const { return finished_; }
    // Stages ended so far, kept or not.
    [[nodiscard]] std::size_t finishedCount() const { return finishedCount_; }
    // Forgets the entries of the stages ended so far (a run without a report that plays for
    // hours keeps nothing per stage); the count goes on.
    void ForgetFinished() { finished_.clear(); }
    [[nodiscard]] bool inStage() const { return current_.has_value(); }
    // The scene of the stage that began last (empty before the first).
    [[nodiscard]] const std::string& lastStageScene() const { return lastStageScene_; }
    // Closes a stage still running (the run ends in the middle of it).
    void CloseRunning();
    // Changes whenever a stage shows life (a stage begun or ended, a kill, a round, a death).
    [[nodiscard]] std::array<std::int64_t, 5> progress() const;

    void Update(float dt, float unscaledDt) override;
    void OnSceneUnloading(Engine::Scene& scene) override;
    void OnSceneLoaded(Engine::Scene& scene) override;

private:
    void Begin(const std::string& scene);
    [[nodiscard]] bool IsStage(const std::string& scene) const;
    void HearPlayerDamage();
    void Sample(float dt);
    void End();
    void TakeCards();
    void WatchButtons();

    Engine::World& world_;
    LobbyObserver* lobby_ = nullptr;
    std::vector<std::string> stageScenes_;
    std::string lastStageScene_;
    StageControls controls_;
    std::optional<StageEntry> current_;
    std::vector<StageEntry> finished_;
    std::size_t finishedCount_ = 0;

    int killBase_ = 0;
    int revivalBase_ = 0;
    bool playerDown_ = false;
    float downFor_ = 0.0f;
    float sinceLook_ = 0.0f;
    bool gainsFrozen_ = false;
    int lastSeenRound_ = -1;
    std::vector<std::int32_t> stacks_;  // the stage's card stacks when last looked at
    // Buttons watched for clicks, by the object they belong to (checked as they appear).
    Engine::Ref<Engine::UI::Button> airStrikeButton_;
    Engine::Ref<Engine::UI::Button> doubleButton_;
    int watchCountdown_ = 0;
    Engine::Ref<VeldmarkStudio::Brannock::MonsterSpawnScheduleManager> schedule_;
    int clicksAirStrike_ = 0;
    // The card choice's slot-buying buttons (made anew for every choice) and the saved coins
    // when they were last looked at: a press that took coins bought its slot.
    std::vector<Engine::Ref<Engine::UI::Button>> slotButtons_;
    int coinsAtSlotLook_ = 0;
    int cardSlotsBought_ = 0;
    int cardSlotCoins_ = 0;
    // The player whose damaged event is heard (found once per stage).
    Engine::Ref<VeldmarkStudio::Brannock::PlayerController> heardPlayer_;
    bool clickedDouble_ = false;
};

}  // namespace Brannock::App::Autoplay
