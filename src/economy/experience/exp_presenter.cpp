/*
 * Connects the XP model, the XP view and the lobby's level listeners. XP comes in through AddExp,
 * which updates the model, then the view, then saves. Level news travels in two steps: the model's
 * LevelUpEvent carries no argument, and RaisePlayerLevelUp passes it on as PlayerLevelUpEvent with
 * the current level. Start does the one-time setup, guarded by the static isStart, and
 * OnSceneLoaded connects the listeners when the lobby loads.
 */
#include "economy/experience/exp_presenter.h"

#include <string>

#include "cards/ui_card_presenter.h"
#include "economy/experience/exp_model.h"
#include "economy/experience/exp_view.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

void ExpPresenter::Awake() {
    if (Instance != nullptr && Instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    if (gameObject()->transform()->parent() == nullptr) Engine::Object::DontDestroyOnLoad(gameObject());
    if (Model == nullptr) Model = GetComponent<ExpModel>();
    if (Model == nullptr) Model = gameObject()->AddComponent<ExpModel>();
}

void ExpPresenter::OnDestroy() {
    // Otherwise the scene event would keep a listener bound to this destroyed object.
    if (listening_) Engine::SceneManager::sceneLoaded().RemoveListener(sceneListener_);
    listening_ = false;
    if (Instance == this) {
        Instance = nullptr;
        isStart = false;  // a new run of the game (or a test's fresh world) starts over
    }
}

void ExpPresenter::Start() {
    // The Instance check also stops a duplicate that Awake has marked for destruction, should it
    // still reach Start.
    if (isStart || Instance != this) return;
    isStart = true;
    // The active scene loaded before the listener below was added, so its connections are made by
    // a direct call.
    OnSceneLoaded(Engine::SceneManager::GetActiveScene(), Engine::LoadSceneMode::Single);
    Model->Initialize();
    ShowLevel();
    sceneListener_ = Engine::SceneManager::sceneLoaded().AddListener(this, &ExpPresenter::OnSceneLoaded);
    listening_ = true;
    Model->LevelUpEvent.AddListener(this, &ExpPresenter::RaisePlayerLevelUp);
    if (GlobalDataController::StageGainedXP > 0) {
        // Stage XP goes straight into CurrentExp and is saved before the carried amount is
        // cleared; AddExp(0) below then turns it into levels.
        Model->data.CurrentExp += GlobalDataController::StageGainedXP;
        Model->Save();
        GlobalDataController::StageGainedXP = 0;
    }
    AddExp(0);
    // Announces the level even when AddExp(0) raised none, so the lobby starts in step with the
    // loaded record.
    Model->LevelUpEvent.Invoke();
}

void ExpPresenter::RaisePlayerLevelUp() { PlayerLevelUpEvent.Invoke(Model->data.level); }

void ExpPresenter::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode /*mode*/) {
    if (scene.name() != kLobbyScene) {
        PlayerLevelUpEvent.RemoveAllListeners();
        return;
    }
    if (auto* cards = Engine::FindObjectOfType<UICardPresenter>()) PlayerLevelUpEvent.AddListener(cards, &UICardPresenter::DoSynchronization);
    for (const auto& listener : LobbyLevelListeners) PlayerLevelUpEvent.AddListener(listener);
    // Before the first Start the table is not built: the lobby hears the level at Start instead.
    if (isStart && !Model->MaxExpList.empty()) Model->LevelUpEvent.Invoke();
}

void ExpPresenter::AddExp(std::int32_t value) {
    if (Model->AddExp(value)) {
        // A true result means the level is still below the top, so the table has an entry for it.
        UpdateExp(std::to_string(Model->data.CurrentExp), std::to_string(Model->MaxExpList[static_cast<std::size_t>(Model->data.level)]), false);
    } else {
        Engine::Debug::Log("경험치 추가 실패 -> 최고 레벨 도달");
        UpdateExp({}, {}, true);
    }
    ShowLevel();
    // Saved on both paths: a gain that reaches the top level returns false but has still changed
    // the record.
    Model->Save();
}

void ExpPresenter::ShowLevel() {
    if (View == nullptr) return;
    // Levels are stored from 0 and shown from 1.
    View->UpdateLevel(std::to_string(Model->data.level + 1));
    View->UpdateExpSlider(GetExpSliderValue());
}

std::int32_t ExpPresenter::GetLevel() const { return Model->data.level; }

bool ExpPresenter::IsMaxLevel() const {
    if (Model->data.level < Model->MaxLevel) return false;
    Engine::Debug::Log("=====> 최대 레벨 경험치 추가 불가");
    return true;
}

float ExpPresenter::GetExpSliderValue() const {
    const auto level = static_cast<std::size_t>(Model->data.level);
    // The top level has no cost to divide by, so the bar is full; below it, 40 XP of 150 gives
    // about 0.27.
    if (level >= Model->MaxExpList.size()) return 1.0f;
    const std::int32_t need = Model->MaxExpList[level];
    return need > 0 ? static_cast<float>(Model->data.CurrentExp) / static_cast<float>(need) : 1.0f;
}

std::int32_t ExpPresenter::GetRemainExp() const { return Model->GetRemainExp(); }

void ExpPresenter::UpdateExp(const std::string& currentExp, const std::string& maxExp, bool isMax) {
    if (View == nullptr) return;
    View->UpdateExp(isMax ? std::string("MAX") : currentExp + " / " + maxExp);
}

}  // namespace VeldmarkStudio::Brannock
