#pragma once
// Drives one stage: picks the stage position, builds the player with the selected gun,
// ammunition and character, rides the camera in, counts down, starts the first round, opens the
// card choice 4 s of live time after each cleared round, reacts to the player's death (one
// revival at most, none after a start without energy), records play time and hands back to the
// lobby. A stage has no last round: it ends when the player dies for good.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "player/camera/positioner.h"
#include "player/camera/stage_camera_hooks.h"
#include "player/controller/player_hooks.h"

namespace Engine {
class GameObject;
class Transform;
class VirtualCamera;
namespace UI {
class CanvasGroup;
class Popup;
class PopupOpener;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Camera {
class CustomCamFollow;
}
namespace VeldmarkStudio::Player {
class Move;
}

namespace VeldmarkStudio::Brannock {

class CameraMoveController;
class CameraNativeWalk;
class CameraZoom;
class DoDieForPlayer;
class FollowCameraTarget;
class HealthBar;
class MonsterList;
class MonsterRequester;
class MonsterSpawnScheduleManager;
class PlayerController;
class PlayerFactory;
class SlowMotionTimeManager;
class StartCounter;
class WeaponRequester;
namespace UI {
class UIClickIconPresenter;
class UIPlayerCanvasPresenter;
namespace MVP {
class UIWaveCountPresent;
}
}  // namespace UI

class StageManager final : public Engine::Component, public IStageIntroduction, public IPlayerPositionerReceiver {
public:
    static inline StageManager* Instance = nullptr;

    static constexpr float kFollowRigDelay = 1.0f;
    static constexpr float kWhooshDelay = 0.5f;
    // The fog list's entry the opening ride thickens the fog to (play then clears it for good).
    static constexpr int kIntroFogIndex = 1;
    static constexpr float kRoundEndPopupDelay = 4.0f;
    static constexpr float kDeathSlowSeconds = 2.0f;
    static constexpr float kDeathAfterSlowSeconds = 0.5f;
    static constexpr float kDeathPopupDelay = 2.5f;
    static constexpr float kImmortalSeconds = 5.0f;
    static constexpr int kBoomVibrationMilliseconds = 500;
    static constexpr const char* kReadyStageName = "Ready!";
    static constexpr const char* kImmortalOnLog = " 무적 시작 호출 ";
    static constexpr const char* kImmortalOffLog = " 무적 비활성 호출 ";

    StageManager() = default;
    StageManager(const StageManager& other);
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Fields in declaration order (the scene sets the Refs; the rest are found when created).
    std::vector<std::string> StageNames;
    Engine::Ref<VeldmarkStudio::Camera::CustomCamFollow> CustomCamFollow;
    Engine::Ref<Brannock::FollowCameraTarget> FollowCameraTarget;
    Engine::Ref<Engine::VirtualCamera> VirtualCamera;
    Engine::Ref<Brannock::CameraNativeWalk> CameraNativeWalk;
    Engine::Ref<Brannock::PlayerFactory> PlayerFactory;
    Engine::Ref<Brannock::MonsterRequester> MonsterRequester;
    Engine::Ref<Brannock::MonsterSpawnScheduleManager> MonsterSpawnScheduleManager;
    Engine::Ref<Positioner> PlayerPositioner;
    Engine::Ref<Positioner> FollowCameraPositioner;
    Engine::Ref<Positioner> DoNotEnterPositioner;
    Engine::Ref<Positioner> AimSolverTargetPositioner;
    Engine::Ref<Brannock::StartCounter> StartCounter;
    Engine::Ref<Engine::UI::PopupOpener> CardSelectPopupOpener;
    Engine::Ref<UI::UIPlayerCanvasPresenter> PlayerCanvasPresenter;
    std::string BoomEffectTemplate;  // a registered object template
    int StageIndex = -1;
    Engine::Ref<Engine::UI::CanvasGroup> JoystickCanvas;  // not used
    Engine::Event<> CallPopupEvent;
    Engine::Ref<Engine::GameObject> BeamAura;
    Engine::Ref<UI::UIClickIconPresenter> ClickIconPresenter;
    // Not named by the stage's own figures: the wave counter it hides, the do-not-enter marker it
    // shows, the live list whose emptiness ends a round, the stage positions' objects.
    Engine::Ref<UI::MVP::UIWaveCountPresent> WaveCountPresent;
    Engine::Ref<Engine::GameObject> DoNotEnterSign;
    Engine::Ref<Brannock::MonsterList> MonsterList;
    std::vector<std::string> StagePositionNames;
    // Runs once the player exists, before its gear is applied (the scene adds its own parts).
    std::function<void(PlayerController&)> PlayerBuilt;
    // The scene's bindings to the card choice, once it is open (after this manager's own).
    std::function<void(Engine::UI::Popup&)> CardPopupOpened;

    // Public operations.
    void FirstStage();
    void NextStage();
    void Initialize();
    void Load();
    void CountingEnd();
    void DoBoomEffect();
    void On();
    void Off() override;
    void RoundEnd();
    void CallPopup();
    void ApplyCardsSelectedRobby(PlayerController& player, bool isFirst);
    void PlayerDead();
    void CallPlayerResurrection();
    void PlayerResurrection();
    // Clears the stage's statics (once); the caller then leaves the scene.
    void GoToRobby();
    void Pause(bool) {}
    void PlayerSetupBeforeClick();
    void PlayerSetupOnClicked();

    // Pays the stage's gains `times` over, once per stage: false (nothing paid) after the first.
    bool PayStageGains(int times);
    [[nodiscard]] bool GainsPaid() const { return gainsPaid_; }
    [[nodiscard]] bool LeftStage() const { return leftStage_; }

    // IPlayerPositionerReceiver: the factory hands over the new player's positioner.
    void SetPlayerPositioner(Positioner* positioner) override { PlayerPositioner = positioner; }

    // Reading the state (tests, the pause screen, the bot).
    [[nodiscard]] PlayerController* Player() const { return playerController.get(); }
    [[nodiscard]] HealthBar* PlayerHealth() const { return health_.get(); }
    [[nodiscard]] DoDieForPlayer* PlayerDeath() const { return death_.get(); }
    [[nodiscard]] bool IsImmortal() const { return isImmortal; }
    [[nodiscard]] bool PlayerIsReady() const { return playerIsReady; }
    [[nodiscard]] bool IsRoundEndWaiting() const { return IsCoroutineRunning(popupRoutine); }
    [[nodiscard]] float RoundEndWaited() const { return popupTimer_; }
    [[nodiscard]] bool IsPlayerAlive() const;
    [[nodiscard]] int PlayerMaxHealth() const;
    [[nodiscard]] double RecordedSeconds() const { return recordedSeconds_; }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ConnectNewGun();
    void ConnectPlayerAndUIPlayerCanvas();
    void DelayCameraWhoosh();
    void RoundStart();
    void UpdateMaxAmmo();
    void StartTimeWatch();
    [[nodiscard]] double StopTimeWatch();
    void OpenPopupResultOrAgain();
    void Record();
    void SetImmortal(bool value);
    void IsReadyCheck();
    void PlaceOnStage();
    void PlayRoundMusic();
    void InstallDeathHooks();
    Engine::Routine WaitThenAct(float seconds, std::function<void()> action);
    Engine::Routine RoundEndPopupRoutine(float seconds);
    Engine::Routine DeathCameraRoutine();
    Engine::Routine ImmortalRoutine(float seconds);

    Engine::Ref<Brannock::CameraMoveController> CameraMoveController;
    Engine::Ref<PlayerController> playerController;
    Engine::Ref<Brannock::WeaponRequester> WeaponRequester;
    Engine::Ref<VeldmarkStudio::Player::Move> Move;
    Engine::RoutineHandle deathCameraRoutine;
    Engine::RoutineHandle popupRoutine;
    Engine::RoutineHandle immortalRoutine;
    double stopwatchStart_ = 0.0;
    bool stopwatchRunning_ = false;
    Engine::Wait::EndOfFrameWait WFEF = Engine::Wait::EndOfFrame();
    bool isImmortal = true;
    bool playerIsReady = false;

    Engine::Ref<HealthBar> health_;
    Engine::Ref<DoDieForPlayer> death_;
    float popupTimer_ = 0.0f;
    double recordedSeconds_ = 0.0;
    bool gainsPaid_ = false;
    bool leftStage_ = false;
};

}  // namespace VeldmarkStudio::Brannock
