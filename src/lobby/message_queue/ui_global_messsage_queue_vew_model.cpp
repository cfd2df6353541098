#include "lobby/message_queue/ui_global_messsage_queue_vew_model.h"

#include <algorithm>
#include <optional>

#include "cards/card_setting.h"
#include "cards/research/card_upgrade_result_popup.h"
#include "cards/research/ui_card_info_popup.h"
#include "cards/research/ui_card_research_info_popup.h"
#include "cards/ui_card_presenter.h"
#include "lobby/popups/global_popup_manager.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/store/store.h"

namespace VeldmarkStudio::Brannock {

namespace {

[[nodiscard]] bool SameName(const CardSetting* a, const CardSetting& b) { return a != nullptr && a->name == b.name; }

[[nodiscard]] bool Holds(const std::vector<CardSetting*>& list, const CardSetting& card) {
    return std::any_of(list.begin(), list.end(), [&card](const CardSetting* c) { return SameName(c, card); });
}

// Paid for with gems (or gambled) but not yet applied: the game closed in the moment between the
// payment and the result. Without this the gems would be gone and the card unchanged.
[[nodiscard]] bool PaidButNotApplied(const CardSetting& card) {
    using Call = CardSetting::CallToUpgrade;
    return !card.IsUpgrading() && !card.ShownUpgradeComplate() &&
           (card.WhoCallToUpgrade() == Call::Gem || card.WhoCallToUpgrade() == Call::Gamble);
}

}  // namespace

void UIGlobalMesssageQueueVewModel::Awake() {
    if (Instance != nullptr && Instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    owner_ = true;
    if (gameObject()->transform()->parent() == nullptr) Engine::Object::DontDestroyOnLoad(gameObject());
    sceneListener_ = Engine::SceneManager::sceneLoaded().AddListener(this, &UIGlobalMesssageQueueVewModel::OnSceneLoaded);
    upgradingListener_ = UpgradingEvent.AddListener(this, &UIGlobalMesssageQueueVewModel::UpdateUpgradingCard);
    complateListener_ = UpgradeComplateEvent.AddListener(this, &UIGlobalMesssageQueueVewModel::CheckMessagePop);
    ResearchHooks::Queue = this;
    WalletHooks::Research = this;
    // Made inside the lobby itself: that scene's load has already been announced.
    if (Engine::SceneManager::GetActiveScene().name() == robbySceneName) EnterLobby();
}

void UIGlobalMesssageQueueVewModel::OnEnable() {
    if (!owner_) return;
    // A deactivated object loses its routines; the queue picks up where its state says.
    StartCoroutine(Run(), "MessageQueue");
}

void UIGlobalMesssageQueueVewModel::OnDestroy() {
    if (!owner_) return;
    Engine::SceneManager::sceneLoaded().RemoveListener(sceneListener_);
    UpgradingEvent.RemoveListener(upgradingListener_);
    UpgradeComplateEvent.RemoveListener(complateListener_);
    ConfirmUpgradeComplatedEvent.RemoveListener(this, &UIGlobalMesssageQueueVewModel::GoToSeek);
    if (ResearchHooks::Queue == this) ResearchHooks::Queue = nullptr;
    if (WalletHooks::Research == this) WalletHooks::Research = nullptr;
    if (Instance == this) Instance = nullptr;
}

void UIGlobalMesssageQueueVewModel::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode /*mode*/) {
    if (scene.name() == robbySceneName) {
        EnterLobby();
    } else {
        isRobby = false;
        CancelInvoke(rescan_);
        // The result popup went with the lobby. Its result is applied and saved already; waiting
        // for its OK would hold back every later result for good.
        if (state == State::Showing && action == Action::Show) GoToSeek();
    }
}

void UIGlobalMesssageQueueVewModel::EnterLobby() {
    isRobby = true;
    CancelInvoke(rescan_);
    rescan_ = Invoke([this] { OnSceneLoadedAtDelay(); }, 0.2f);
}

void UIGlobalMesssageQueueVewModel::OnSceneLoadedAtDelay() {
    const UICardPresenter* cards = Engine::FindObjectOfType<UICardPresenter>();
    if (cards == nullptr || cards->Model == nullptr) return;
    for (CardSetting* card : cards->Model->cardSettings) {
        if (card == nullptr) continue;
        // The queue outlives the lobby: a card it already holds (a stage in between) is not
        // counted twice, or one research would fill two slots.
        if (card->IsUpgrading() && !Holds(UpgradingCardList, *card) && !Holds(UpgradComplateCardList, *card)) {
            UpgradingCardList.push_back(card);
        } else if (PaidButNotApplied(*card) && !Holds(UpgradComplateCardList, *card)) {
            UpgradComplateCardList.push_back(card);
        }
    }
}

void UIGlobalMesssageQueueVewModel::UpdateUpgradingCard(CardSetting* card) {
    if (card != nullptr) UpgradingCardList.push_back(card);
}

void UIGlobalMesssageQueueVewModel::CheckMessagePop(CardSetting* card) {
    if (card != nullptr) UpgradComplateCardList.push_back(card);
}

void UIGlobalMesssageQueueVewModel::CheckComplatedCardInUpgradingCard() {
    usedUpgradingCardList.clear();
    if (UpgradingCardList.empty()) return;
    for (CardSetting* card : UpgradingCardList) {
        if (card->UpgradeTimeset().IsUpgrading()) continue;
        const bool typeWaiting = std::any_of(UpgradComplateCardList.begin(), UpgradComplateCardList.end(),
                                             [card](const CardSetting* c) { return c->Equals(*card); });
        if (typeWaiting) continue;
        UpgradComplateCardList.push_back(card);
        usedUpgradingCardList.push_back(card);
    }
    for (const CardSetting* card : usedUpgradingCardList) {
        const auto it = std::find_if(UpgradingCardList.begin(), UpgradingCardList.end(),
                                     [card](const CardSetting* c) { return SameName(c, *card); });
        if (it != UpgradingCardList.end()) UpgradingCardList.erase(it);
    }
}

void UIGlobalMesssageQueueVewModel::PopCardUpgradeResult() {
    ConfirmUpgradeComplatedEvent.RemoveListener(this, &UIGlobalMesssageQueueVewModel::GoToSeek);
    ConfirmUpgradeComplatedEvent.AddListener(this, &UIGlobalMesssageQueueVewModel::GoToSeek);
    if (UpgradComplateCardList.empty()) {
        GoToSeek();
        return;
    }
    CardSetting* card = UpgradComplateCardList.front();
    std::optional<CardSetting::UpgradeData> result;
    {
        // One commit for the shown mark, the new level, the research's end and a gamble's combo:
        // a game killed between separate saves would grant the level again on the next start
        // (a timed research still marked running) or lose it (a paid one already marked shown).
        Engine::ScopedStoreBatch together;
        card->SetShownUpgradeComplate(true);
        result = CardSetting::GetUpgradeResult(*card);
        card->SetIsUpgrading(false);
    }
    RemoveUpdatedCard(*card);
    CardUpgradeResultPopupController* popup = cardUpgradeResultPopupController.get();
    if (popup == nullptr) popup = Engine::FindObjectOfType<CardUpgradeResultPopupController>();
    if (!result.has_value()) {
        GoToSeek();  // no research was paid for: nothing to show
        return;
    }
    const bool opened = popup != nullptr && popup->OpenResult(card, card->Sprite(), card->IconColor(), card->name,
                                                              result->IsSuccess ? "SUCCESS" : "FAIL",
                                                              std::to_string(result->SuccessLevel + 1), result->IsSuccess) != nullptr;
    if (!opened) {
        // Waiting for an OK that cannot come would hold back every later result.
        Engine::Debug::LogError("research result of \"" + card->name + "\": no result popup in the lobby");
        GoToSeek();
    }
}

void UIGlobalMesssageQueueVewModel::RemoveUpdatedCard(const CardSetting& card) {
    const std::string name = card.name;  // the card may be an entry of the lists themselves
    const auto drop = [&name](std::vector<CardSetting*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&name](const CardSetting* c) { return c != nullptr && c->name == name; }),
                   list.end());
    };
    drop(UpgradComplateCardList);
    drop(UpgradingCardList);
}

bool UIGlobalMesssageQueueVewModel::RemoveUpgradingCard(const CardSetting& card) {
    const auto it = std::find_if(UpgradingCardList.begin(), UpgradingCardList.end(), [&card](const CardSetting* c) { return SameName(c, card); });
    if (it == UpgradingCardList.end()) return false;
    UpgradingCardList.erase(it);
    return true;
}

void UIGlobalMesssageQueueVewModel::GoToSeek() {
    ConfirmUpgradeComplatedEvent.RemoveAllListeners();
    action = Action::Done;
    if (auto* research = Engine::FindObjectOfType<UICardResearchInfoPopupPresenter>()) research->UpdateCardInfo();
    if (auto* collection = Engine::FindObjectOfType<UICardInfoPopupPresenter>()) collection->ReselectCardItem();
}

Engine::Routine UIGlobalMesssageQueueVewModel::Run() {
    for (;;) {
        if (state == State::Seek) {
            do {
                co_await Engine::Wait::Seconds(WFSM);
                CheckComplatedCardInUpgradingCard();
            } while (UpgradComplateCardList.empty());
            action = Action::Show;
            while (!isRobby) co_await Engine::Wait::Seconds(WFS);
            state = State::Showing;
        } else {
            if (GlobalPopupManager* popups = GlobalPopupManager::Instance) {
                popups->ClosePopupsForCardUpgrade(GlobalPopupManager::Kinds::All);
            } else {
                for (ICardUpgradeInfoPopup* open : Engine::FindObjectsOfType<ICardUpgradeInfoPopup>()) open->ClosePopup();
            }
            co_await Engine::Wait::Seconds(WFSMS);
            PopCardUpgradeResult();
            while (action != Action::Done) co_await Engine::Wait::Seconds(WFSMS);
            state = State::Seek;
        }
    }
}

}  // namespace VeldmarkStudio::Brannock
