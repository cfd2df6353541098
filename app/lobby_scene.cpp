/*
 * Builds the lobby and loading screens in code and registers them together with the popups the
 * lobby opens. Shop prices are read when the scenes are registered and kept in the lobby's
 * closure, so each visit uses the same slots. BuildLobbyScene sets up sprites, managers and
 * models, then the widgets, and last connects them by events: map, gun, ammunition and character
 * each report whether they are usable to the start button and to the hints, and the start button
 * reports its own state to the hints. Managers that live for the run are made only when none
 * exists yet.
 */
#include "lobby_scene.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cards/ui_card_presenter.h"
#include "content/content_pack.h"
#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "economy/energy_view.h"
#include "economy/experience/exp_model.h"
#include "economy/experience/exp_presenter.h"
#include "economy/experience/exp_view.h"
#include "economy/item.h"
#include "economy/music/song_manager.h"
#include "economy/purchase_controller.h"
#include "economy/shop_look.h"
#include "economy/ui_shop_energy_popup.h"
#include "economy/ui_shop_popups.h"
#include "lobby/choosers/chooser_builder.h"
#include "lobby/choosers/ui_select_presenter.h"
#include "lobby/choosers/ui_select_view.h"
#include "lobby/lobby_names.h"
#include "lobby/message_queue/research_lobby.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/notify_popup_controller.h"
#include "lobby/settings/setting_popup_builder.h"
#include "lobby/ui_boost.h"
#include "lobby/ui_can_start_guider_view.h"
#include "lobby/ui_map_item.h"
#include "lobby/ui_map_select_popup.h"
#include "lobby/ui_notify_no_energy.h"
#include "lobby/ui_round_select.h"
#include "lobby/ui_start_button.h"
#include "lobby_loadout.h"
#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "platform/uikit/scene_transition.h"
#include "state/global_data_controller.h"
#include "state/scene_controller.h"
#include "state/scene_flow.h"
#include "state/ui_map_model.h"

namespace Brannock::App {

namespace B = VeldmarkStudio::Brannock;
namespace Names = VeldmarkStudio::Brannock::LobbyNames;
namespace Content = VeldmarkStudio::Brannock::Content;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::UI::Button;
using Engine::UI::RectSpec;
using Engine::UI::Text;
using Engine::UI::TextAnchor;

namespace {

constexpr Color kGold{0.95f, 0.76f, 0.19f, 1.0f};
constexpr Color kInk{0.10f, 0.09f, 0.05f, 1.0f};
constexpr Color kSoft{0.79f, 0.82f, 0.88f, 1.0f};
constexpr Color kMuted{0.55f, 0.58f, 0.67f, 1.0f};
constexpr Color kWhite{0.96f, 0.96f, 0.94f, 1.0f};
// Both fades belong to the start button's transition, which the map chooser shares.
constexpr float kFadeOut = 0.4f;
constexpr float kFadeIn = 0.3f;

// Shorthand for CreateText that centres the text unless told otherwise.
Text* Label(Transform* parent, const char* name, const RectSpec& place, std::string_view text, int size, Color color,
            TextAnchor align = TextAnchor::MiddleCenter) {
    return Engine::UI::CreateText(parent, name, place, text, size, color, align);
}

// A button whose click is handed to `handler` on `target` while both live.
template <class T>
Button* ButtonTo(Transform* parent, const char* name, const RectSpec& place, std::string_view label, std::string_view sprite, int size,
                 T* target, void (T::*handler)()) {
    Button* button = Engine::UI::CreateButton(parent, name, place, label, sprite, size);
    // The view that owns the handler has to exist before its button, which is why the builders
    // below make the view first.
    button->onClick.AddListener(target, handler);
    return button;
}

// Recolours the label that CreateButton puts in a child named "Text". A button without that child,
// or without a Text on it, is left unchanged.
void LabelColor(Button* button, Color color) {
    if (Transform* label = button->transform()->Find("Text"); label != nullptr) {
        if (auto* text = label->gameObject()->GetComponent<Text>(); text != nullptr) text->SetColor(color);
    }
}

// Presses inside a template reach the component of the copy, never the template's.
template <class P>
void OnClickInPopup(Button* button, void (P::*handler)()) {
    // The listener captures only the handler, never an object. The target is looked up from the
    // pressed button at the moment of the click, and a press with no P above it does nothing.
    button->onClick.AddPersistentListener([handler](GameObject& self) {
        if (P* p = self.GetComponentInParent<P>(); p != nullptr) (p->*handler)();
    });
}
// For buttons built straight into a scene: the listener is tied to this very opener. Buttons
// inside a template need the lookup by parent that OnClickInPopup and ClosesPopup do.
void OpensPopup(Button* button, const char* templateName) {
    auto* opener = button->gameObject()->AddComponent<Engine::UI::PopupOpener>();
    opener->SetTemplateName(templateName);
    // Held through Ref and tested on each press, so the listener does nothing once the opener is
    // gone.
    button->onClick.AddListener([opener = Engine::Ref<Engine::UI::PopupOpener>(opener)] {
        if (opener != nullptr) (void)opener->OpenPopup();
    });
}
// The popup is searched for when the button is pressed, so it is the open copy that closes. Can be
// added to a button that already has another handler, as the YES and NO buttons do.
void ClosesPopup(Button* button) {
    button->onClick.AddPersistentListener([](GameObject& self) {
        if (auto* popup = self.GetComponentInParent<Engine::UI::Popup>(); popup != nullptr) popup->Close();
    });
}

// ---------------------------------------------------------------- shop content

// `shown` is the file's name in the messages (its path inside the pack).
std::vector<B::UIShopSlotModel::Data> ShopSlots(const Content::ContentPack& pack, const std::filesystem::path& file,
                                                std::string_view shown, std::vector<std::string>& faults) {
    // Stays null when the file cannot be opened, which the check below treats like a file with the
    // wrong content.
    nlohmann::ordered_json prices;
    if (std::ifstream in(file); in) {
        std::stringstream text;
        text << in.rdbuf();
        // The last two arguments turn exceptions off and allow comments in the file. Text that
        // does not parse gives a discarded value, which is not an object and so also ends in the
        // fault below.
        prices = nlohmann::ordered_json::parse(text.str(), nullptr, false, true);
    }
    // The order of the tests matters: "slots" may only be looked up once the value is known to be
    // an object.
    if (!prices.is_object() || !prices.contains("slots") || !prices["slots"].is_array()) {
        faults.push_back(std::string(shown) + ": the layout: field \"slots\" is not a list of shop slots; the shops show no prices");
        // An empty list takes the place of bad content, so the loop below still makes a slot for
        // every product, each without a matching entry.
        prices = nlohmann::ordered_json::object({{"slots", nlohmann::ordered_json::array()}});
    }
    std::vector<B::UIShopSlotModel::Data> slots;
    // The products lead, not the file: there is one slot per product in the pack's order, and an
    // entry whose path matches no product has no effect.
    for (const auto& product : pack.products) {
        B::UIShopSlotModel::Data slot;
        slot.Item = product.get();
        for (const auto& entry : prices["slots"]) {
            // The search does not stop at the first match. If two entries name the same path, the
            // prices of the later one win.
            if (!entry.is_object() || entry.value("path", std::string()) != product->Path()) continue;
            // A missing field gives 0 silently, as a product need not have an old price. A field
            // that is there but is text or negative gives 0 and a fault: 4.5 is kept, while -1 or
            // "4.5" in quotes is reported.
            const auto number = [&](const char* key) {
                const auto it = entry.find(key);
                if (it != entry.end() && it->is_number() && it->get<double>() >= 0.0) return it->get<float>();
                if (it != entry.end()) {
                    faults.push_back(std::string(shown) + ": element \"" + product->Path() + "\": field \"" + key +
                                     "\" is not a price (a number of 0 or more); using 0");
                }
                return 0.0f;
            };
            slot.Price = number("price");
            slot.OldPrice = number("oldPrice");
            // The description is optional: when it is missing or not text, the slot keeps what it
            // had and no fault is raised.
            if (const auto it = entry.find("description"); it != entry.end() && it->is_string()) slot.Description = it->get<std::string>();
        }
        // Added even when no entry matched, so a product without prices still reaches its shop.
        slots.push_back(slot);
    }
    return slots;
}

void RegisterShops(Engine::World& world, const Content::ContentPack& pack, const std::vector<B::UIShopSlotModel::Data>& slots) {
    // The coin shop's template stands for the whole set. The shops are registered together by the
    // call at the end, so finding this one means they are all there.
    if (world.FindTemplate(B::kCoinShopPopupTemplate) != nullptr) return;
    B::ShopContent content;
    for (const auto& slot : slots) {
        // Each slot goes into the list of the shop that sells its kind, and keeps the pack's order
        // there.
        switch (slot.Item->GainType()) {
            case B::UIShopSlotModel::GainType::Goin: content.coinSlots.push_back(slot); break;
            case B::UIShopSlotModel::GainType::Gem: content.gemSlots.push_back(slot); break;
            case B::UIShopSlotModel::GainType::XP: content.xpSlots.push_back(slot); break;
            case B::UIShopSlotModel::GainType::RechargeAllEnergy:
                // The energy refill is not a list but a single product id, the first one of the
                // item. An item without ids is passed over, and of several refill items the last
                // one with an id counts.
                if (!slot.Item->PurchaseIds().empty()) content.energyRefillProductId = slot.Item->PurchaseIds().front().Id;
                break;
        }
    }
    (void)pack;
    B::RegisterShopTemplates(world, std::move(content));
}

// ---------------------------------------------------------------- popups

void RegisterBoostPopup(Engine::World& world) {
    // The lobby is built again on each visit while the world keeps its templates, so a second
    // registration is skipped.
    if (world.FindTemplate(Names::kBoostPopupTemplate) != nullptr) return;
    // The lambda captures nothing and builds the whole popup under the parent it is given. That is
    // why the buttons inside find their controller on a press instead of holding a pointer to it.
    world.RegisterTemplate({Names::kBoostPopupTemplate, [](Transform* parent) {
        GameObject* root = Engine::UI::CreateUiObject(Names::kBoostPopupTemplate, parent, RectSpec::At({0.5f, 0.5f}, {}, {560, 330}));
        (void)Engine::UI::CreateImage(root->transform(), "Panel", RectSpec::Fill(), "Lobby/Panel");
        Transform* r = root->transform();
        Label(r, "Header", RectSpec::At({0.5f, 1}, {0, -40}, {500, 44}), "BOOST", 36, kGold);
        auto* controller = root->AddComponent<B::UIBoostPopupController>();
        // Starts empty, and so does Price below. Both texts are handed to the controller, which
        // sits on the popup's root, where a press can find it by going up the parents.
        controller->Text = Label(r, "Text", RectSpec::At({0.5f, 1}, {0, -96}, {500, 36}), "", 26, kWhite);
        Label(r, "Note", RectSpec::At({0.5f, 1}, {0, -134}, {500, 28}), "For the next stage you start.", 20, kMuted);
        Button* coin = Engine::UI::CreateButton(r, Names::kBoostCoinButton, RectSpec::At({0.5f, 0}, {-120, 70}, {220, 76}), "",
                                                "Lobby/Buy", 26);
        (void)Engine::UI::CreateImage(coin->transform(), "Coin", RectSpec::At({0, 0.5f}, {40, 0}, {44, 44}), "Lobby/Coin");
        controller->Price = Label(coin->transform(), "Price", RectSpec::At({0.5f, 0.5f}, {22, 0}, {140, 40}), "", 30, kInk);
        // Has to name a method of the controller on the root: the component type is taken from the
        // method pointer, and that type is what the press searches for.
        OnClickInPopup(coin, &B::UIBoostPopupController::CoinClick);
        Button* ads = Engine::UI::CreateButton(r, Names::kBoostAdsButton, RectSpec::At({0.5f, 0}, {120, 70}, {220, 76}), "WATCH AD",
                                               "Lobby/Boost", 26);
        LabelColor(ads, kWhite);
        OnClickInPopup(ads, &B::UIBoostPopupController::ADS_Click);
        Button* close = Engine::UI::CreateButton(r, Names::kBoostCloseButton, RectSpec::At({1, 1}, {-30, -30}, {48, 48}), "X",
                                                 "Lobby/Step", 26);
        LabelColor(close, kWhite);
        // The cross only closes the popup and calls nothing on the boost controller.
        ClosesPopup(close);
        return root;
    }});
}

void RegisterNoEnergyPopup(Engine::World& world) {
    // Same rule as for the boost popup: once in the world, the template is kept and not registered
    // again.
    if (world.FindTemplate(Names::kNoEnergyPopupTemplate) != nullptr) return;
    world.RegisterTemplate({Names::kNoEnergyPopupTemplate, [](Transform* parent) {
        GameObject* root = Engine::UI::CreateUiObject(Names::kNoEnergyPopupTemplate, parent, RectSpec::At({0.5f, 0.5f}, {}, {560, 300}));
        Transform* r = root->transform();
        (void)Engine::UI::CreateImage(r, "Panel", RectSpec::Fill(), "Lobby/Panel");
        Label(r, "Header", RectSpec::At({0.5f, 1}, {0, -40}, {500, 44}), "NOT ENOUGH ENERGY", 32, B::ShopLook::kEnergy);
        auto* view = root->AddComponent<B::UINotifyNoEnergyView>();
        // Left empty for the view's side to fill, while the header and the question are fixed text
        // that nothing keeps a pointer to.
        view->Description = Label(r, "Description", RectSpec::At({0.5f, 1}, {0, -104}, {500, 44}), "", 30, kWhite);
        Label(r, "Question", RectSpec::At({0.5f, 1}, {0, -146}, {500, 30}), "Start anyway?", 22, kSoft);
        root->AddComponent<B::UINotifyNoEnergyPresenter>();
        Button* yes = Engine::UI::CreateButton(r, Names::kNoEnergyYesButton, RectSpec::At({0.5f, 0}, {-110, 42}, {190, 68}), "YES",
                                               "Lobby/Start", 28);
        // The button carries two listeners: the answer goes to the view first, then the popup
        // closes. NO is built the same way, so either answer ends the question.
        OnClickInPopup(yes, &B::UINotifyNoEnergyView::ClickYes);
        ClosesPopup(yes);
        Button* no = Engine::UI::CreateButton(r, Names::kNoEnergyNoButton, RectSpec::At({0.5f, 0}, {110, 42}, {190, 68}), "NO",
                                              "Lobby/Step", 28);
        LabelColor(no, kWhite);
        OnClickInPopup(no, &B::UINotifyNoEnergyView::ClickNo);
        ClosesPopup(no);
        return root;
    }});
}

// ---------------------------------------------------------------- the screen

GameObject* Hint(Transform* parent, const char* name, const RectSpec& place) {
    // The shared shape of the small markers: they take no presses and start hidden. The caller
    // gets the object, not the image, because the guider switches whole objects on and off.
    Engine::UI::Image* hint = Engine::UI::CreateImage(parent, name, place, "Lobby/Hint");
    hint->SetRaycastTarget(false);
    hint->gameObject()->SetActive(false);
    return hint->gameObject();
}

// The level badge, top left.
B::ExpView* BuildLevel(Transform* bar) {
    // Makes the badge and hands its level text, slider and experience text to the ExpView. No
    // figures are set here beyond a starting "1"; BindLevelView later connects the view to the
    // presenter.
    Engine::UI::Image* panel = Engine::UI::CreateImage(bar, "Exp View", RectSpec::At({0, 1}, {0, 1}, {16, -10}, {250, 92}), B::ShopLook::kCardSprite,
                                                       B::ShopLook::kPanel);
    auto* view = panel->gameObject()->AddComponent<B::ExpView>();
    Engine::UI::Image* badge = Engine::UI::CreateImage(panel->transform(), "Level Badge", RectSpec::At({0, 0.5f}, {0, 0.5f}, {10, 0}, {70, 70}),
                                                       "Lobby/LevelBadge");
    view->Level = Label(badge->transform(), "Level", RectSpec::Fill(), "1", 34, kInk);
    Label(panel->transform(), "Level Label", RectSpec::At({0, 1}, {0, 1}, {90, -8}, {150, 28}), "LEVEL", 20, B::ShopLook::kMuted,
          TextAnchor::MiddleLeft);
    Engine::UI::Slider* slider = Engine::UI::CreateSlider(panel->transform(), "Exp Slider", RectSpec::At({0, 0}, {0, 0}, {90, 14}, {146, 30}));
    // The slider only displays progress, so the player must not be able to drag it.
    slider->SetInteractable(false);
    view->ExpSlider = slider;
    // A child of the slider that fills it, so the figures lie over the bar and move with it.
    view->Exp = Label(slider->transform(), "Exp", RectSpec::Fill(), "", 18, kWhite);
    return view;
}

// A balance with its shop button, anchored to the top right; `x` is the offset from that corner.
template <class View>
View* BuildBalance(Transform* bar, const char* name, const char* buttonName, const char* icon, float x, const char* shopTemplate) {
    // Works for any View that has CanvasGroup and Text members, as CoinView and GemView do. The
    // presenter is not connected here: the caller assigns the returned view to it.
    Engine::UI::Image* panel =
        Engine::UI::CreateImage(bar, name, RectSpec::At({1, 1}, {1, 1}, {x, -20}, {200, 72}), B::ShopLook::kCardSprite, B::ShopLook::kPanel);
    auto* group = panel->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
    auto* view = panel->gameObject()->AddComponent<View>();
    // The group sits on the panel, so a change of its alpha takes in the icon, the amount and the
    // shop button together.
    view->CanvasGroup = group;
    (void)Engine::UI::CreateImage(panel->transform(), "Icon", RectSpec::At({0, 0.5f}, {0, 0.5f}, {10, 0}, {52, 52}), icon);
    view->Text = Label(panel->transform(), "Amount", RectSpec::At({0, 0.5f}, {0, 0.5f}, {68, 0}, {100, 44}), "0", 28, kWhite,
                       TextAnchor::MiddleLeft);
    Button* shop = Engine::UI::CreateButton(panel->transform(), buttonName, RectSpec::At({1, 0.5f}, {1, 0.5f}, {-10, 0}, {52, 52}), "+",
                                            "Lobby/Buy", 34);
    OpensPopup(shop, shopTemplate);
    return view;
}

// What the caller needs from the map chooser for its wiring. The pointers belong to the scene, not
// to this struct, which can be dropped after the build.
struct MapParts {
    B::UIMapSelectPopupPresenter* maps = nullptr;
    B::UIRoundSelectPresenter* rounds = nullptr;
    GameObject* hint = nullptr;
};

// Builds the map tile with its two arrows and, below it, the round chooser. Views are filled first
// and presenters are given their view and model afterwards, all within the scene's build.
MapParts BuildMapChooser(Transform* canvas, B::UIMapModel* model) {
    MapParts parts;
    Engine::UI::Image* panel = Engine::UI::CreateImage(canvas, "Map Select", RectSpec::At({0.5f, 0.5f}, {0, 20}, {560, 430}), "Lobby/Panel");
    Transform* p = panel->transform();
    auto* view = panel->gameObject()->AddComponent<B::UIMapSelectPopupView>();
    view->Name = Label(p, "Map Name", RectSpec::At({0.5f, 1}, {0, -24}, {520, 44}), "", 32, kGold);

    GameObject* tileObject = Engine::UI::CreateUiObject("Map Item", p, RectSpec::At({0.5f, 1}, {0, -76}, {370, 200}));
    auto* tileView = tileObject->AddComponent<B::UIMapItemView>();
    tileView->Image = Engine::UI::CreateImage(tileObject->transform(), "Map Image", RectSpec::Fill(), "Map_Downtown");
    // The dark sheet covers the whole tile at 55 percent. The padlock and the text are its
    // children, so switching this one object shows or hides all three.
    Engine::UI::Image* lock = Engine::UI::CreateImage(tileObject->transform(), "Lock", RectSpec::Fill(), "UI/White", Color{0, 0, 0, 0.55f});
    (void)Engine::UI::CreateImage(lock->transform(), "Padlock", RectSpec::At({0.5f, 0.5f}, {0, 8}, {96, 96}), "Lobby/Lock");
    Label(lock->transform(), "Needs", RectSpec::At({0.5f, 0}, {0, 26}, {300, 30}), "Unlocks at a higher level", 20, kWhite);
    tileView->Lock = lock->gameObject();
    Engine::UI::Image* levelBack = Engine::UI::CreateImage(tileObject->transform(), "Level Back", RectSpec::At({0, 1}, {0, 1}, {10, -10}, {96, 40}),
                                                           "Lobby/Step");
    Label(levelBack->transform(), "Lv", RectSpec::At({0, 0.5f}, {0, 0.5f}, {8, 0}, {36, 30}), "LV", 18, kMuted, TextAnchor::MiddleLeft);
    tileView->Level = Label(levelBack->transform(), "Level", RectSpec::At({1, 0.5f}, {1, 0.5f}, {-10, 0}, {50, 34}), "1", 24, kWhite,
                            TextAnchor::MiddleRight);
    // The tile has its own view and presenter. The map chooser below gets the presenter, so one
    // tile serves for every map rather than one tile per map.
    auto* tile = tileObject->AddComponent<B::UIMapItemPresenter>();
    tile->View = tileView;

    auto* maps = panel->gameObject()->AddComponent<B::UIMapSelectPopupPresenter>();
    maps->View = view;
    maps->Model = model;
    maps->mapItem = tile;
    // The arrows call the view, not the presenter. Their own label is empty, and the large "<" and
    // ">" are drawn by separate texts on top.
    Button* left = ButtonTo(p, Names::kMapLeftButton, RectSpec::At({0.5f, 1}, {0.5f, 0.5f}, {-230, -176}, {72, 110}), "", "Lobby/Arrow", 40, view,
                            &B::UIMapSelectPopupView::LeftClick);
    Label(left->transform(), "Arrow", RectSpec::Fill(), "<", 56, kGold);
    Button* right = ButtonTo(p, Names::kMapRightButton, RectSpec::At({0.5f, 1}, {0.5f, 0.5f}, {230, -176}, {72, 110}), "", "Lobby/Arrow", 40, view,
                             &B::UIMapSelectPopupView::RightClick);
    Label(right->transform(), "Arrow", RectSpec::Fill(), ">", 56, kGold);
    // The view gets both arrows, left one first.
    view->Btns = {left, right};
    parts.hint = Hint(p, "Map Hint", RectSpec::At({0.5f, 1}, {0.5f, 0.5f}, {185, -80}, {40, 40}));

    // The round chooser under the tile.
    GameObject* roundObject = Engine::UI::CreateUiObject("Round Select", p, RectSpec::At({0.5f, 0}, {0, 14}, {520, 100}));
    Transform* r = roundObject->transform();
    // The round chooser is an object of its own inside the map panel, with its own view and
    // presenter.
    auto* roundView = roundObject->AddComponent<B::UIRoundSelectView>();
    roundView->Title = Label(r, "Round Title", RectSpec::At({0.5f, 1}, {0, -2}, {200, 26}), "START ROUND", 20, kMuted);
    roundView->Round = Label(r, "Round", RectSpec::At({0.5f, 0}, {0, 12}, {140, 52}), "1", 46, kWhite);
    // Four steps surround the number: the outer pair calls the double-step handlers and the inner
    // pair the single-step ones.
    Button* bigLeft = ButtonTo(r, Names::kRoundBigLeftButton, RectSpec::At({0.5f, 0}, {-200, 34}, {78, 56}), "<<", "Lobby/Step", 26,
                               roundView, &B::UIRoundSelectView::DoubleLeftClick);
    Button* oneLeft = ButtonTo(r, Names::kRoundLeftButton, RectSpec::At({0.5f, 0}, {-112, 34}, {70, 56}), "<", "Lobby/Step", 28, roundView,
                               &B::UIRoundSelectView::LeftClick);
    Button* oneRight = ButtonTo(r, Names::kRoundRightButton, RectSpec::At({0.5f, 0}, {112, 34}, {70, 56}), ">", "Lobby/Step", 28,
                                roundView, &B::UIRoundSelectView::RightClick);
    Button* bigRight = ButtonTo(r, Names::kRoundBigRightButton, RectSpec::At({0.5f, 0}, {200, 34}, {78, 56}), ">>", "Lobby/Step", 26,
                                roundView, &B::UIRoundSelectView::DoubleRightClick);
    for (Button* step : {bigLeft, oneLeft, oneRight, bigRight}) LabelColor(step, kWhite);
    // Both lists hold the single step first and the double step second. Keep the two in the same
    // order when changing the buttons.
    roundView->Lefts = {oneLeft->gameObject(), bigLeft->gameObject()};
    roundView->Rights = {oneRight->gameObject(), bigRight->gameObject()};
    auto* rounds = roundObject->AddComponent<B::UIRoundSelectPresenter>();
    rounds->View = roundView;
    // The map presenter holds the round presenter, so it can reach the round chooser when the map
    // changes.
    maps->RoundSelectPresenter = rounds;
    parts.maps = maps;
    parts.rounds = rounds;
    return parts;
}

// The start presenter and its hint, for the caller to connect. As with MapParts, the scene owns
// the objects.
struct StartParts {
    B::UIStartButtonPresenter* start = nullptr;
    GameObject* hint = nullptr;
};

// The start presenter needs the energy presenter, so the energy objects have to be made before
// this is called. The boost is built here too, because its ON or OFF text sits on the start
// button.
StartParts BuildStartAndBoost(Transform* canvas, B::EnergyPresenter* energy) {
    StartParts parts;
    Button* button = Engine::UI::CreateButton(canvas, Names::kStartButton, RectSpec::At({1, 0}, {1, 0}, {-36, 30}, {320, 124}), "",
                                              "Lobby/Start", 24);
    Transform* b = button->transform();
    auto* view = button->gameObject()->AddComponent<B::UIStartButtonView>();
    Label(b, "Label", RectSpec::At({0.5f, 1}, {0, -16}, {280, 56}), "START", 48, kInk);
    (void)Engine::UI::CreateImage(b, "Energy Icon", RectSpec::At({0.5f, 0}, {-50, 16}, {34, 34}), "Lobby/Energy");
    // "x 10" is only the text the label is created with; the view holds the label and can replace
    // it.
    view->Energy = Label(b, "Energy", RectSpec::At({0.5f, 0}, {14, 16}, {90, 36}), "x 10", 30, kInk, TextAnchor::MiddleLeft);
    auto* start = button->gameObject()->AddComponent<B::UIStartButtonPresenter>();
    start->View = view;
    start->energyPresenter = energy;
    button->onClick.AddListener(view, &B::UIStartButtonView::StartClick);
    // The transition is held by the start presenter and has no click listener of its own. A press
    // goes to the view's StartClick, so the button does not change the scene by itself.
    auto* transition = button->gameObject()->AddComponent<Engine::UI::SceneTransition>();
    transition->SetFadeOutDuration(kFadeOut);
    transition->SetFadeInDuration(kFadeIn);
    start->sceneTransition = transition;
    // No listener here either, unlike in OpensPopup: the presenter holds the opener, so the
    // question about energy does not appear on every press.
    auto* notice = button->gameObject()->AddComponent<Engine::UI::PopupOpener>();
    notice->SetTemplateName(Names::kNoEnergyPopupTemplate);
    start->PopupOpener = notice;
    parts.hint = Hint(canvas, "Start Hint", RectSpec::At({1, 0}, {1, 0}, {-36, 150}, {40, 40}));

    // The boost, left of the start button: its state on the start button, its countdown under it.
    GameObject* boostRoot = Engine::UI::CreateUiObject("Boost", canvas, RectSpec::At({1, 0}, {1, 0}, {-380, 30}, {150, 124}));
    // The button is a child of the boost's root, not the root itself. Its CanvasGroup fades the
    // button alone, while the countdown, a child of the root, stays fully visible.
    Button* boost = Engine::UI::CreateButton(boostRoot->transform(), Names::kBoostButton, RectSpec::Fill(), "", "Lobby/Boost", 24);
    // Near the edges: while it recharges the countdown stands in the middle over the faded button.
    Label(boost->transform(), "Label", RectSpec::At({0.5f, 1}, {0, -10}, {140, 40}), "BOOST", 30, kWhite);
    // The rate comes from the game's constant, so the label follows a change of it: a value of 50
    // would read "+50% DMG".
    Label(boost->transform(), "Rate", RectSpec::At({0.5f, 0}, {0, 8}, {140, 30}),
          "+" + std::to_string(B::GlobalDataController::BoostStartIncreaseDamageRate) + "% DMG", 22, Color{1, 0.9f, 0.8f, 1});
    auto* boostGroup = boost->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
    OpensPopup(boost, Names::kBoostPopupTemplate);
    auto* boostView = boostRoot->AddComponent<B::UIBoostView>();
    boostView->ButtonCanvasGroup = boostGroup;
    // Created after the button under the same root, so it is drawn over the button it replaces
    // while recharging.
    boostView->RemainTime = Label(boostRoot->transform(), "Remain Time", RectSpec::At({0.5f, 0.5f}, {0, 0}, {150, 44}), "05:00", 34, kWhite);
    boostRoot->AddComponent<B::UIBoostModel>();
    auto* boostPresenter = boostRoot->AddComponent<B::UIBoostPresenter>();
    boostPresenter->View = boostView;
    Label(b, "Boost Label", RectSpec::At({1, 1}, {1, 1}, {-14, -8}, {70, 24}), "BOOST", 16, Color{0.35f, 0.25f, 0.05f, 1},
          TextAnchor::MiddleRight);
    view->Boost = Label(b, "Boost", RectSpec::At({1, 1}, {1, 1}, {-14, -30}, {70, 24}), "OFF", 18, kInk, TextAnchor::MiddleRight);
    parts.start = start;
    return parts;
}

// The loadout's corner: the choosers' builder fills it; until then it shows the saved loadout.
GameObject* BuildChoosersSlot(Transform* canvas) {
    // Returns the panel's object; the choosers are later built under its transform.
    Engine::UI::Image* slot = Engine::UI::CreateImage(canvas, Names::kChoosersSlot, RectSpec::At({0, 0}, {0, 0}, {24, 30}, {300, 430}),
                                                      "Lobby/Panel");
    Label(slot->transform(), "Header", RectSpec::At({0.5f, 1}, {0, -26}, {260, 32}), "LOADOUT", 24, kGold);
    return slot->gameObject();
}

// The order is sprites, managers, models, popup templates, widgets, and then the connections,
// since each group uses pointers or names from those before it. `pack` has to outlive the scene,
// because maps, cards and products are handed on as plain pointers.
void BuildLobbyScene(Content::ContentPack& pack, const std::filesystem::path& contentDir, const std::vector<B::UIShopSlotModel::Data>& slots) {
    Engine::World& world = Engine::World::Current();
    // Sprites come before all widgets, as the images below refer to them by name. The result of
    // loading the sprite file is dropped, so a faulty file does not stop the lobby;
    // CheckLobbyScreenData is where its faults are collected.
    Engine::UI::SpriteRegistry& sprites = Engine::UI::SpriteRegistry::Install(world);
    Engine::UI::RegisterBuiltInSprites(sprites);
    (void)sprites.LoadFile((contentDir / kLobbySpritesFile).string());
    B::ShopLook::EnsureSprites();

    auto* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>();

    // The run's managers, when the lobby is the first scene (a development start).
    if (B::GlobalDataController::Instance == nullptr) GameObject::Create("GlobalDataController")->AddComponent<B::GlobalDataController>();
    // Tested through Instance, like the data controller above, so that coming back to the lobby
    // does not make a second one.
    if (B::GlobalPopupManager::Instance == nullptr) GameObject::Create("GlobalPopupManager")->AddComponent<B::GlobalPopupManager>();
    GameObject::Create("NotifyPopupController")->AddComponent<B::NotifyPopupController>();
    // The products are added only to a controller made here. One that already exists keeps the
    // items it has, so nothing is listed twice.
    if (B::PurchaseController::Instance == nullptr) {
        auto* purchases = GameObject::Create("PurchaseController")->AddComponent<B::PurchaseController>();
        for (const auto& product : pack.products) purchases->Items.push_back(product.get());
    }
    AddSceneController();
    // Has to exist before BindLevelView near the end. That call also finds a presenter that has
    // not woken yet.
    if (B::ExpPresenter::Instance == nullptr) GameObject::Create("ExpPresenter")->AddComponent<B::ExpPresenter>();

    // Models and presenters of the lobby's records.
    GameObject* models = GameObject::Create("Lobby Models");
    auto* mapModel = GameObject::Create("UIMapModel", models->transform())->AddComponent<B::UIMapModel>();
    // Plain pointers into the pack, in the pack's order.
    for (const auto& map : pack.maps) mapModel->mapSettings.push_back(map.get());
    mapModel->gameObject()->AddComponent<B::UIMapPresenter>()->Model = mapModel;
    GameObject* cardsObject = GameObject::Create("UICardPresenter", models->transform());
    auto* cardModel = cardsObject->AddComponent<B::UICardModel>();
    // The order must not change: the saved gun, ammunition and character indexes, and the start
    // index of each group, are positions in this list.
    for (const auto& card : pack.cards) cardModel->cardSettings.push_back(card.get());
    auto* cards = cardsObject->AddComponent<B::UICardPresenter>();
    cards->Model = cardModel;
    GameObject* energyObject = GameObject::Create("Energy", models->transform());
    energyObject->AddComponent<B::EnergyModel>();
    auto* energy = energyObject->AddComponent<B::EnergyPresenter>();
    // The coin and gem presenters get their views further down, once the top bar has been built.
    auto* coins = GameObject::Create("CoinPresenter", models->transform())->AddComponent<B::CoinPresenter>();
    auto* gems = GameObject::Create("GemPresenter", models->transform())->AddComponent<B::GemPresenter>();
    GameObject::Create("RobbyManager")->AddComponent<B::RobbyManager>();

    // Each call returns early when its template is already in the world, so on later visits the
    // first registration stays in use.
    RegisterShops(world, pack, slots);
    RegisterBoostPopup(world);
    RegisterNoEnergyPopup(world);

    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas(Names::kCanvas);
    Transform* c = canvas->transform();
    (void)Engine::UI::CreateImage(c, "Backdrop", RectSpec::Fill(), "Lobby/Backdrop");
    // The anchors run from the left to the right top corner with the pivot at the top, so the bar
    // spans any screen width with a height of 112.
    Engine::UI::Image* bar = Engine::UI::CreateImage(c, "Top Bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 112}}, "Lobby/Bar");
    Transform* top = bar->transform();

    // Top bar: level and energy on the left; gems, coins and settings on the right.
    B::ExpView* expView = BuildLevel(top);
    B::EnergyView* energyView = B::BuildEnergyView(top, energy);
    // The level badge ends at 16 + 250 = 266, so an offset of 280 leaves a gap of 14. The view was
    // placed by its own builder and is only moved here.
    if (auto* rect = energyView->GetComponent<Engine::UI::RectTransform>(); rect != nullptr) rect->SetAnchoredPosition({280, -10});
    // Anchored to the right edge of the energy view and placed 8 beyond it, so it moves along with
    // the view.
    Button* refill = Engine::UI::CreateButton(energyView->transform(), Names::kEnergyButton, RectSpec::At({1, 0.5f}, {0, 0.5f}, {8, 0}, {52, 52}),
                                              "+", "Lobby/Buy", 34);
    OpensPopup(refill, B::kEnergyShopPopupTemplate);
    GameObject* energyHint = Hint(top, "Energy Hint", RectSpec::At({0, 1}, {0, 1}, {270, -2}, {40, 40}));

    // The settings: volumes, vibration, the account and the reset of all data.
    B::RegisterSettingPopupTemplate(world);
    Button* settings = Engine::UI::CreateButton(top, Names::kSettingsButton, RectSpec::At({1, 1}, {1, 1}, {-16, -20}, {72, 72}), "...",
                                                B::ShopLook::kCardSprite, 30);
    // The card sprite is shared with the other panels of the bar and is tinted here to match them.
    if (auto* face = settings->GetComponent<Engine::UI::Image>()) face->SetColor(B::ShopLook::kPanel);
    OpensPopup(settings, B::kSettingPopupTemplate);
    (void)B::AddSettingPresenter(models);
    // Offsets count from the right edge. Settings take 16 to 88, coins 100 to 300 and gems 316 to
    // 516, so a wider panel in BuildBalance needs new offsets here.
    auto* coinView = BuildBalance<B::CoinView>(top, "Coin View", Names::kCoinsButton, "Lobby/Coin", -100, B::kCoinShopPopupTemplate);
    auto* gemView = BuildBalance<B::GemView>(top, "Gem View", Names::kGemsButton, "Lobby/Gem", -316, B::kGemShopPopupTemplate);
    coins->View = coinView;
    gems->View = gemView;

    // Middle: the chosen map with its map and round choosers.
    MapParts mapParts = BuildMapChooser(c, mapModel);

    // Left: the loadout; right of the map: the card collection's button, its research screens
    // and the queue that shows finished research.
    GameObject* choosers = BuildChoosersSlot(c);
    const B::ResearchLobby research =
        B::BuildResearchLobby(world, c, RectSpec::At({1, 0.5f}, {1, 0.5f}, {-36, 60}, {150, 150}), {pack.researchSlotPrices});
    (void)research;

    // Built after the map chooser; the lines below then join the two.
    StartParts startParts = BuildStartAndBoost(c, energy);
    B::UIStartButtonPresenter* start = startParts.start;
    // The map chooser uses the start button's transition, so both share one set of fade times.
    mapParts.maps->SceneTransition = start->sceneTransition;
    // Listeners are added during the build, before the presenters start, so the first report of
    // each one is not missed.
    mapParts.maps->UpdateUseAbleEvent.AddListener(start, &B::UIStartButtonPresenter::UpdateValueFromMap);

    // Three hints are set here. Those for gun, ammunition and character are filled in by `connect`
    // below, once their choosers exist.
    auto* guider = c->gameObject()->AddComponent<B::UICanStartGuiderView>();
    guider->Energy = energyHint;
    guider->Map = mapParts.hint;
    guider->Start = startParts.hint;
    mapParts.maps->UpdateUseAbleEvent.AddListener(guider, &B::UICanStartGuiderView::UpdateValueFromMap);
    // The start button's own report goes to the guider alone, which makes it the last link:
    // choosers and map report to the button, and the button reports to its hint.
    start->UpdateUseAbleEvent.AddListener(guider, &B::UICanStartGuiderView::UpdateValueFromStart);

    // The stage's card copies are made just before the scene changes.
    start->StageStartEvent.AddListener(cards, &B::UICardPresenter::CardSaveToUseOnMap);

    // The gun, ammunition and character choosers: each tells the start button and the hints
    // whether what it shows can be played with.
    const B::Choosers loadout = B::BuildLoadoutChoosers(choosers->transform(), cardModel);
    // Joins one chooser to both receivers and hangs a hint on its corner. A null chooser is
    // skipped, so its hint stays unset and it reports nothing. A chooser without a view still
    // reports but gets no hint. `hintSlot` is a reference, so the guider's own field is filled.
    const auto connect = [&](B::UISelectPresenter* chooser, void (B::UIStartButtonPresenter::*toStart)(bool),
                             void (B::UICanStartGuiderView::*toHint)(bool), Engine::Ref<GameObject>& hintSlot, const char* hintName) {
        if (chooser == nullptr) return;
        chooser->UpdateUseAbleEvent.AddListener(start, toStart);
        chooser->UpdateUseAbleEvent.AddListener(guider, toHint);
        if (B::UISelectView* view = chooser->View.get()) hintSlot = Hint(view->transform(), hintName, RectSpec::At({1, 1}, {1, 1}, {-4, -4}, {32, 32}));
    };
    // Each call must pair the handlers and the hint of the same kind. The compiler cannot catch a
    // mix-up, since all the handlers have the same signature.
    connect(loadout.gun, &B::UIStartButtonPresenter::UpdateValueFromGun, &B::UICanStartGuiderView::UpdateValueFromGun, guider->Gun, "Gun Hint");
    connect(loadout.ammo, &B::UIStartButtonPresenter::UpdateValueFromAmmo, &B::UICanStartGuiderView::UpdateValueFromAmmo, guider->Ammo,
            "Ammo Hint");
    connect(loadout.character, &B::UIStartButtonPresenter::UpdateValueFromCharacter, &B::UICanStartGuiderView::UpdateValueFromCharacter,
            guider->Character, "Character Hint");

    // The level presenter lives for the run; it shows on this lobby's badge.
    BindLevelView(*expView);
    B::ListenToLevelForMaps();
}

// Brings its own camera and canvas and takes nothing from the pack or the lobby, so it can stand
// between any two scenes. The music is started only if a song manager is alive, which need not be
// so in a development start.
void BuildLoadingScene() {
    auto* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>();
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Loading Canvas");
    (void)Engine::UI::CreateImage(canvas->transform(), "Backdrop", RectSpec::Fill(), "UI/White", Color{0.07f, 0.08f, 0.12f, 1});
    Label(canvas->transform(), "Loading", RectSpec::At({0.5f, 0.5f}, {}, {600, 60}), "Loading...", 36, kSoft);
    // Its own music while the next scene loads; the lobby and the stages start theirs on arrival.
    if (B::SongManager* music = B::SongManager::Instance) music->PlayLoadingSong();
}

}  // namespace

// Tries the sprite file and the shop prices without opening the lobby and returns their faults
// with short file names. The slots that are read are thrown away; only the messages count.
std::vector<std::string> CheckLobbyScreenData(const Content::ContentPack& pack) {
    std::vector<std::string> faults;
    // A world of its own takes the sprites, so the check does not touch the registry of the
    // running one.
    Engine::World scratch;
    Engine::UI::SpriteRegistry& sprites = Engine::UI::SpriteRegistry::Install(scratch);
    std::vector<std::string> spriteFaults;
    const std::filesystem::path dir = pack.directory;
    const std::string full = (dir / kLobbySpritesFile).string();
    (void)sprites.LoadFile(full, &spriteFaults);
    // The registry names the file by its full path; the pack's own name for it is what a reader knows.
    for (std::string& line : spriteFaults) {
        // rfind with position 0 asks whether the line starts with the text. A line starting with
        // the full path gets the short name in its place, one that already starts with the short
        // name stays, and any other gets the short name and a colon put in front. Each fault
        // therefore names the file once.
        if (line.rfind(full, 0) == 0) line.replace(0, full.size(), kLobbySpritesFile);
        else if (line.rfind(kLobbySpritesFile, 0) != 0) line = std::string(kLobbySpritesFile) + ": " + line;
        faults.push_back(std::move(line));
    }
    (void)ShopSlots(pack, dir / kShopSlotsFile, kShopSlotsFile, faults);
    return faults;
}

// Called by both the title scene and the lobby; the first to run makes the controller and later
// calls return at once. It brings its own canvas, so the fade does not depend on the canvas of the
// scene being left.
void AddSceneController() {
    if (B::SceneController::instance != nullptr) return;
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("SceneController", 1000);
    Engine::UI::Image* cover = Engine::UI::CreateImage(canvas->transform(), "Fade Cover", RectSpec::Fill(), "UI/White", Color{0, 0, 0, 1});
    // The cover can catch presses, but the group decides whether it does. It starts with alpha 0
    // and without blocking, so it is neither seen nor felt until a fade.
    cover->SetRaycastTarget(true);
    auto* group = cover->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    // Added last, when the cover and its group are already in place beneath it.
    canvas->gameObject()->AddComponent<B::SceneController>();
}

// Makes the shop popups available without building the lobby. It uses the same test as
// RegisterShops, so whichever runs first in a world supplies the templates.
void RegisterShopPopups(Engine::World& world, const Content::ContentPack& pack) {
    // Tested before the file is read, so a repeated call neither reads the prices again nor logs
    // the same faults twice.
    if (world.FindTemplate(B::kCoinShopPopupTemplate) != nullptr) return;
    std::vector<std::string> faults;
    const std::vector<B::UIShopSlotModel::Data> slots = ShopSlots(pack, std::filesystem::path(pack.directory) / kShopSlotsFile, kShopSlotsFile, faults);
    for (const std::string& fault : faults) Engine::Debug::LogError(fault);
    RegisterShops(world, pack, slots);
}

void RegisterLobbyScenes(Engine::World& world, Content::ContentPack& pack, std::vector<std::string>& faults) {
    const std::filesystem::path dir = pack.directory;
    // A shop without prices still works: its faults are logged, not a reason to refuse the game.
    std::vector<std::string> shopFaults;
    // Read once, at registration. A change to the price file while the game runs is not seen by
    // later visits to the lobby.
    std::vector<B::UIShopSlotModel::Data> slots = ShopSlots(pack, dir / kShopSlotsFile, kShopSlotsFile, shopFaults);
    for (const std::string& fault : shopFaults) Engine::Debug::LogError(fault);
    (void)faults;
    world.RegisterScene(kLoadingSceneName, [] { BuildLoadingScene(); });
    // The closure owns the slots and the path but holds the pack by reference, so the pack has to
    // outlive the world. The slots point to products in that same pack. BuildLobbyScene gets them
    // as const, so one visit cannot change them for the next.
    world.RegisterScene(kLobbySceneName, [&pack, dir, slots = std::move(slots)] { BuildLobbyScene(pack, dir, slots); });
}

}  // namespace Brannock::App
