/*
 * Registers a playable scene for the pack's maps and puts the whole fight together when one is
 * built. BuildStage first makes sure the long-lived controllers exist, sets the global map and
 * cards and registers templates. It then builds the HUD, camera rig, canvases, popups, monsters
 * and air strike, and finally ties them into one StageManager. The helpers return the presenter or
 * object that a later step links, so the order of calls in BuildStage is an order of dependencies.
 * Hooks and listeners set here carry calls between features at run time, and small components keep
 * shadow, bars and balances up to date each frame.
 */
#include "stage_scene.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "cards/in_game_card_select.h"
#include "cards/ui_card_bag.h"
#include "cards/round_card_popup_builder.h"
#include "cards/ui_card_presenter.h"
#include "content/content_pack.h"
#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "economy/music/my_audio_all_event.h"
#include "economy/purchase_controller.h"
#include "economy/shop_format.h"
#include "economy/shop_look.h"
#include "economy/ui_shop_popups.h"
#include "economy/music/song_manager.h"
#include "feedback/stage_feedback.h"
#include "feedback/text_message.h"
#include "progression/feedback_links.h"
#include "progression/field_items_builder.h"
#include "progression/item_bag_builder.h"
#include "progression/item_setting.h"
#include "platform/ui/rect_transform.h"
#include "feedback/ui_player_canvas.h"
#include "feedback/ui_wave_count.h"
#include "lobby/popups/popups_manager.h"
#include "lobby/popups/ui_click_icon_presenter.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/named/anger_gauge.h"
#include "monsters/named/combat_hud.h"
#include "monsters/named/ui_named_monster_bar.h"
#include "lobby/guide/guide_builder.h"
#include "platform/bars/bars.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_shaker.h"
#include "platform/effects/effect_presets.h"
#include "platform/effects/particle_system.h"
#include "platform/graphics/material.h"
#include "platform/graphics/renderers.h"
#include "platform/input/joystick.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/screen.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "platform/uikit/scene_transition.h"
#include "player/camera/cam_follow.h"
#include "player/camera/camera_move_controller.h"
#include "player/camera/camera_native_walk.h"
#include "player/camera/camera_zoom.h"
#include "platform/camera/virtual_camera.h"
#include "monsters/entity/monster_list.h"
#include "player/camera/follow_camera_target.h"
#include "player/camera/stage_camera_rig.h"
#include "player/controller/player_controller.h"
#include "player/controller/player_factory.h"
#include "player/controller/player_template.h"
#include "player/handheld_controller.h"
#include "player/input/joystick_input.h"
#include "player/movement/do_roll.h"
#include "player/stamina/stamina_manager.h"
#include "player/weapons/weapon_setup.h"
#include "pooling/explosion.h"
#include "pooling/explosion_factory.h"
#include "lobby_scene.h"
#include "stage_assembly.h"
#include "state/air_strike.h"
#include "state/global_data_controller.h"
#include "state/in_game_stage_popups.h"
#include "state/main_manager.h"
#include "state/map_setting.h"
#include "state/slow_motion_time_manager.h"
#include "state/stage_manager.h"
#include "state/stage_parts.h"
#include "state/stage_pause.h"
#include "state/start_counter.h"
#include "state/ui_canvas_for_in_game.h"

namespace Brannock::App {

namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;
using Engine::UI::RectSpec;
using G = B::GlobalDataController;

namespace {

const Color kGold{1.0f, 0.82f, 0.35f, 1.0f};
const Color kPanelColor{0.09f, 0.10f, 0.14f, 0.94f};
const Color kSoft{0.85f, 0.88f, 0.95f, 1.0f};
constexpr const char* kAirStrikeExplosion = "FX_AirStrikeExplosion";
constexpr float kAirStrikeExplosionRadius = 5.0f;

// Keeps a shadow on the ground under an object that flies at the camera's height.
class GroundSnap final : public Engine::Component {
public:
    // The shadow's parts are 0.02 thick, so at this height they lie between 0.05 and 0.07, just
    // above a ground at zero.
    float groundY = 0.06f;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    // Runs after Update, when the parent has moved for the frame. Only the height is overwritten;
    // x and z still come from the flying parent.
    void LateUpdate() override {
        Vector3 p = transform()->position();
        p.y = groundY;
        transform()->SetPosition(p);
    }
};

// The bars are drawn in pixels: they grow with the screen so a phone's tall picture shows them
// as large as a 720-line window does.
class HudBarScaler final : public Engine::Component {
public:
    // Size and offset are the figures for a 720-line screen and are never overwritten. Scaling
    // starts from them each time, so repeated resizing does not add up.
    struct Item {
        Engine::Ref<Engine::BarFilledRenderer> renderer;
        Engine::Ref<Engine::BarFollowObject> follow;
        Engine::Vector2 size;
        Engine::Vector2 offset;
    };
    std::vector<Item> items;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void LateUpdate() override {
        // A 1440-line screen gives 2, making a bar 96 wide 192 wide. A height of zero counts as
        // one line, so the factor never reaches zero.
        const float k = static_cast<float>(std::max(1, Engine::Screen::height())) / 720.0f;
        // The stored factor starts at 0, which no screen gives, so the first frame applies the
        // sizes. A bar added later would wait for the next change of height, so the list is filled
        // while the HUD is built.
        if (k == scale_) return;
        scale_ = k;
        for (Item& i : items) {
            if (Engine::BarFilledRenderer* r = i.renderer.get()) r->SetSize(i.size * k);
            if (Engine::BarFollowObject* f = i.follow.get()) f->SetScreenOffset(i.offset * k);
        }
    }

private:
    float scale_ = 0.0f;
};

Engine::UI::Text* Label(Transform* parent, const char* name, RectSpec place, std::string_view text, int size, Color color,
                        Engine::UI::TextAnchor anchor = Engine::UI::TextAnchor::MiddleCenter) {
    Engine::UI::Text* t = Engine::UI::CreateText(parent, name, place, text, size, color, anchor);
    // Labels lie on top of buttons and panels; if they took pointer events, a click on a button's
    // caption would miss the button.
    t->SetRaycastTarget(false);
    return t;
}

Engine::UI::Image* PopupPanel(Transform* holder, const char* name, Engine::Vector2 size) {
    Engine::UI::Image* panel = Engine::UI::CreateImage(holder, name, RectSpec::At({0.5f, 0.5f}, {0, 0}, size), "UI/Panel", kPanelColor);
    // The group lets the popup fade as a whole, panel and contents together.
    panel->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
    panel->gameObject()->AddComponent<Engine::UI::Popup>();
    return panel;
}

// Called for each stage that is built, while the world may still hold the templates of an earlier
// one, so each name is looked up before it is registered.
void RegisterStageTemplates(Engine::World& world) {
    if (world.FindTemplate(kStageBoomTemplate) == nullptr) {
        world.RegisterTemplate(Engine::ObjectTemplate{kStageBoomTemplate, [](Transform* parent) {
                                                          GameObject* o = GameObject::Create(kStageBoomTemplate, parent);
                                                          Engine::ConfigureEffect(*o->AddComponent<Engine::ParticleSystem>(),
                                                                                  Engine::EffectPreset::Explosion);
                                                          // Each explosion removes itself after three seconds,
                                                          // so whoever spawns it need not keep track of it.
                                                          Engine::Object::Destroy(o, 3.0f);
                                                          return o;
                                                      }});
    }
    if (world.FindTemplate(kAirStrikeExplosion) == nullptr) {
        world.RegisterTemplate(B::ObjectPool::MakeAirStrikeExplosionTemplate(kAirStrikeExplosion, kAirStrikeExplosionRadius));
    }
}

// The three bars over the player, in a group that fades as one.
B::UI::UIPlayerCanvasPresenter* BuildPlayerHud(Transform* root) {
    GameObject* hud = GameObject::Create("Player HUD", root);
    auto* group = hud->AddComponent<Engine::UI::CanvasGroup>();
    // The bars start invisible and are there to be linked; they appear when something raises this
    // alpha.
    group->SetAlpha(0.0f);
    auto* view = hud->AddComponent<B::UI::UIPlayerCanvasView>();
    auto* presenter = hud->AddComponent<B::UI::UIPlayerCanvasPresenter>();
    presenter->View = view;
    auto* scaler = hud->AddComponent<HudBarScaler>();
    struct BarSpec {
        // Here y is the offset on the screen in pixels at 720 lines, and world is the offset from
        // the followed object. Health and ammunition share a world point and are 12 pixels apart,
        // more than either bar's height.
        const char* name;
        float y;
        Vector3 world;
        Color color;
        float height;
    };
    const BarSpec specs[] = {
        // Health and ammunition over the head, stamina under the feet (screen y grows upwards).
        {"HP Bar", 44.0f, {0.0f, 2.0f, 0.0f}, Color{0.35f, 0.85f, 0.35f, 1.0f}, 11.0f},
        {"Ammo Bar", 32.0f, {0.0f, 2.0f, 0.0f}, Color{0.45f, 0.75f, 1.0f, 1.0f}, 7.0f},
        {"Stamina Bar", -20.0f, {0.0f, -0.1f, 0.0f}, Color{0.98f, 0.82f, 0.25f, 1.0f}, 7.0f},
    };
    for (int i = 0; i < 3; ++i) {
        GameObject* o = GameObject::Create(specs[i].name, hud->transform());
        auto* bar = o->AddComponent<Engine::Bar>();
        auto* follow = o->AddComponent<Engine::BarFollowObject>();
        follow->SetWorldOffset(specs[i].world);
        follow->SetScreenOffset({0.0f, specs[i].y});
        auto* renderer = o->AddComponent<Engine::BarFilledRenderer>();
        renderer->SetSize({96.0f, specs[i].height});
        renderer->SetBarColor(specs[i].color);
        renderer->SetBackgroundColor(Color{0.05f, 0.05f, 0.07f, 0.75f});
        // The scaler gets the same figures as the renderer and follower above; if they differed,
        // the bar would jump on its first frame.
        scaler->items.push_back({renderer, follow, {96.0f, specs[i].height}, {0.0f, specs[i].y}});
        // The row's position decides which presenter fields it fills: 0 health, 1 ammunition, 2
        // stamina. Reordering the table without these branches would show one value in another's
        // bar.
        if (i == 0) {
            presenter->HP_Bar = bar;
            presenter->HP_BarFollowObject = follow;
        } else if (i == 1) {
            presenter->AmmoBar = bar;
            presenter->AmmoBarFollowObject = follow;
        } else {
            presenter->StaminaBar = bar;
            presenter->StaminaBarFollowObject = follow;
        }
    }
    return presenter;
}

// The long-lived in-game canvas; a later stage takes it over and replaces the last stage's panel.
Transform* InGamePanel() {
    B::UICanvasForInGame* canvas = B::UICanvasForInGame::Instance;
    // The first stage creates the canvas and later ones reuse it, so only what hangs under "Stage
    // Panel" belongs to a single stage.
    if (canvas == nullptr) {
        Engine::UI::Canvas* c = Engine::UI::CreateCanvas(kInGameCanvasName, 11);
        c->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
        canvas = c->gameObject()->AddComponent<B::UICanvasForInGame>();
    }
    // The old panel is looked up before the new one is made, because both carry the same name.
    if (Transform* old = canvas->transform()->Find("Stage Panel")) Engine::Object::Destroy(old->gameObject());
    // Hidden again for each stage, as a reused canvas may still be showing from the last one.
    canvas->SetActive(false);
    GameObject* panel = Engine::UI::CreateUiObject("Stage Panel", canvas->transform());
    return panel->transform();
}

B::UI::MVP::UIWaveCountPresent* BuildWaveCounter(Transform* panel) {
    Engine::UI::Image* box = Engine::UI::CreateImage(panel, kWaveCounterName, RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -12}, {300, 118}),
                                                     "UI/Panel", Color{0.08f, 0.09f, 0.12f, 0.72f});
    // The box lies over the playing field, so it must not catch touches meant for the game.
    box->SetRaycastTarget(false);
    box->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
    auto* view = box->gameObject()->AddComponent<B::UI::MVP::UIWaveCountView>();
    Transform* b = box->transform();
    // The texts given here are placeholders; the view's fields let the presenter write the real
    // figures.
    view->Title = Label(b, "Title", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -6}, {280, 30}), "ROUND 1", 24, kGold);
    view->Count = Label(b, "Count", RectSpec::At({0.0f, 0.0f}, {0.0f, 0.0f}, {16, 12}, {120, 30}), "0/0", 20, kSoft,
                        Engine::UI::TextAnchor::MiddleLeft);
    Label(b, "Remain Label", RectSpec::At({1.0f, 0.0f}, {1.0f, 0.0f}, {-96, 14}, {90, 24}), "LEFT", 16, kSoft,
          Engine::UI::TextAnchor::MiddleRight);
    view->RemainCount = Label(b, "Remain Count", RectSpec::At({1.0f, 0.0f}, {1.0f, 0.0f}, {-16, 8}, {76, 56}), "0", 44,
                              Color{1.0f, 0.45f, 0.35f, 1.0f});
    auto* presenter = box->gameObject()->AddComponent<B::UI::MVP::UIWaveCountPresent>();
    // The same presenter goes to both the monster schedule and the stage manager, so the counter
    // has one source for its view.
    presenter->View = view;
    return presenter;
}

// The boss bar shares the top middle with the wave counter: it hangs just under it, on a dark
// backing so the monster's name reads over a bright street.
void PlaceBossBar(B::UINamedMonsterBarPresenter* bar) {
    if (bar == nullptr) return;
    if (auto* rect = bar->GetComponent<Engine::UI::RectTransform>()) {
        // The counter starts 12 below the top and is 118 high, so it ends at 130; starting at 136
        // leaves a gap of 6.
        Engine::UI::Place(*rect, RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -136}, {640, 160}));
    }
    Engine::UI::Image* backing = Engine::UI::CreateImage(bar->transform(), "Backing", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {640, 84}),
                                                         "UI/Panel", Color{0.06f, 0.06f, 0.09f, 0.72f});
    backing->SetRaycastTarget(false);
    // Siblings are drawn in order, and the backing was created last; without this move it would
    // cover the bar and the name.
    backing->transform()->SetAsFirstSibling();
}

// The gauge alone is a thin bar in a corner: its caption says what fills it.
void CaptionAirStrikeGauge(B::AngerGaugePresenter* gauge) {
    // Follows gauge, view and bar root in turn; if one is missing there is nothing to caption and
    // the stage goes on without it.
    B::AngerGaugeView* view = gauge != nullptr ? gauge->View.get() : nullptr;
    Transform* bar = view != nullptr ? view->ProgressBarRoot.get() : nullptr;
    if (bar == nullptr) return;
    // Made before the caption so that it is drawn beneath it. At (2, 2) against (0, 4) it shows 2
    // to the right and 2 below.
    Label(bar, "Caption Shadow", RectSpec::At({0.0f, 1.0f}, {0.0f, 0.0f}, {2, 2}, {200, 24}), "AIR STRIKE", 18, Color{0, 0, 0, 0.7f},
          Engine::UI::TextAnchor::MiddleLeft);
    Label(bar, "Caption", RectSpec::At({0.0f, 1.0f}, {0.0f, 0.0f}, {0, 4}, {200, 24}), "AIR STRIKE", 18, kSoft, Engine::UI::TextAnchor::MiddleLeft);
}

B::StartCounter* BuildCountdown(Transform* canvas) {
    GameObject* root = Engine::UI::CreateUiObject(kCountdownName, canvas, RectSpec::At({0.5f, 0.5f}, {0, 40}, {420, 260}));
    root->AddComponent<Engine::UI::CanvasGroup>();
    GameObject* holder = Engine::UI::CreateUiObject("Countdown Image", root->transform(), RectSpec::Fill());
    auto* counter = root->AddComponent<B::StartCounter>();
    // The counter sits on the root and works on this holder, so the pictures can be animated
    // without moving the root.
    counter->image = holder->transform();
    const char* steps[] = {"3", "2", "1", "GO!"};
    // Pictures are added in the order they are to be shown, 3, 2, 1, GO!, and the counter's list
    // keeps that order. The last one alone gets the orange colour.
    for (int i = 0; i < 4; ++i) {
        GameObject* picture = Engine::UI::CreateUiObject(std::string("Count ") + steps[i], holder->transform(), RectSpec::Fill());
        Label(picture->transform(), "Shadow", RectSpec::At({0.5f, 0.5f}, {5, -5}, {420, 260}), steps[i], 180, Color{0.0f, 0.0f, 0.0f, 0.55f});
        Label(picture->transform(), "Number", RectSpec::At({0.5f, 0.5f}, {0, 0}, {420, 260}), steps[i], 180,
              i == 3 ? Color{1.0f, 0.42f, 0.25f, 1.0f} : kGold);
        // All four fill the same rectangle, so they start hidden or they would be drawn over each
        // other.
        picture->SetActive(false);
        counter->images.emplace_back(picture);
    }
    return counter;
}

B::UI::UIClickIconPresenter* BuildClickIcon(Transform* canvas) {
    GameObject* root = Engine::UI::CreateUiObject(kClickIconName, canvas, RectSpec::At({0.5f, 0.0f}, {0, 120}, {520, 64}));
    auto* view = root->AddComponent<B::UI::UIClickIconView>();
    Engine::UI::Image* icon = Engine::UI::CreateImage(root->transform(), "Icon", RectSpec::Fill(), "UI/Panel", Color{0.08f, 0.09f, 0.12f, 0.7f});
    icon->SetRaycastTarget(false);
    Label(icon->transform(), "Text", RectSpec::Fill(), "Touch or click to take aim", 26, Color::white());
    // Only the picture is hidden. The view and presenter sit on the root, which stays active and
    // can switch the picture on.
    icon->gameObject()->SetActive(false);
    auto* presenter = root->AddComponent<B::UI::UIClickIconPresenter>();
    presenter->View = view;
    presenter->Image = icon->gameObject();
    return presenter;
}

Engine::UI::Button* PopupButton(Transform* parent, const char* name, RectSpec place, const char* label, int size = 24) {
    return Engine::UI::CreateButton(parent, name, place, label, "UI/Button", size);
}

// A wallet's balance where it is spent in a stage (the gems on the revival offer, the coins on the
// card choice): whether the spending will work, and the count going up as the shop sells.
class WalletBalanceText final : public Engine::Component {
public:
    // Chooses which wallet is read and how the balance is worded. Gems is the default, which the
    // revival popup relies on by not setting it.
    enum class Wallet { Coins, Gems };
    Wallet Kind = Wallet::Gems;
    Engine::Ref<Engine::UI::Text> Text;
    WalletBalanceText() = default;
    // Copies only the settings. The wallets found and the amount last shown start afresh, so a
    // popup copied from its template looks up the wallets itself and writes its text on the first
    // update.
    WalletBalanceText(const WalletBalanceText& other) : Engine::Component(other), Kind(other.Kind), Text(other.Text) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override {
        Engine::UI::Text* text = Text.get();
        if (text == nullptr) return;
        std::int32_t amount = 0;
        // The wallet is searched for until one is found and then kept. Until then the text stays
        // as it was made, as showing 0 would be wrong.
        if (Kind == Wallet::Gems) {
            if (gems_ == nullptr) gems_ = Engine::FindObjectOfType<B::GemPresenter>();
            if (gems_ == nullptr) return;
            amount = gems_->GetGem();
        } else {
            if (coins_ == nullptr) coins_ = Engine::FindObjectOfType<B::CoinPresenter>();
            if (coins_ == nullptr) return;
            amount = coins_->GetCoin();
        }
        // The text is touched only when the amount changes. The stored amount starts at -1, so a
        // balance of 0 is still written the first time.
        if (amount == shown_) return;
        shown_ = amount;
        // Gems read as a sentence, "You have 1 gem" or "You have 5 gems"; coins show the bare
        // amount, since a coin picture stands beside it.
        text->SetText(Kind == Wallet::Gems ? "You have " + B::ShopFormat::Amount(amount) + (amount == 1 ? " gem" : " gems")
                                           : B::ShopFormat::Amount(amount));
    }

private:
    Engine::Ref<B::GemPresenter> gems_;
    Engine::Ref<B::CoinPresenter> coins_;
    std::int32_t shown_ = -1;
};

// A wallet's "+" in a stage: the shop's own button name, which a short payment presses too.
Engine::UI::Button* ShopButton(Transform* parent, const char* name, RectSpec place, const char* shopTemplate) {
    Engine::UI::Button* shop = Engine::UI::CreateButton(parent, name, place, "+", "UI/Button", 30);
    shop->gameObject()->AddComponent<Engine::UI::PopupOpener>()->SetTemplateName(shopTemplate);
    // Captures nothing and finds the opener on the object it is handed, so a button copied along
    // with a popup template uses its own opener and not the template's.
    shop->onClick.AddPersistentListener([](GameObject& self) {
        if (auto* opener = self.GetComponent<Engine::UI::PopupOpener>()) (void)opener->OpenPopup();
    });
    return shop;
}

// The coins on the card choice, beside its title, with the coin shop's button: a slot bought
// without the coins for it opens that shop.
void AddCoinBalance(Engine::UI::Popup& popup) {
    Transform* p = popup.transform();
    // A popup that already has the row is left alone, so calling this again does not stack a
    // second balance and button.
    if (p->Find("Coin Balance") != nullptr) return;
    GameObject* row = Engine::UI::CreateUiObject("Coin Balance", p, RectSpec::At({0.5f, 0.5f}, {1.0f, 0.5f}, {82, 276}, {200, 44}));
    (void)Engine::UI::CreateImage(row->transform(), "Coin", RectSpec::At({0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {34, 34}), "Cards/Coin");
    auto* balance = row->AddComponent<WalletBalanceText>();
    // Must be set, since the component counts gems unless told otherwise.
    balance->Kind = WalletBalanceText::Wallet::Coins;
    balance->Text = Label(row->transform(), "Coin Balance Amount", RectSpec::At({0.0f, 0.5f}, {0.0f, 0.5f}, {40, 0}, {104, 40}), "", 26, kGold,
                          Engine::UI::TextAnchor::MiddleLeft);
    (void)ShopButton(row->transform(), B::UI::MVP::InGameCardSelect::ItemPresenter::kCoinsButtonName.data(),
                     RectSpec::At({1.0f, 0.5f}, {1.0f, 0.5f}, {0, 0}, {44, 44}), B::kCoinShopPopupTemplate);
}

GameObject* BuildAgainPopupTemplate(Transform* holder) {
    Engine::UI::Image* panel = PopupPanel(holder, "InGameStageAgainPopup", {560, 450});
    Transform* p = panel->transform();
    Label(p, "Title", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -22}, {520, 50}), "YOU ARE DOWN", 40, Color{1.0f, 0.45f, 0.35f, 1.0f});
    Label(p, "Note", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -80}, {520, 34}), "One more chance: get back up and keep the round?", 20, kSoft);
    auto* view = panel->gameObject()->AddComponent<B::InGameStageAgainPopupView>();
    // Makes one choice of the popup and fills two of the view's fields with it: the group for
    // fading or dimming the button, and the button itself for its click.
    const auto button = [&](const char* name, float y, const char* text, Engine::Ref<Engine::UI::CanvasGroup>& group,
                            Engine::Ref<Engine::UI::Button>& click) {
        Engine::UI::Button* b = PopupButton(p, name, RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, y}, {420, 64}), text, 26);
        group = b->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
        click = b;
        return b;
    };
    // The buttons are 64 high, so this one covers 134 to 198 below the top and the gem button 212
    // to 276. That leaves 284 to 328 for the balance before "Give up" at 350.
    button(B::kAgainAdsButtonName, -134, "Revive (watch an ad)", view->ADS_Button, view->AdsClick);
    Engine::UI::Button* gem = button(B::kAgainGemButtonName, -212, "Revive for gems", view->GemButton, view->GemClick);
    // Hung inside the gem button so the price moves and fades with it; the text is a placeholder
    // for the view to replace.
    view->Gem = Label(gem->transform(), "Gem", RectSpec::At({1.0f, 0.5f}, {1.0f, 0.5f}, {-14, 0}, {110, 40}), "x 100", 24,
                      B::ShopLook::kGemEdge, Engine::UI::TextAnchor::MiddleRight);
    // The balance, with the gem shop's own button: a short gem revival presses it (by name) too.
    auto* balance = panel->gameObject()->AddComponent<WalletBalanceText>();
    balance->Text = Label(p, "Gem Balance", RectSpec::At({0.5f, 1.0f}, {1.0f, 1.0f}, {150, -284}, {330, 44}), "", 22,
                          B::ShopLook::kGem, Engine::UI::TextAnchor::MiddleRight);
    (void)ShopButton(p, B::kGemsShopButtonName, RectSpec::At({0.5f, 1.0f}, {0.0f, 1.0f}, {162, -284}, {48, 44}), B::kGemShopPopupTemplate);
    button(B::kAgainResultButtonName, -350, "Give up", view->ResultButton, view->ResultClick);
    auto* presenter = panel->gameObject()->AddComponent<B::InGameStageAgainPopupPresenter>();
    presenter->View = view;
    return panel->gameObject();
}

// The transition holder must already carry its SceneTransition, because the presenter's link is
// fetched from it here; BuildStage adds that component first.
GameObject* BuildResultPopupTemplate(Transform* holder, GameObject* transitionHolder) {
    Engine::UI::Image* panel = PopupPanel(holder, "InGameStageResultPopup", {680, 500});
    Transform* p = panel->transform();
    auto* view = panel->gameObject()->AddComponent<B::InGameStageResultPopupView>();
    Label(p, "Title", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -20}, {640, 52}), "STAGE RESULT", 42, kGold);
    // A small caption with a large value under it. The value goes into the view field passed by
    // reference, and its object takes the plain name while the caption adds " Label".
    const auto stat = [&](const char* name, float x, const char* caption, Engine::Ref<Engine::UI::Text>& value) {
        Label(p, (std::string(name) + " Label").c_str(), RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {x, -84}, {240, 28}), caption, 20, kSoft);
        value = Label(p, name, RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {x, -120}, {240, 46}), "0", 40, Color::white());
    };
    stat("Wave", -140, "WAVE", view->Wave);
    stat("Killed", 140, "KILLED", view->Killed);
    // The gains: plain and doubled, side by side.
    Label(p, "Plain Header", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {40, -176}, {200, 28}), "REWARD", 20, kSoft);
    view->Times = Label(p, "Times", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {230, -176}, {200, 28}), "x2 REWARD", 20, kGold);
    // One reward line with a caption and two amounts, the second named with "ForAds" for the
    // doubled reward. "Coin" gives the objects "Coin Label", "Coin" and "CoinForAds"; the columns
    // stand at -180, 40 and 230.
    const auto row = [&](const char* name, float y, const char* caption, Color color, Engine::Ref<Engine::UI::Text>& plain,
                         Engine::Ref<Engine::UI::Text>& doubled) {
        Label(p, (std::string(name) + " Label").c_str(), RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {-180, y}, {180, 36}), caption, 26, color,
              Engine::UI::TextAnchor::MiddleLeft);
        plain = Label(p, name, RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {40, y}, {200, 36}), "0", 30, Color::white());
        doubled = Label(p, (std::string(name) + "ForAds").c_str(), RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {230, y}, {200, 36}), "0", 30,
                        kGold);
    };
    row("Coin", -214, "Coins", Color{1.0f, 0.8f, 0.3f, 1.0f}, view->Coin, view->CoinForAds);
    row("Exp", -256, "Experience", Color{0.5f, 0.9f, 0.5f, 1.0f}, view->Exp, view->ExpForAds);
    row("Gem", -298, "Gems", B::ShopLook::kGem, view->Gem, view->GemForAds);
    // Two buttons 290 wide, centred at -160 and 160, leave a gap of 30 between them.
    view->RewardClick = PopupButton(p, B::kResultRewardButtonName, RectSpec::At({0.5f, 0.0f}, {0.5f, 0.0f}, {-160, 36}, {290, 70}), "Collect", 28);
    view->RewardForAdsClick =
        PopupButton(p, B::kResultDoubleRewardButtonName, RectSpec::At({0.5f, 0.0f}, {0.5f, 0.0f}, {160, 36}, {290, 70}), "Collect x2 (ad)", 28);
    auto* presenter = panel->gameObject()->AddComponent<B::InGameStageResultPopupPresenter>();
    presenter->View = view;
    // The transition lives on the holder and not on the popup, so it does not go away when the
    // popup closes.
    presenter->SceneTransition = transitionHolder->GetComponent<Engine::UI::SceneTransition>();
    return panel->gameObject();
}

B::StagePause* BuildPause(Transform* canvas, Transform* root) {
    // The pause component sits under the stage root and not on the panel it controls, so hiding
    // the panel does not switch the component off with it.
    GameObject* o = GameObject::Create("StagePause", root);
    // Leaving from the pause screen has a transition of its own, apart from the one the result
    // popup uses, with its own fade times.
    auto* transition = o->AddComponent<Engine::UI::SceneTransition>(kStageExitSceneName);
    transition->SetFadeOutDuration(0.4f);
    transition->SetFadeInDuration(0.3f);
    Engine::UI::Image* shade = Engine::UI::CreateImage(canvas, kPausePanelName, RectSpec::Fill(), "UI/White", Color{0.02f, 0.02f, 0.04f, 0.6f});
    // A child of the shade, so the one Panel reference below shows or hides the dimming and the
    // box together.
    Engine::UI::Image* box = Engine::UI::CreateImage(shade->transform(), "Pause Box", RectSpec::At({0.5f, 0.5f}, {0, 0}, {460, 320}), "UI/Panel", kPanelColor);
    Label(box->transform(), "Title", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -22}, {420, 56}), "PAUSED", 44, kGold);
    auto* pause = o->AddComponent<B::StagePause>();
    pause->ResumeButton = PopupButton(box->transform(), B::kPauseResumeButtonName, RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -110}, {340, 66}), "Resume", 28);
    pause->LeaveButton = PopupButton(box->transform(), B::kPauseLeaveButtonName, RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -200}, {340, 66}), "Leave the stage", 28);
    // On its own (the card view may be the pause screen instead of the panel), dimming what lies behind.
    Engine::UI::Image* askShade = Engine::UI::CreateImage(canvas, "Pause Leave Confirm", RectSpec::Fill(), "UI/White", Color{0.02f, 0.02f, 0.04f, 0.55f});
    Engine::UI::Image* ask = Engine::UI::CreateImage(askShade->transform(), "Pause Leave Box", RectSpec::At({0.5f, 0.5f}, {0, 0}, {560, 300}), "UI/Panel", kPanelColor);
    Label(ask->transform(), "Question", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {520, 44}), "Leave this stage?", 34, Color::white());
    Label(ask->transform(), "Note", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -84}, {520, 56}), "What you collected is yours: it is paid out now.", 20, kSoft);
    pause->LeaveYesButton = PopupButton(ask->transform(), B::kPauseLeaveYesButtonName, RectSpec::At({0.5f, 0.0f}, {0.5f, 0.0f}, {-130, 34}, {220, 66}), "Leave", 28);
    pause->LeaveNoButton = PopupButton(ask->transform(), B::kPauseLeaveNoButtonName, RectSpec::At({0.5f, 0.0f}, {0.5f, 0.0f}, {130, 34}, {220, 66}), "Stay", 28);
    // The two screens are linked separately: the question can appear over the card view while the
    // pause panel itself is not in use.
    pause->Panel = shade->gameObject();
    pause->ConfirmPanel = askShade->gameObject();
    // The top left corner is the pause's own (the bags hold the top right).
    pause->PauseButton = PopupButton(canvas, B::kPauseButtonName, RectSpec::At({0.0f, 1.0f}, {0.0f, 1.0f}, {16, -16}, {64, 64}), "II", 30);
    pause->SceneTransition = transition;
    // The pause screen sits over everything but the popups' own backdrops.
    shade->transform()->SetAsLastSibling();
    return pause;
}

// The aircraft's shadow: a dark cross of fuselage and wings, flat on the ground.
GameObject* BuildShadow(Transform* root) {
    GameObject* o = GameObject::Create(kAirStrikeShadowName, root);
    // The shape is a child so that GroundSnap can hold it down while the parent flies; on the
    // parent it would fight with whatever moves the shadow.
    GameObject* shape = GameObject::Create("Shadow Shape", o->transform());
    auto* mesh = shape->AddComponent<Engine::MeshRenderer>();
    // Fuselage 18 long, wings 22 wide set 2 forward, and a tail 8 wide set 7.5 back, so the
    // aircraft's nose points along +z.
    mesh->AddPart({Engine::PrimitiveType::Box, {3.0f, 0.02f, 18.0f}, {}, {}, Color::white(), 0.0f});
    mesh->AddPart({Engine::PrimitiveType::Box, {22.0f, 0.02f, 4.0f}, {0.0f, 0.0f, 2.0f}, {}, Color::white(), 0.0f});
    mesh->AddPart({Engine::PrimitiveType::Box, {8.0f, 0.02f, 2.2f}, {0.0f, 0.0f, -7.5f}, {}, Color::white(), 0.0f});
    mesh->SetSharedMaterial(Engine::Material::Create("AirStrikeShadow", Color{0.06f, 0.06f, 0.08f, 1.0f}));
    shape->AddComponent<GroundSnap>();
    // Hidden until a strike brings it out; the controller gets it as its target.
    o->SetActive(false);
    return o;
}

void BuildAirStrike(Transform* root, const Content::BuiltStageScene& built) {
    // May be null when the stage has no such axis. The strike is still built then, only without
    // the shake.
    Transform* view = built.cameraRotationAxis;
    GameObject* strike = GameObject::Create("Air Strike", root);
    auto* shadow = strike->AddComponent<B::AirStrikeShadowController>();
    shadow->Camera = view;
    shadow->Target = BuildShadow(root);
    // Stays null without a view, and the listener below tests it for that reason.
    B::CameraShakeForAirStrike* shake = nullptr;
    if (view != nullptr) {
        // The rotation axis: nothing else moves it during play, so the jolts have it to themselves.
        auto* shaker = view->gameObject()->AddComponent<Engine::CameraShaker>();
        shaker->defaultShake.amplitude = 0.5f;
        shaker->defaultShake.rotationAmplitude = 2.5f;
        shake = view->gameObject()->AddComponent<B::CameraShakeForAirStrike>();
        shake->Shaker = shaker;
    }
    // The bombing run: a spread of points across the field in front of the camera.
    GameObject* points = GameObject::Create("Explosion Points", strike->transform());
    // One point in the centre and three mirrored pairs, reaching 9 to either side and from 5
    // behind to 3 ahead, all relative to the points' parent.
    const Vector3 spots[] = {{0, 0, 0}, {-7, 0, 3}, {7, 0, 3}, {-4, 0, -5}, {4, 0, -5}, {-9, 0, -2}, {9, 0, -2}};
    for (int i = 0; i < 7; ++i) {
        GameObject* s = GameObject::Create("Point " + std::to_string(i), points->transform());
        s->transform()->SetLocalPosition(spots[i]);
    }
    auto* factory = strike->AddComponent<B::ExplosionFactory>();
    factory->Camera = view;
    factory->ExplosionRoot = points->transform();
    factory->distance = 14.0f;
    factory->Height = 0.5f;
    factory->Margin = 0.12f;
    factory->settings.push_back({"AirStrike", {kAirStrikeExplosion}});
    // Gathers the points under the root set above, so it must come after they and ExplosionRoot
    // are in place.
    factory->CollectPoints();
    shadow->StartEvent().AddListener([shake] {
        if (shake != nullptr) shake->OnShakeCamera();
    });
    // The bombs land behind the shadow, as it passes overhead.
    shadow->StartEvent().AddListener([f = Engine::Ref<B::ExplosionFactory>(factory)] {
        // The factory is looked up when the event fires, and nothing happens if it is gone. The
        // delayed call then runs on the factory itself, which is why the inner function may use a
        // plain pointer to it.
        if (B::ExplosionFactory* run = f.get()) run->Invoke([run] { run->Show(); }, B::CameraShakeForAirStrike::kFirstDelay);
    });
    // A single shared hook, replaced by each stage that is built, so a strike goes to the latest
    // stage. The reference is tested first, and a call that finds no controller does nothing.
    B::AirStrikeHooks::Current().CallAirStrike = [s = Engine::Ref<B::AirStrikeShadowController>(shadow)] {
        if (B::AirStrikeShadowController* c = s.get()) c->Run();
    };
}

// A stage entered straight from the title has no start button to prepare its cards: the copies
// the card choice deals and the card view lists are made here, as the start button would. (Made
// again after a lobby's preparation they come out the same: a stage starts with no stacks.)
class PrepareStageCards final : public Engine::Component {
public:
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override {
        // Needs the presenter on the same object with the card list already filled in the model;
        // BuildStage adds model, cards and presenter before this component.
        if (auto* presenter = GetComponent<B::UICardPresenter>()) presenter->CardSaveToUseOnMap();
    }
};

// Runs for each stage and creates only what is absent, so controllers made earlier keep their
// state. The new objects get no parent, so they do not hang under the stage's root and go with it.
void EnsureLongLivedParts() {
    if (G::Instance == nullptr) GameObject::Create("GlobalDataController")->AddComponent<G>();
    if (B::SongManager::Instance == nullptr) {
        GameObject* audio = GameObject::Create("AudioManager");
        audio->AddComponent<B::MyAudioAllEvent>();
        audio->AddComponent<B::SongManager>();
    }
    if (B::DamageCalculator::Instance == nullptr) GameObject::Create("DamageCalculator")->AddComponent<B::DamageCalculator>();
    if (VeldmarkStudio::Common::HandheldController::Instance == nullptr) {
        GameObject::Create("HandheldController")->AddComponent<VeldmarkStudio::Common::HandheldController>();
    }
}

void BuildStage(Content::ContentPack& pack, const Content::SceneLayout& layout, Content::BuiltStageScene& built) {
    Engine::World& world = Engine::World::Current();
    EnsureLongLivedParts();
    InstallUiBasics(world);

    // The map of this scene and the saved loadout.
    int mapIndex = 0;
    // Matches the layout to a map by name. Without a match the first map stands in, and if two
    // maps shared the name the later one would win.
    for (std::size_t i = 0; i < pack.maps.size(); ++i) {
        if (pack.maps[i]->name == layout.name) mapIndex = static_cast<int>(i);
    }
    // Null for a pack without maps, so readers of the global map must allow for that.
    G::MapSetting = pack.maps.empty() ? nullptr : pack.maps[static_cast<std::size_t>(mapIndex)].get();
    const LoadoutCards cards = CardsOf(pack, SavedLoadout());
    // The globals hold non-const pointers, hence the casts. They point at the pack's own records,
    // and a card the pack lacks comes through as null.
    G::SelectedWeaponCard = const_cast<B::CardSetting*>(cards.weapon);
    G::SelectedAmmoCard = const_cast<B::CardSetting*>(cards.ammo);
    G::SelectedCharacterCard = const_cast<B::CardSetting*>(cards.character);
    // Cleared so that a card change made in an earlier stage is not taken for one made in this
    // stage.
    G::PreviousWeaponCard = nullptr;
    G::PreviousAmmoCard = nullptr;

    RegisterStageTemplates(world);
    RegisterShopPopups(world, pack);
    GameObject* root = GameObject::Create("Stage");
    GameObject* cardsObject = GameObject::Create("Stage Cards", root->transform());
    auto* cardModel = cardsObject->AddComponent<B::UICardModel>();
    // The model gets the pack's own cards by pointer, so the pack must outlive the scene.
    for (const auto& card : pack.cards) cardModel->cardSettings.push_back(card.get());
    cardsObject->AddComponent<B::UICardPresenter>();
    cardsObject->AddComponent<PrepareStageCards>();
    // The wallets the revival spends from and the result pays into.
    if (Engine::FindObjectOfType<B::CoinPresenter>() == nullptr) GameObject::Create("CoinPresenter", root->transform())->AddComponent<B::CoinPresenter>();
    // A wallet that already exists is used as it is; two at once would leave it open which one the
    // balance texts find.
    if (Engine::FindObjectOfType<B::GemPresenter>() == nullptr) GameObject::Create("GemPresenter", root->transform())->AddComponent<B::GemPresenter>();
    // The gem shop sells here too (a stage entered straight from the title has no lobby's).
    if (B::PurchaseController::Instance == nullptr) {
        // Unlike the wallets it gets no parent, so it does not belong to this stage alone, and a
        // later stage finds it through Instance.
        auto* purchases = GameObject::Create("PurchaseController")->AddComponent<B::PurchaseController>();
        for (const auto& product : pack.products) purchases->Items.push_back(product.get());
    }
    // The HUD first: the weapon factory hands the gun's record to whoever is registered then.
    B::UI::UIPlayerCanvasPresenter* hud = BuildPlayerHud(root->transform());
    B::RegisterWeaponTemplates(world);
    B::RegisterPlayerTemplates(world);
    B::AddWeaponSceneParts(*root, pack);
    // The stick listens on the left half of the screen only, leaving touches on the right half to
    // other input.
    GameObject::Create("Move Joystick", root->transform())->AddComponent<Engine::Joystick>("Move")->SetArea({0.0f, 0.0f, 0.5f, 1.0f});
    GameObject::Create("JoystickInput", root->transform())->AddComponent<VeldmarkStudio::Common::JoystickInput>();
    auto* slow = GameObject::Create("SlowMotionTimeManager", root->transform())->AddComponent<B::SlowMotionTimeManager>();
    slow->UseDevelopmentKeys = false;  // Space and C mean nothing to a player
    // Captures nothing and looks the manager up on each call, so the hook may stay set after this
    // stage's manager is gone and simply does nothing.
    B::MonsterStageHooks::Current().RandomDoSlow = [] (Vector3 at) {
        if (B::SlowMotionTimeManager* s = B::SlowMotionTimeManager::Instance) s->RandomDoSlow(at);
    };

    B::StageCameraRig rig = B::BuildStageCameraRig(layout, built);
    if (built.mainCamera != nullptr) {
        if (auto* brain = built.mainCamera->GetComponent<Engine::CameraBrain>()) brain->defaultBlend = 1.2f;
    }
    VeldmarkStudio::Camera::CustomCamFollow* camFollow = nullptr;
    // Made only when both the axis and the follow target exist; otherwise it stays null and the
    // stage manager is given null.
    if (built.cameraPositionAxis != nullptr && rig.follow != nullptr) {
        camFollow = built.cameraPositionAxis->gameObject()->AddComponent<VeldmarkStudio::Camera::CustomCamFollow>();
        camFollow->aheadTarget = rig.follow->followTarget;
        camFollow->fixY = true;
        // Starts switched off so that it does not pull at the camera during the introduction; the
        // stage manager receives it below.
        camFollow->SetEnabled(false);
    }

    auto* stamina = GameObject::Create("StaminaManager", root->transform())->AddComponent<B::Stamina::StaminaManager>();
    stamina->PlayerCanvasPresenter = hud;
    // Renderer and follower sit on the same bar object, so the stamina bar's renderer is reached
    // through the follower the HUD has stored.
    stamina->FilledRenderer = hud->StaminaBarFollowObject.get() != nullptr
                                  ? hud->StaminaBarFollowObject->GetComponent<Engine::BarFilledRenderer>()
                                  : nullptr;

    // Screens: the long-lived in-game canvas (wave counter, air-strike gauge, pause button) and
    // the stage's own (countdown, boss bar, touch icon, popups, pause screen).
    Transform* inGame = InGamePanel();
    B::UI::MVP::UIWaveCountPresent* waves = BuildWaveCounter(inGame);
    CaptionAirStrikeGauge(B::BuildAngerGauge(inGame));
    // The hit, shot and heal pulses and the damage numbers lie under every panel.
    B::RegisterTextDamageTemplate(world);
    Engine::UI::Canvas* feedbackCanvas = Engine::UI::CreateCanvas("Feedback Canvas", 9);
    // The big hit and pick-up messages are sized for a 1080-line layout: on this canvas they pop
    // over the hero's head without hiding the fight around it.
    feedbackCanvas->SetReferenceResolution({1920.0f, 1080.0f});
    const B::StageFeedbackParts feedback = B::BuildStageFeedback(*feedbackCanvas);
    if (feedback.messages != nullptr) feedback.messages->UseDevelopmentKeys = false;  // 1 means nothing to a player
    B::InstallFeedbackLinks();
    // The canvases are stacked by number: feedback 9, in-game 11, stage 12. Countdown, popups and
    // pause screen therefore lie over both the wave counter and the damage numbers.
    Engine::UI::Canvas* stageCanvas = Engine::UI::CreateCanvas(kStageCanvasName, 12);
    Transform* sc = stageCanvas->transform();
    PlaceBossBar(B::BuildNamedMonsterBar(sc));
    {
        // Only the named monsters go to the guide; the pointers lead to the pack's records, while
        // the list itself is gone after this block.
        std::vector<const B::MonsterSettings*> named;
        for (const auto& m : pack.monsters) {
            if (m->IsNamed()) named.push_back(m.get());
        }
        (void)B::BuildNamedMonsterGuide(sc, named);
    }
    B::StartCounter* counter = BuildCountdown(sc);
    B::UI::UIClickIconPresenter* icon = BuildClickIcon(sc);
    B::StagePause* pause = BuildPause(sc, root->transform());
    // The cards in play, behind the bag button; also the pause screen.
    const B::UI::CardBagParts cardBag = B::UI::BuildCardBag(*stageCanvas);
    // Gives the pause the card view to use as its screen in place of the plain panel.
    pause->CardBag = cardBag.presenter;
    if (auto* rect = cardBag.button->GetComponent<Engine::UI::RectTransform>()) {
        // Moves the finished button into the right-hand column, overriding the place it was built
        // with.
        Engine::UI::Place(*rect, RectSpec::At({1.0f, 1.0f}, {1.0f, 1.0f}, {-24, -136}, {150, 56}));
    }

    GameObject* templates = Engine::UI::CreateUiObject("Popup Templates", sc);
    // The popup templates live under this inactive holder so that they neither show nor run; the
    // openers use them as patterns.
    templates->SetActive(false);
    GameObject* popupsObject = GameObject::Create("PopupsManager", root->transform());
    // Has to come before the result popup is built, which fetches this component from
    // popupsObject.
    auto* exit = popupsObject->AddComponent<Engine::UI::SceneTransition>(kStageExitSceneName);
    exit->SetFadeOutDuration(0.5f);
    auto* againOpener = GameObject::Create("Again Popup Opener", popupsObject->transform())->AddComponent<Engine::UI::PopupOpener>();
    againOpener->SetTemplate(BuildAgainPopupTemplate(templates->transform()));
    // The template's parent is inactive, so the opener is told which canvas to open on.
    againOpener->SetCanvas(stageCanvas);
    auto* resultOpener = GameObject::Create("Result Popup Opener", popupsObject->transform())->AddComponent<Engine::UI::PopupOpener>();
    resultOpener->SetTemplate(BuildResultPopupTemplate(templates->transform(), popupsObject));
    resultOpener->SetCanvas(stageCanvas);
    auto* popups = popupsObject->AddComponent<B::PopupsManager>();
    popups->InGameStageAgainPopupOpener = againOpener;
    popups->InGameStageResultPopupOpener = resultOpener;
    B::RegisterRoundCardPopup(world, pack.cards);
    auto* cardOpener = GameObject::Create("Card Select Popup Opener", root->transform())->AddComponent<Engine::UI::PopupOpener>();
    // The card choice is registered with the world under a name just above, so this opener takes
    // the name where the other two take an object.
    cardOpener->SetTemplateName(B::kRoundCardPopupTemplate);
    cardOpener->SetCanvas(stageCanvas);
    // The bag of collected pick-ups (after the coin wallet, which must not take its mirror for a
    // leftover) and the cards in play, under the top right corner.
    (void)B::BuildItemBag(sc);

    // The player and the monsters.
    auto* factory = GameObject::Create("PlayerFactory", root->transform())->AddComponent<B::PlayerFactory>();
    factory->playerConfig = pack.player;
    // The player is created later, so the factory keeps the camera target and can point it at the
    // player then.
    factory->FollowCameraTarget = rig.follow;
    // Starts at stage index 0 with monsters that the player's weapons can find. The result is a
    // local: its pointers are handed to the stage manager below, and the two monster lists are
    // dropped with it.
    MonsterSide side = BuildMonsterSide(world, pack, built, mapIndex, 0, waves, true);
    BuildAirStrike(root->transform(), built);

    GameObject* managerObject = GameObject::Create("StageManager", root->transform());
    auto* stage = managerObject->AddComponent<B::StageManager>();
    // Factory and manager refer to each other, so this link can only be made once both exist.
    factory->StageManager = stage;
    // Null when the stage lacks the axis or follow target it needs.
    stage->CustomCamFollow = camFollow;
    stage->FollowCameraTarget = rig.follow;
    stage->VirtualCamera = rig.railCamera;
    stage->CameraNativeWalk = rig.walk;
    stage->PlayerFactory = factory;
    stage->MonsterRequester = side.requester;
    stage->MonsterSpawnScheduleManager = side.schedule;
    stage->StartCounter = counter;
    stage->CardSelectPopupOpener = cardOpener;
    stage->PlayerCanvasPresenter = hud;
    stage->BoomEffectTemplate = kStageBoomTemplate;
    stage->ClickIconPresenter = icon;
    stage->WaveCountPresent = waves;
    stage->DoNotEnterSign = built.doNotEnterSign;
    stage->MonsterList = side.list;
    // Copied as text in layout order, so the manager does not depend on the layout staying in
    // memory and a stage index matches its position there.
    for (const auto& s : layout.stagePositions) stage->StagePositionNames.push_back(s.name);
    // The introduction gets no monster factory; in this scene the requester and schedule linked to
    // the stage manager bring the monsters.
    if (rig.introduction != nullptr) rig.introduction->MonsterFactory = nullptr;
    // Run on a player that has been built, since the roll takes the animator the player already
    // holds.
    stage->PlayerBuilt = [](B::PlayerController& player) {
        auto* roll = player.gameObject()->AddComponent<B::DoRoll>();
        roll->SetAnimator(player.Animator.get());
    };
    // The card choice's scene bindings: safe and holding fire while choosing, its own song.
    stage->CardPopupOpened = [](Engine::UI::Popup& popup) {
        // Looked up when the popup opens and not captured, so a popup that opens without a running
        // stage changes nothing.
        B::StageManager* manager = B::StageManager::Instance;
        if (manager == nullptr) return;
        // One half of a pair: PlayerSetupOnClicked below is the other, and is reached only through
        // the popup's basic button.
        manager->PlayerSetupBeforeClick();
        AddCoinBalance(popup);
        if (B::SongManager* music = B::SongManager::Instance) music->PlayCardSelectionSong();
        auto* choice = popup.GetComponent<B::IRoundCardPopup>();
        // Null both when the popup is not a card choice and when it offers no such button; no
        // listener is added then.
        if (Engine::UI::Button* ok = choice != nullptr ? choice->BasicButton() : nullptr) {
            ok->onClick.AddListener([] {
                if (B::StageManager* m = B::StageManager::Instance) m->PlayerSetupOnClicked();
            });
        }
    };
    // The round's pick-ups, told about the between-rounds popup.
    B::FieldItemsSetup items;
    items.items = B::CopyItemSettings(pack.items);
    items.spawnPositions = built.spawnPositionController;
    items.camera = built.mainCamera;
    // Points at an event inside the stage manager, so the manager must outlive the items that
    // listen to it.
    items.callPopupEvent = &stage->CallPopupEvent;
    items.screenEffect = B::GainFlashOf(feedback.gainItem);
    (void)B::BuildFieldItems(items);
    // As with slow motion and messages above, the test keys are switched off in a real stage.
    if (rig.zoom != nullptr) rig.zoom->UseDevelopmentKeys = false;
    // Added last, when the stage manager and its links are in place.
    GameObject::Create("MainManager", root->transform())->AddComponent<B::MainManager>();
}

}  // namespace

// Registers the scenes and returns one line of text for each fault reported; an empty list means
// none was.
std::vector<std::string> RegisterStagePlayScenes(Engine::World& world, Content::ContentPack& pack) {
    std::vector<std::string> mapNames;
    for (const auto& map : pack.maps) mapNames.push_back(map->name);
    // The callback keeps this plain pointer, so the pack must stay at the same address for as long
    // as the registered scenes can be loaded.
    Content::ContentPack* const content = &pack;
    std::vector<std::string> faults;
    for (const auto& fault : Content::RegisterStageScenes(world, pack.directory, mapNames,
                                                          [content](const Content::SceneLayout& layout, Content::BuiltStageScene& built) {
                                                              // The layout and the stage scene made from it are
                                                              // passed in; what is added here is everything that
                                                              // plays on it.
                                                              BuildStage(*content, layout, built);
                                                          })) {
        faults.push_back(fault.ToString());
    }
    return faults;
}

}  // namespace Brannock::App
