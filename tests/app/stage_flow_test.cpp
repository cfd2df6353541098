// A whole stage headless, as a player lives it: the ride in, the countdown, a round that ends
// only once all its monsters are spawned and dead, the card choice 4 s of live time later, the
// first death's revival, the second death's result, the payment (once) and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "economy/currency/coin_presenter.h"
#include "platform/store/record_json.h"
#include "cards/damage_calculator.h"
#include "economy/currency/gem_presenter.h"
#include "economy/ui_shop_popups.h"
#include "economy/ui_shop_slot.h"
#include "platform/purchase/desktop_store.h"
#include "platform/ui/ui_builder.h"
#include "game_scenes.h"
#include "lobby_scene.h"
#include "economy/music/song_manager.h"
#include "state/scene_controller.h"
#include "monsters/damage_interfaces.h"
#include "monsters/named/anger_gauge.h"
#include "pooling/explosion_factory.h"
#include "state/air_strike.h"
#include "monsters/entity/monster_list.h"
#include "monsters/health/do_die_for_player.h"
#include "monsters/health/health_bar.h"
#include "platform/audio/audio.h"
#include "platform/graphics/render_settings.h"
#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/uikit/scene_transition.h"
#include "platform/log/log.h"
#include "player/controller/player_controller.h"
#include "player/projectiles/projectile_launcher.h"
#include "player/weapons/weapon_interfaces.h"
#include "player/weapons/weapon_requester.h"
#include "pooling/muzzle_flash.h"
#include "cards/round_card_popup_builder.h"
#include "stage_scene.h"
#include "player/gun_settings.h"
#include "state/global_data_controller.h"
#include "state/in_game_stage_popups.h"
#include "state/map_setting.h"
#include "state/monster_spawn_schedule_manager.h"
#include "state/stage_manager.h"
#include "state/stage_parts.h"
#include "state/stage_pause.h"
#include "lobby/popups/ui_click_icon_presenter.h"
#include "state/start_counter.h"
#include "feedback/text_message.h"
#include "cards/in_game_card_view.h"
#include "state/ui_canvas_for_in_game.h"
#include "support/store_fixture.h"

namespace {

using namespace Engine;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;
using G = B::GlobalDataController;

constexpr const char* kDowntown = "2.Brannock-Downtown";

// The reward bag as the result popup sees it: fixed gains, every payment counted.
class FakeBag final : public B::IStageRewardBag {
public:
    int coin = 300, xp = 40, gem = 3;
    std::vector<int> payments;
    [[nodiscard]] int GainedCoin() const override { return coin; }
    [[nodiscard]] int GainedXP() const override { return xp; }
    [[nodiscard]] int GainedGem() const override { return gem; }
    void GainReward(int times) override { payments.push_back(times); }
    [[nodiscard]] bool IsPopupOpen() const override { return false; }
    void ClosePopup() override {}
};

class StageFlowTest : public ::testing::Test {
protected:
    Brannock::Testing::StoreAndClock env;
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    World world;
    FakeBag bag;
    B::StageManager* stage = nullptr;

    void SetUp() override {
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        world.MakeCurrent();
        Random::InitState(5);
        ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
    }
    void TearDown() override {
        B::StageParts::RewardBag = nullptr;
        G::Initialize();
        // The stage's card copies point into this test's content pack, which goes with the test.
        B::GlobalDataController::SelectAbleAllCard.clear();
        B::GlobalDataController::SelectAbleWeaponCard.clear();
        B::GlobalDataController::SelectAbleAmmoCard.clear();
        B::GlobalDataController::SelectAbleCharacterCard.clear();
        B::GlobalDataController::SelectedWeaponCard = nullptr;
        B::GlobalDataController::SelectedAmmoCard = nullptr;
        B::GlobalDataController::SelectedCharacterCard = nullptr;
        B::GlobalDataController::PreviousWeaponCard = nullptr;
        B::GlobalDataController::PreviousAmmoCard = nullptr;
        B::GlobalDataController::MapSetting = nullptr;
        G::NoEnergyStart = false;
        Time::SetTimeScale(1.0f);
    }
    void Frames(int n) { world.StepFrames(n, 1.0 / 60.0); }
    // Steps until `seconds` of game time have passed (slow motion stretches them over more frames).
    void GameSeconds(float seconds) {
        const float end = Time::time() + seconds;
        for (int i = 0; i < 60 * 60 && Time::time() < end - 1e-4f; ++i) Frames(1);
    }
    template <class F>
    bool Until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    void LoadStage() {
        world.LoadSceneNow(world.SceneIndex(kDowntown));
        stage = B::StageManager::Instance;
        ASSERT_NE(stage, nullptr);
        // In place of the scene's own bag, which registered itself as the scene woke.
        B::StageParts::RewardBag = &bag;
        Frames(1);
        ASSERT_NE(stage->Player(), nullptr) << "the first stage call never built the player";
    }
    // Until the countdown has ended and the first round runs.
    void PlayToFirstRound() {
        LoadStage();
        ASSERT_TRUE(Until([&] { return stage->PlayerIsReady(); }, 20.0)) << "the countdown never ended";
    }
    [[nodiscard]] static UI::Button* FindButton(const char* name) {
        GameObject* o = GameObject::Find(name);
        return o != nullptr ? o->GetComponent<UI::Button>() : nullptr;
    }
    [[nodiscard]] static std::string TextOf(const char* name) {
        GameObject* o = GameObject::Find(name);
        const UI::Text* t = o != nullptr ? o->GetComponent<UI::Text>() : nullptr;  // only for unique names
        return t != nullptr ? t->text() : std::string();
    }
    [[nodiscard]] B::MonsterSpawnScheduleManager& Schedule() const { return *stage->MonsterSpawnScheduleManager.get(); }
    // Kills every live monster with a blow as big as its health.
    void KillAll() {
        const std::vector<Transform*> alive = stage->MonsterList->Items;
        for (Transform* t : alive) {
            B::IHaveHealth* h = t->GetComponent<B::IHaveHealth>();
            if (h != nullptr && h->Health() > 0) h->GetDamagedEvent().Invoke(h->Health(), t->position(), "default", B::ProjectileSettings::GunType::Shotgun);
        }
    }
    // Kills the round's monsters as they come until the field reports empty.
    void ClearRound() {
        ASSERT_TRUE(Until(
            [&] {
                KillAll();
                return stage->IsRoundEndWaiting();
            },
            120.0))
            << "the round never ended";
    }
    void HurtPlayer(int damage) {
        B::HealthBar* h = stage->PlayerHealth();
        h->GetDamagedEvent().Invoke(damage, h->transform()->position(), "default", B::ProjectileSettings::GunType::MonsterMelee_0);
    }
    void KillPlayer() {
        HurtPlayer(stage->PlayerHealth()->Health() + 1000);
        Frames(2);
        ASSERT_TRUE(stage->PlayerDeath()->IsDead());
    }
};

TEST_F(StageFlowTest, StagePositionIsOneOfTheMapsAndTheRideInIsShort) {
    LoadStage();
    EXPECT_GE(stage->StageIndex, 0);
    EXPECT_LT(stage->StageIndex, G::MaxStages[0]);
    // Ride, 3 s look at the stage, 0.5 s flight into the framing: the countdown starts then.
    const float started = Time::time();
    // The ride in goes through a thickening haze, cleared for good when play starts.
    const float sceneFog = RenderSettings::fogDensity();
    GameSeconds(0.5f);
    EXPECT_GT(RenderSettings::fogDensity(), sceneFog + 0.01f) << "no haze on the ride in";
    auto* counter = FindObjectOfType<B::StartCounter>(true);
    ASSERT_NE(counter, nullptr);
    AudioSystem::Current().ClearLog();
    ASSERT_TRUE(Until([&] { return counter->IsCounting(); }, 20.0));
    // The in-game panel (the wave counter) waits for the first round.
    ASSERT_NE(B::UICanvasForInGame::Instance, nullptr);
    EXPECT_FALSE(B::UICanvasForInGame::Instance->IsShown());
    EXPECT_LT(Time::time() - started, 8.5f);
    // Four pictures about a second apart, the last with its own sound.
    const float countStart = Time::time();
    ASSERT_TRUE(Until([&] { return stage->PlayerIsReady(); }, 10.0));
    EXPECT_NEAR(Time::time() - countStart, 4.0f, 0.2f);
    std::vector<std::string> ticks;
    for (const std::string& e : AudioSystem::Current().FiredEventNames()) {
        if (e.rfind("SFX_Count", 0) == 0) ticks.push_back(e);
    }
    EXPECT_EQ(ticks, (std::vector<std::string>{"SFX_CountDefault", "SFX_CountDefault", "SFX_CountDefault", "SFX_CountEnd"}));
    EXPECT_TRUE(Schedule().IsSpawning());
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(TextOf("Title"), "ROUND 1");
    EXPECT_TRUE(B::UICanvasForInGame::Instance->IsShown());

    // The touch-to-start icon goes at the first touch (a held mouse button counts); later ones do nothing.
    auto* icon = FindObjectOfType<B::UI::UIClickIconPresenter>();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsShown());
    Frames(30);
    EXPECT_TRUE(icon->IsShown()) << "gone without a touch";
    InputSystem& input = *InputSystem::Current();
    input.PushEvent(InputEvent::MouseButton(0, true, {900, 300}));
    Frames(3);
    input.PushEvent(InputEvent::MouseButton(0, false, {900, 300}));
    Frames(2);
    EXPECT_FALSE(icon->IsShown());
    EXPECT_FALSE(stage->PlayerIsReady());
    input.PushEvent(InputEvent::Touch(InputEventType::TouchBegan, 1, {900, 300}));
    Frames(2);
    EXPECT_FALSE(icon->IsShown());

    // The development key that fakes a critical message does nothing in a stage.
    stage->PlayerSetupBeforeClick();  // no real hit messages meanwhile
    Frames(120);
    input.PushEvent(InputEvent::Key(KeyCode::Alpha1, true));
    Frames(1);
    input.PushEvent(InputEvent::Key(KeyCode::Alpha1, false));
    Frames(1);
    for (const B::UI::TextMessage* m : FindObjectsOfType<B::UI::TextMessage>()) {
        EXPECT_NE(m->MessageState, B::UI::TextMessage::State::Working) << "a message without a hit";
    }
}

// A stage started straight from its scene (the bot, the balance and kill runs) plays the saved
// selection, not the defaults, although the global state wakes only once the scene is built.
TEST_F(StageFlowTest, AStageStartedDirectlyPlaysTheSavedGunAmmunitionAndCharacter) {
    G::Data saved;
    saved.SelectedGun = G::GunCardStartIndex + 2;              // AssaultRifle
    saved.SelectedAmmo = G::AmmoCardStartIndex + 1;            // LaserAmmo
    saved.SelectedCharacter = G::CharacterCardStartIndex + 7;  // RiotCop, +25 % health
    ASSERT_TRUE(Engine::SaveRecord(G::SaveKey, saved));
    ASSERT_EQ(G::Instance, nullptr) << "no global state before the stage";
    LoadStage();
    ASSERT_NE(G::SelectedCharacterCard, nullptr);
    EXPECT_EQ(G::SelectedCharacterCard->Type(), B::CardSetting::CardType::RiotCop);
    ASSERT_NE(G::SelectedWeaponCard, nullptr);
    EXPECT_EQ(G::SelectedWeaponCard->Type(), B::CardSetting::CardType::AssaultRifle);
    ASSERT_NE(G::SelectedAmmoCard, nullptr);
    EXPECT_EQ(G::SelectedAmmoCard->Type(), B::CardSetting::CardType::LaserAmmo);
    EXPECT_EQ(G::SelectedCharacterCard->StackCount(), 1) << "the character's card is in play";
    ASSERT_NE(B::DamageCalculator::Instance, nullptr);
    EXPECT_GT(B::DamageCalculator::Instance->GetMaxHealth(G::PlayerHealth), G::PlayerHealth) << "its trait reaches play";
}

TEST_F(StageFlowTest, RoundEndsWhenAllSpawnedAndDeadAndTheCardChoiceFollowsFourSecondsLater) {
    PlayToFirstRound();
    // Killing the first batch alone does not end the round: the rest are still to come.
    Frames(30);
    KillAll();
    Frames(10);
    EXPECT_FALSE(stage->IsRoundEndWaiting());
    ClearRound();
    EXPECT_EQ(Schedule().TotalSpawnedMonster, Schedule().CurrentLimit());
    Frames(60 * 3 + 50);
    EXPECT_EQ(FindButton(B::kRoundCardOkButtonName), nullptr) << "opened before 4 s";
    ASSERT_TRUE(Until([&] { return FindButton(B::kRoundCardOkButtonName) != nullptr; }, 0.5));
    // The round end wrote the global record with the play time so far.
    const std::string saved = env.store.GetString("GlobalData").value_or("");
    EXPECT_NE(saved.find("PlayTime"), std::string::npos);
    EXPECT_GT(stage->RecordedSeconds(), 0.0);

    // OK advances the round, raises the map's reached round and saves it; the same gun is kept
    // with its figures worked out again from the cards and a full magazine.
    B::GunSettings* working = G::Instance->SelectedGunSetting();
    ASSERT_NE(working, nullptr);
    working->SetCurrentAmmo(1);
    working->SetMaxAmmo(working->MaxAmmo() + 7);  // what the cards no longer say
    const B::GunSettings fromCards = G::UpdateGunSettingByCards(*working);
    FindButton(B::kRoundCardOkButtonName)->onClick.Invoke();
    EXPECT_EQ(G::Instance->SelectedGunSetting(), working) << "the gun was rebuilt though nothing changed";
    EXPECT_EQ(working->MaxAmmo(), fromCards.MaxAmmo());
    EXPECT_EQ(working->CurrentAmmo(), working->MaxAmmo());
    EXPECT_EQ(Schedule().currentRound, 1);
    EXPECT_EQ(G::CurrentRound, 1);
    EXPECT_EQ(G::MapSetting->ReachedRound(), 1);
    EXPECT_NE(env.store.GetString("Map_" + std::string(kDowntown)).value_or("").find("\"ReachedRound\":1"), std::string::npos);
    Frames(30);
    EXPECT_EQ(FindButton(B::kRoundCardOkButtonName), nullptr) << "the card popup stayed";
    EXPECT_EQ(TextOf("Title"), "ROUND 2");
}

TEST_F(StageFlowTest, AnExtraCardSlotShortOfCoinsOpensTheCoinShopInTheStage) {
    PlayToFirstRound();
    auto* coins = FindObjectOfType<B::CoinPresenter>();
    ASSERT_NE(coins, nullptr);
    coins->AddCoin(60 - coins->GetCoin());
    ClearRound();
    ASSERT_TRUE(Until([&] { return FindButton(B::kRoundCardOkButtonName) != nullptr; }, 5.0));
    Frames(2);
    // The choice shows the coins held beside its title, with the coin shop's button.
    EXPECT_EQ(TextOf("Coin Balance Amount"), "60");
    ASSERT_NE(FindButton("Coins Button"), nullptr) << "the stage has no coin shop button";
    UI::Button* buy = FindButton(B::kCardSlotAddButtonNames[3]);
    ASSERT_NE(buy, nullptr) << "no fourth slot for sale";
    buy->onClick.Invoke();
    Frames(30);
    EXPECT_EQ(FindObjectsOfType<B::UIShopCoinsPopupView>().size(), 1u) << "the coin shop did not open";
    EXPECT_EQ(coins->GetCoin(), 60);
    FindButton(B::kShopCloseButton)->onClick.Invoke();
    coins->AddCoin(40);
    Frames(30);
    EXPECT_EQ(TextOf("Coin Balance Amount"), "100");
    // Enough now: the slot is bought and the choice stays open.
    FindButton(B::kCardSlotAddButtonNames[3])->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(coins->GetCoin(), 0);
    EXPECT_EQ(FindObjectOfType<B::UIShopCoinsPopupView>(), nullptr);
    EXPECT_NE(FindButton(B::kRoundCardOkButtonName), nullptr);
}

TEST_F(StageFlowTest, TimeWhileDeadDoesNotCountTowardsTheCardChoice) {
    PlayToFirstRound();
    ClearRound();
    GameSeconds(2.0f);  // half of the 4 s wait
    KillPlayer();
    const float waited = stage->RoundEndWaited();
    GameSeconds(3.0f);  // the death camera and the revival offer
    EXPECT_NEAR(stage->RoundEndWaited(), waited, 1e-4f);
    ASSERT_NE(FindButton(B::kAgainAdsButtonName), nullptr);
    FindButton(B::kAgainAdsButtonName)->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(stage->IsPlayerAlive());
    // About 2 s of live time remain.
    GameSeconds(1.6f);
    EXPECT_EQ(FindButton(B::kRoundCardOkButtonName), nullptr);
    EXPECT_TRUE(Until([&] { return FindButton(B::kRoundCardOkButtonName) != nullptr; }, 1.0));
}

TEST_F(StageFlowTest, FirstDeathOffersOneRevivalTheSecondEndsTheStageAndPaysOnce) {
    PlayToFirstRound();
    Frames(60);
    env.store.DeleteKey("GlobalData");
    KillPlayer();
    // The death wrote the global record with the play time so far.
    EXPECT_NE(env.store.GetString("GlobalData").value_or("").find("PlayTime"), std::string::npos);
    // The death camera: slow motion for 2 s of game time.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    GameSeconds(2.2f);
    EXPECT_FALSE(FindButton(B::kAgainAdsButtonName) != nullptr) << "opened before 2.5 s";
    ASSERT_TRUE(Until([&] { return FindButton(B::kAgainAdsButtonName) != nullptr; }, 3.0));
    auto* offer = FindObjectOfType<B::InGameStageAgainPopupView>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Gem->text(), "x 100");

    // The advertisement button revives at once, to the full maximum, immortal for 5 s.
    FindButton(B::kAgainAdsButtonName)->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(G::ResurrectionCount, 1);
    EXPECT_TRUE(stage->IsPlayerAlive());
    EXPECT_EQ(stage->PlayerHealth()->Health(), stage->PlayerMaxHealth());
    EXPECT_TRUE(stage->IsImmortal());
    HurtPlayer(10);
    EXPECT_EQ(stage->PlayerHealth()->Health(), stage->PlayerMaxHealth()) << "hurt while immortal";
    GameSeconds(4.8f);
    EXPECT_TRUE(stage->IsImmortal());
    GameSeconds(0.3f);
    EXPECT_FALSE(stage->IsImmortal());
    const int before = stage->PlayerHealth()->Health();
    HurtPlayer(10);
    EXPECT_EQ(stage->PlayerHealth()->Health(), before - 10);

    // The second death goes straight to the result.
    G::CurrentStageTotalKill = 120;
    KillPlayer();
    ASSERT_TRUE(Until([&] { return FindButton(B::kResultRewardButtonName) != nullptr; }, 6.0));
    EXPECT_EQ(FindButton(B::kAgainAdsButtonName), nullptr);
    auto* result = FindObjectOfType<B::InGameStageResultPopupView>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Killed->text(), "120");
    EXPECT_EQ(result->Coin->text(), "300");
    EXPECT_EQ(result->CoinForAds->text(), "600");
    EXPECT_EQ(result->ExpForAds->text(), "80");
    EXPECT_EQ(result->GemForAds->text(), "6");

    // Doubled on request, and never a second time.
    UI::Button* doubled = FindButton(B::kResultDoubleRewardButtonName);
    UI::Button* plain = FindButton(B::kResultRewardButtonName);
    doubled->onClick.Invoke();
    doubled->onClick.Invoke();
    plain->onClick.Invoke();
    EXPECT_EQ(bag.payments, std::vector<int>{2});
    // The stage's statics are cleared for the next one, and the way out is under way.
    EXPECT_EQ(G::ResurrectionCount, 0);
    EXPECT_EQ(G::CurrentStageTotalKill, 0);
    EXPECT_TRUE(UI::SceneTransition::IsTransitioning());
    ASSERT_TRUE(Until([&] { return SceneManager::GetActiveScene().name() == Brannock::App::kStageExitSceneName; }, 5.0));
}

TEST_F(StageFlowTest, GemRevivalNeedsAHundredGemsElseOpensTheGemShop) {
    PlayToFirstRound();
    auto* gems = FindObjectOfType<B::GemPresenter>();
    ASSERT_NE(gems, nullptr);
    gems->AddGem(99 - gems->GetGem());
    KillPlayer();
    ASSERT_TRUE(Until([&] { return FindButton(B::kAgainGemButtonName) != nullptr; }, 8.0));
    // The offer shows the balance beside the gem shop's button.
    Frames(2);
    EXPECT_EQ(TextOf("Gem Balance"), "You have 99 gems");
    ASSERT_NE(FindButton(B::kGemsShopButtonName), nullptr) << "the stage has no gem shop button";
    EXPECT_EQ(FindObjectOfType<B::UIShopGemsPopupView>(), nullptr);
    FindButton(B::kAgainGemButtonName)->onClick.Invoke();
    Frames(30);
    // Short of gems: the gem shop opens over the offer, in the stage.
    EXPECT_EQ(FindObjectsOfType<B::UIShopGemsPopupView>().size(), 1u);
    EXPECT_NE(GameObject::Find(B::kShopSlotRow), nullptr) << "the gem shop has no products";
    EXPECT_EQ(gems->GetGem(), 99);
    EXPECT_FALSE(stage->IsPlayerAlive());
    ASSERT_NE(FindButton(B::kAgainGemButtonName), nullptr) << "the offer closed without a revival";
    // The shop sells here: its first bought pack (100 gems) through the store.
    Transform* pack = GameObject::Find(B::kShopSlotRow)->transform()->GetChild(1)->Find(B::kShopSlotBuyButton);
    ASSERT_NE(pack, nullptr);
    pack->gameObject()->GetComponent<UI::Button>()->onClick.Invoke();
    auto* store = dynamic_cast<Purchasing::DesktopStore*>(Purchasing::CurrentStore());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->Answer(Purchasing::DeskOutcome::Success));
    EXPECT_EQ(gems->GetGem(), 199);
    // Closing the shop leaves the offer, which now works.
    FindButton(B::kShopCloseButton)->onClick.Invoke();
    Frames(30);
    EXPECT_EQ(FindObjectOfType<B::UIShopGemsPopupView>(), nullptr);
    EXPECT_EQ(TextOf("Gem Balance"), "You have 199 gems");
    FindButton(B::kAgainGemButtonName)->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(stage->IsPlayerAlive());
    EXPECT_EQ(gems->GetGem(), 99);
    EXPECT_EQ(G::ResurrectionCount, 1);
}

TEST_F(StageFlowTest, TheAirStrikeSweepsShakesAndHitsTheMonstersUnderItsExplosions) {
    PlayToFirstRound();
    ASSERT_TRUE(Until([&] { return stage->MonsterList->Count() > 0; }, 10.0));
    GameSeconds(1.0f);  // assembled and walking
    // The hero holds fire (as while choosing a card), so the bombs find the monsters standing.
    stage->PlayerSetupBeforeClick();
    auto* shadow = FindObjectOfType<B::AirStrikeShadowController>();
    auto* shake = FindObjectOfType<B::CameraShakeForAirStrike>();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shake, nullptr);
    B::AirStrikeHooks::Current().CallAirStrike();
    EXPECT_TRUE(shadow->IsSweeping());
    EXPECT_TRUE(shake->IsShaking());
    // The bombs fall from 1.2 s on, one point after another: the monsters stand on the last one.
    GameSeconds(1.25f);
    auto* bombs = FindObjectOfType<B::ExplosionFactory>();
    ASSERT_NE(bombs, nullptr);
    ASSERT_FALSE(bombs->Points().empty());
    const Vector3 last = bombs->Points().back()->position();
    ASSERT_TRUE(Until([&] { return stage->MonsterList->Count() > 0; }, 0.3));
    // The hero holds fire: whatever the monsters lose now, the bombs took.
    const std::vector<Transform*> targets = stage->MonsterList->Items;
    std::vector<int> before;
    for (Transform* t : targets) {
        before.push_back(t->GetComponent<B::IHaveHealth>()->Health());
        t->SetPosition(last);
    }
    GameSeconds(1.5f);
    int hit = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) hit += targets[i]->GetComponent<B::IHaveHealth>()->Health() < before[i] ? 1 : 0;
    EXPECT_FALSE(shadow->IsSweeping());
    EXPECT_EQ(shake->count, shake->MaxCount);
    EXPECT_GT(hit, 0) << "no monster hit by the air strike";
    EXPECT_FALSE(stage->PlayerDeath()->IsDead()) << "the air strike must never hurt the player";
}

TEST_F(StageFlowTest, ASecondStageAfterTheLobbyStartsAfreshOnTheSameInGameCanvas) {
    PlayToFirstRound();
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kStageExitSceneName));
    Frames(2);
    ASSERT_EQ(B::StageManager::Instance, nullptr);
    PlayToFirstRound();
    EXPECT_EQ(FindObjectsOfType<B::UICanvasForInGame>().size(), 1u);
    int panels = 0;
    for (int i = 0; i < B::UICanvasForInGame::Instance->transform()->childCount(); ++i) {
        const Transform* child = B::UICanvasForInGame::Instance->transform()->GetChild(i);
        panels += child->gameObject()->name() == "Stage Panel" && !child->gameObject()->IsDestroying() ? 1 : 0;
    }
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(TextOf("Title"), "ROUND 1");
    ClearRound();
}

TEST_F(StageFlowTest, NoEnergyStartBeginsAtFiveHealthAndEndsAtTheFirstDeath) {
    G::NoEnergyStart = true;
    PlayToFirstRound();
    EXPECT_EQ(stage->PlayerHealth()->Health(), 5);
    KillPlayer();
    ASSERT_TRUE(Until([&] { return FindButton(B::kResultRewardButtonName) != nullptr; }, 6.0));
    EXPECT_EQ(FindButton(B::kAgainAdsButtonName), nullptr);
    FindButton(B::kResultRewardButtonName)->onClick.Invoke();
    EXPECT_EQ(bag.payments, std::vector<int>{1});
}

TEST_F(StageFlowTest, PauseShowsTheCardsInPlayStopsTimeAndLeavingPaysWhatWasCollectedOnce) {
    PlayToFirstRound();
    auto* pause = FindObjectOfType<B::StagePause>();
    ASSERT_NE(pause, nullptr);
    InputSystem& input = *InputSystem::Current();
    const auto press = [&](KeyCode key) {
        input.PushEvent(InputEvent::Key(key, true));
        Frames(1);
        input.PushEvent(InputEvent::Key(key, false));
        Frames(1);
    };
    press(KeyCode::Escape);
    ASSERT_TRUE(pause->IsPaused());
    // The pause screen is the card view, with the pause's mark and leave button on it.
    ASSERT_NE(pause->CardView(), nullptr);
    ASSERT_NE(FindButton(B::UI::MVP::InGameCardView::kCloseButtonName), nullptr);
    ASSERT_NE(FindButton(B::kPauseLeaveButtonName), nullptr);
    const float frozen = Time::time();
    const int spawned = Schedule().TotalSpawnedMonster;
    Frames(60 * 5);
    EXPECT_FLOAT_EQ(Time::time(), frozen);
    EXPECT_EQ(Schedule().TotalSpawnedMonster, spawned);
    // Escape again resumes and takes the view away.
    press(KeyCode::Escape);
    EXPECT_FALSE(pause->IsPaused());
    Frames(30);
    EXPECT_GT(Time::time(), frozen);
    EXPECT_EQ(FindButton(B::UI::MVP::InGameCardView::kCloseButtonName), nullptr);

    // A controller's Start button pauses; the view's own close button resumes.
    press(KeyCode::JoystickButton6);
    ASSERT_TRUE(pause->IsPaused());
    FindButton(B::UI::MVP::InGameCardView::kCloseButtonName)->onClick.Invoke();
    Frames(30);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    // Losing the window's focus pauses too.
    input.PushEvent(InputEvent::FocusLost());
    Frames(2);
    ASSERT_TRUE(pause->IsPaused());
    // Leaving asks first; staying keeps the stage.
    FindButton(B::kPauseLeaveButtonName)->onClick.Invoke();
    ASSERT_TRUE(pause->IsAskingToLeave());
    FindButton(B::kPauseLeaveNoButtonName)->onClick.Invoke();
    EXPECT_TRUE(bag.payments.empty());
    EXPECT_TRUE(pause->IsPaused());
    FindButton(B::kPauseLeaveButtonName)->onClick.Invoke();
    FindButton(B::kPauseLeaveYesButtonName)->onClick.Invoke();
    FindButton(B::kPauseLeaveYesButtonName)->onClick.Invoke();
    EXPECT_EQ(bag.payments, std::vector<int>{1});
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(Until([&] { return SceneManager::GetActiveScene().name() == Brannock::App::kStageExitSceneName; }, 5.0));
}

TEST_F(StageFlowTest, TheLoadingSceneHasItsOwnMusicAndTheStageAfterItItsBattle) {
    AudioSystem& audio = AudioSystem::Current();
    ASSERT_TRUE(audio.LoadContentFile(std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json").empty());
    PlayToFirstRound();
    Brannock::App::AddSceneController();
    ASSERT_NE(B::SceneController::instance, nullptr);
    B::SceneController::instance->Load(kDowntown);
    ASSERT_TRUE(Until([] { return SceneManager::GetActiveScene().name() == Brannock::App::kLoadingSceneName; }, 3.0));
    EXPECT_EQ(audio.currentPlaylistName(), B::SongManager::LoadingPlaylist);
    EXPECT_TRUE(audio.playlistPlaying());
    ASSERT_TRUE(Until([] { return SceneManager::GetActiveScene().name() == kDowntown; }, 5.0));
    GameSeconds(0.6f);
    EXPECT_EQ(audio.currentPlaylistName(), B::SongManager::BattlePlaylist);
}

// Every sound a stage makes is one the audio content knows: the ride in, the countdown, a fight
// and its kills, the air strike, the card choice's music, a death and its revival.
TEST_F(StageFlowTest, EverySoundAndSongOfAStageIsInTheAudioContent) {
    AudioSystem& audio = AudioSystem::Current();
    ASSERT_TRUE(audio.LoadContentFile(std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json").empty());
    audio.ClearLog();
    PlayToFirstRound();
    ASSERT_TRUE(Until([&] { return stage->MonsterList->Count() > 0; }, 10.0));
    // The hero fires at what comes, until a shot lands.
    const auto landed = [&] {
        for (const AudioLogEntry& e : audio.log()) {
            if (e.kind == AudioLogKind::CustomEvent && e.name == "SFX_ZombieHit") return true;
        }
        return false;
    };
    EXPECT_TRUE(Until(landed, 20.0)) << "no shot landed";
    // A full gauge, and its button pressed.
    auto* gauge = FindObjectOfType<B::AngerGaugePresenter>();
    ASSERT_NE(gauge, nullptr);
    gauge->AddProgressValue(1.0f);
    Frames(2);
    gauge->Clicked();
    GameSeconds(2.5f);
    ClearRound();
    ASSERT_TRUE(Until([&] { return FindButton(B::kRoundCardOkButtonName) != nullptr; }, 5.0));
    Frames(2);
    EXPECT_EQ(audio.currentPlaylistName(), B::SongManager::CardSelectionPlaylist);
    FindButton(B::kRoundCardOkButtonName)->onClick.Invoke();
    GameSeconds(1.0f);
    KillPlayer();
    ASSERT_TRUE(Until([&] { return FindButton(B::kAgainAdsButtonName) != nullptr; }, 8.0));
    FindButton(B::kAgainAdsButtonName)->onClick.Invoke();
    GameSeconds(1.0f);

    std::vector<std::string> fired;
    for (const AudioLogEntry& e : audio.log()) {
        if (e.kind == AudioLogKind::CustomEvent) {
            EXPECT_TRUE(e.known) << "the audio content has no event " << e.name;
            fired.emplace_back(e.name);
        }
        if (e.kind == AudioLogKind::PlaylistStart) {
            EXPECT_TRUE(e.known) << "the audio content has no playlist " << e.name;
        }
    }
    const auto heard = [&](const char* name) { return std::find(fired.begin(), fired.end(), name) != fired.end(); };
    for (const char* expected : {"SFX_CinematicCameraWhoosh", "SFX_CountDefault", "SFX_CountEnd", "SFX_ZombieHit", "MonsterDead",
                                 "CustomEvent_CallAirStrike"}) {
        EXPECT_TRUE(heard(expected)) << expected << " was never fired";
    }
}

// The hand's flash goes out at a death and lights again with the first shot after a revival (it
// was once left switched off, and every shot after a revival logged that its blink could not
// start).
TEST_F(StageFlowTest, AfterARevivalTheShotsLightTheHandsFlashAgain) {
    PlayToFirstRound();
    auto* requester = stage->Player()->GetComponent<B::WeaponRequester>();
    ASSERT_NE(requester, nullptr);
    ASSERT_NE(requester->Gun, nullptr);
    B::ProjectileLauncher* launcher = requester->Gun->GetProjectileLauncher();
    ASSERT_NE(launcher, nullptr);
    ASSERT_NE(requester->currentMuzzleFlash.get(), nullptr);
    auto* flash = requester->currentMuzzleFlash->GetComponent<B::MuzzleFlash>();
    ASSERT_NE(flash, nullptr);
    launcher->Shoot();
    EXPECT_TRUE(flash->IsLit());

    HurtPlayer(stage->PlayerHealth()->Health() + 1000);
    EXPECT_FALSE(flash->IsLit()) << "still burning on the dead body";
    Frames(2);
    ASSERT_TRUE(stage->PlayerDeath()->IsDead());
    ASSERT_TRUE(Until([&] { return FindButton(B::kAgainAdsButtonName) != nullptr; }, 8.0));
    FindButton(B::kAgainAdsButtonName)->onClick.Invoke();
    Frames(2);
    ASSERT_TRUE(stage->IsPlayerAlive());

    LogCapture log;
    launcher->Shoot();
    EXPECT_TRUE(flash->IsLit());
    EXPECT_FALSE(log.ContainsFragment("routine not started"));
}

}  // namespace
