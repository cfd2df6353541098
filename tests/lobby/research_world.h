#pragma once
// A lobby with card research: the global game state, coins and gems, a small collection, the
// popups, the research templates and the message queue, over an in-memory store and a standing
// device clock. Restart() ends the world and builds the lobby again on the same store, as a
// closed and reopened game would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/card_setting.h"
#include "cards/research/card_upgrade_result_popup.h"
#include "cards/research/research_ui_names.h"
#include "cards/research/ui_card_info_popup.h"
#include "cards/research/ui_card_research_info_popup.h"
#include "cards/research/ui_card_slot_info.h"
#include "cards/ui_card_presenter.h"
#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "lobby/message_queue/research_lobby.h"
#include "lobby/message_queue/ui_global_messsage_queue_vew_model.h"
#include "economy/ui_notify_upgrade_popup.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/notify_popup_controller.h"
#include "lobby/popups/ui_notify_popup.h"
#include "platform/runtime/engine.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "state/global_data_controller.h"
#include "support/store_fixture.h"

namespace VeldmarkStudio::Brannock::Testing {

inline constexpr const char* kLobby = "1.Brannock-Robby";
inline constexpr const char* kStage = "2.Brannock-Downtown";
inline const std::vector<std::int32_t> kSlotPrices{2000, 10000};

struct CardEntry {
    CardSetting::CardType type;
    const char* title;
    bool usable;
    int unlockLevel;
};

// Upgrade cards, a gun and a character; the third one locked.
inline const std::vector<CardEntry> kCollection{
    {CardSetting::CardType::AttackSpeed, "Quick Trigger", true, 0},
    {CardSetting::CardType::MaxHP, "Thick Skin", true, 0},
    {CardSetting::CardType::Coin, "Lucky Coin", false, 4},
    {CardSetting::CardType::Pistol, "Pistol", true, 0},
    {CardSetting::CardType::BusinessMan, "Business Man", true, 0},
};

class ResearchWorld : public ::testing::Test {
protected:
    ::Brannock::Testing::StoreAndClock env;
    std::unique_ptr<Engine::World> world;
    std::vector<std::unique_ptr<CardSetting>> cards;
    Engine::UI::Canvas* canvas = nullptr;
    GlobalDataController* global = nullptr;
    CoinPresenter* coins = nullptr;
    GemPresenter* gems = nullptr;
    UICardPresenter* presenter = nullptr;
    ResearchLobby lobby;

    void SetUp() override { Build(); }
    void TearDown() override { world.reset(); }

    void Build() {
        world = std::make_unique<Engine::World>();
        world->RegisterScene("0.Brannock-Title", [] {});
        world->RegisterScene(kLobby, [this] { BuildLobbyScene(); });
        world->RegisterScene(kStage, [] {});
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(*world));
        MakeCards();
        world->LoadSceneNow(world->SceneIndex(kLobby));
        Frames(2);  // the wallets load
    }

    // The card assets outlive scenes, as content does.
    virtual void MakeCards() {
        cards.clear();
        for (const CardEntry& entry : kCollection) {
            auto card = std::make_unique<CardSetting>();
            card->type = entry.type;
            card->name = CardSetting::TypeName(entry.type);
            card->title = entry.title;
            card->sprite = "Card_" + card->name;
            card->unlockLevel = entry.unlockLevel;
            card->cardData.UseAble = entry.usable;
            cards.push_back(std::move(card));
        }
    }

    // What the lobby scene holds for research (the global state and the queue stay across scenes).
    void BuildLobbyScene() {
        canvas = Engine::UI::CreateCanvas("Canvas");
        LobbyBackdrop();
        // Made once; it keeps itself across scenes (it wakes after the scene is built).
        global = GlobalDataController::Instance != nullptr ? GlobalDataController::Instance
                                                           : Engine::GameObject::Create("Global")->AddComponent<GlobalDataController>();
        coins = Engine::GameObject::Create("Coins")->AddComponent<CoinPresenter>();
        gems = Engine::GameObject::Create("Gems")->AddComponent<GemPresenter>();
        Engine::GameObject::Create("Notices")->AddComponent<NotifyPopupController>();
        if (GlobalPopupManager::Instance == nullptr) Engine::GameObject::Create("GlobalPopupManager")->AddComponent<GlobalPopupManager>();
        Engine::GameObject* lobbyCards = Engine::GameObject::Create("Cards");
        auto* model = lobbyCards->AddComponent<UICardModel>();
        for (auto& card : cards) model->cardSettings.push_back(card.get());
        presenter = lobbyCards->AddComponent<UICardPresenter>();  // loads every card
        lobby = BuildResearchLobby(*world, canvas->transform(),
                                   Engine::UI::RectSpec::At({0.0f, 0.0f}, {0.0f, 0.0f}, {24.0f, 24.0f}, {200.0f, 80.0f}), {kSlotPrices});
    }

    // What lies behind the research screens (nothing in the rule tests).
    virtual void LobbyBackdrop() {}

    void LoadScene(const char* name) {
        Engine::SceneManager::LoadScene(name);
        Frames(2);
    }

    // Closes the game (nothing is saved on the way out: every change was saved when made) and
    // opens it again on the same store and clock.
    void Restart() {
        world.reset();
        Build();
    }

    void Frames(int n, double seconds = 1.0 / 60.0) { world->StepFrames(n, seconds); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    void AdvanceClock(double seconds) { env.clock.AdvanceSeconds(seconds); }

    CardSetting& Card(int index) { return *cards[static_cast<std::size_t>(index)]; }
    UIGlobalMesssageQueueVewModel& Queue() { return *UIGlobalMesssageQueueVewModel::Instance; }

    void SetWallet(int coinBalance, int gemBalance) {
        coins->AddCoin(coinBalance - coins->GetCoin());
        gems->AddGem(gemBalance - gems->GetGem());
    }

    // Presses a shown button by its object name, as a player (or the bot) would.
    void Press(const std::string& name) {
        Engine::GameObject* object = Engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << "no shown button " << name;
        auto* button = object->GetComponent<Engine::UI::Button>();
        ASSERT_NE(button, nullptr) << name << " is not a button";
        ASSERT_TRUE(button->IsInteractable()) << name << " does not respond";
        button->onClick.Invoke();
    }
    [[nodiscard]] static bool Shown(const std::string& name) { return Engine::GameObject::Find(name) != nullptr; }

    // Opens the collection and selects the card of cell `index` (the fade in and the first pick done).
    void OpenCollectionAndSelect(int index) {
        Press(ResearchUi::kOpenCollectionButton);
        Seconds(0.5);
        Press(ResearchUi::CardItemName(index));
        Frames(1);
    }
    // From the selected card's panel to the research popup.
    void OpenResearchFor(int index) {
        OpenCollectionAndSelect(index);
        Press(ResearchUi::kPanelResearchButton);
        Seconds(0.5);
    }

    // The research popup's coin (or gem) button, then the confirmation's Yes.
    void PayByCoin() {
        Press(ResearchUi::kResearchByCoinButton);
        Seconds(0.4);
        Press(kNotifyCoinUpgradeYesButton);
        Frames(1);
    }
    void PayByGem() {
        Press(ResearchUi::kResearchByGemButton);
        Seconds(0.4);
        Press(kNotifyGemUpgradeYesButton);
        Frames(1);
    }

    template <class T>
    [[nodiscard]] static T* Open() {
        for (T* t : Engine::FindObjectsOfType<T>()) {
            auto* popup = t->template GetComponent<Engine::UI::Popup>();
            if (popup == nullptr || popup->isOpen()) return t;
        }
        return nullptr;
    }
    [[nodiscard]] static int OpenCount(const char* templateName) {
        int count = 0;
        for (Engine::UI::Popup* popup : Engine::FindObjectsOfType<Engine::UI::Popup>()) {
            if (popup->isOpen() && popup->gameObject()->name() == templateName) ++count;
        }
        return count;
    }
    [[nodiscard]] static std::vector<std::string> Notices() {
        std::vector<std::string> out;
        for (auto* p : Engine::FindObjectsOfType<UINotifyPopupPresenter>()) out.push_back(p->View->Description->text());
        return out;
    }
    [[nodiscard]] static std::string TextOf(const Engine::Ref<Engine::UI::Text>& text) {
        return text.get() != nullptr ? std::string(text->text()) : std::string("<none>");
    }
};

}  // namespace VeldmarkStudio::Brannock::Testing
