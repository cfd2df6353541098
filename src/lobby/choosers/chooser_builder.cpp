/*
 * Builds the gun, ammunition and character choosers and their information popups as object trees.
 * BuildChooser() does the shared work: it registers the popup templates and card pictures, has
 * BuildPanel() make an inactive panel, adds the kind's view and presenter, connects the events and
 * then activates the root. That order matters, because the presenter publishes its card when it
 * starts and the listeners must be there by then. The kinds differ in their name table, component
 * types, purchase event and buy method. Popups are built later, when a world template is opened by
 * name from the info button.
 */
#include "lobby/choosers/chooser_builder.h"

#include <cstdint>
#include <span>
#include <string>

#include "cards/in_game_card_view_layout.h"
#include "cards/ui_card_presenter.h"
#include "economy/experience/exp_presenter.h"
#include "economy/shop_look.h"
#include "lobby/choosers/ui_select_info_popup.h"
#include "lobby/choosers/ui_select_presenter.h"
#include "lobby/choosers/ui_select_view.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

namespace {

namespace U = Engine::UI;
namespace Look = ShopLook;
using Engine::Vector2;

// What differs in text between the kinds. The popup template name has to be one that
// RegisterChooserInfoPopupTemplates() registers, since the info button finds its popup by that
// name alone.
struct ChooserNames {
    const char* root;
    const char* heading;
    const char* left;
    const char* right;
    const char* buy;
    const char* info;
    const char* popupTemplate;
};

// The entries are matched to the fields by position and share one type, so two swapped names still
// compile and simply end up on the wrong buttons.
constexpr ChooserNames kGunNames{kGunChooser, "GUN", kGunLeftButton, kGunRightButton, kGunBuyButton, kGunInfoButton, kGunInfoPopupTemplate};
constexpr ChooserNames kAmmoNames{kAmmoChooser, "AMMUNITION", kAmmoLeftButton, kAmmoRightButton, kAmmoBuyButton, kAmmoInfoButton,
                                  kAmmoInfoPopupTemplate};
constexpr ChooserNames kCharacterNames{kCharacterChooser, "CHARACTER", kCharacterLeftButton, kCharacterRightButton, kCharacterBuyButton,
                                       kCharacterInfoButton, kCharacterInfoPopupTemplate};

// Where each part of a chooser sits: the tall panel of a row of three, or the short one of a
// stack of three in the lobby's loadout column.
struct PanelLayout {
    U::RectSpec heading;
    int headingFont;
    U::RectSpec frame;
    U::RectSpec name;
    int nameFont;
    U::TextAnchor nameAlignment;
    U::RectSpec left;
    U::RectSpec right;
    int arrowFont;
    U::RectSpec info;
    U::RectSpec buy;
    int priceFont;
    // Shares the buy button's spot in both layouts: the same rectangle in the short one, the same
    // offset but 340 wide instead of 240 in the tall one. Move the two together.
    U::RectSpec status;
    int statusFont;
};

// Sized for a panel about 290 high. The frame spans 44 to 164 below the top and the name 172 to
// 208, while the buy button, 56 high and 14 above the bottom, begins 220 below the top. In a much
// lower panel the name and the button would overlap.
const PanelLayout kTall{U::RectSpec::At({0, 1}, {0, 1}, {20, -10}, {260, 30}), 20,
                        U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -44}, {120, 120}),
                        U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -172}, {300, 36}), 28, U::TextAnchor::MiddleCenter,
                        U::RectSpec::At({0, 0.6f}, {0, 0.6f}, {12, 0}, {56, 96}), U::RectSpec::At({1, 0.6f}, {1, 0.6f}, {-12, 0}, {56, 96}), 54,
                        U::RectSpec::At({1, 1}, {1, 1}, {-12, -10}, {44, 44}),
                        U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 14}, {240, 56}), 26,
                        U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 14}, {340, 56}), 22};

// Laid out from left to right for a panel 290 wide: left arrow 1 to 43, frame 44 to 124, buy
// button 132 to 244, right arrow 247 to 289. There are only a few units to spare, so widening one
// part means shifting its neighbours.
const PanelLayout kCompact{U::RectSpec::At({0, 1}, {0, 1}, {14, -4}, {180, 22}), 15,
                           U::RectSpec::At({0, 0.5f}, {0, 0.5f}, {44, -8}, {80, 80}),
                           U::RectSpec::At({0, 0.5f}, {0, 0.5f}, {132, 14}, {124, 30}), 20, U::TextAnchor::MiddleLeft,
                           U::RectSpec::At({0, 0.5f}, {0, 0.5f}, {1, -8}, {42, 60}), U::RectSpec::At({1, 0.5f}, {1, 0.5f}, {-1, -8}, {42, 60}), 36,
                           U::RectSpec::At({1, 1}, {1, 1}, {-4, -3}, {40, 40}),
                           U::RectSpec::At({0, 0.5f}, {0, 0.5f}, {132, -26}, {112, 38}), 16,
                           U::RectSpec::At({0, 0.5f}, {0, 0.5f}, {132, -26}, {112, 38}), 14};

// Makes an arrow button whose glyph is a separate child text. The glyph has its own colour, so it
// stays visible while the button's image is fully transparent.
U::Button* Arrow(Engine::Transform* parent, const char* name, const U::RectSpec& place, const char* glyph, int font) {
    U::Button* button = U::CreateButton(parent, name, place, "", Look::kButtonSprite);
    // The button's own image is the glow the chooser shows round a card not owned yet.
    button->GetComponent<U::Image>()->SetColor(Engine::Color{1, 1, 1, 0});
    U::Text* label = U::CreateText(button->transform(), "Arrow", U::RectSpec::Fill(), glyph, font, Look::kText);
    // The label covers the whole button and would otherwise be able to take the pointer hit in the
    // button's place.
    label->SetRaycastTarget(false);
    return button;
}

// Builds the panel; the caller adds the presenter and view of its kind, then wakes the root.
struct Panel {
    // The handles BuildChooser() needs for wiring. The objects belong to the tree under root, and
    // these are plain pointers into it.
    Engine::GameObject* root = nullptr;
    U::Button* left = nullptr;
    U::Button* right = nullptr;
    U::Button* buy = nullptr;
    U::Button* info = nullptr;
    UISelectInfoView* tile = nullptr;
    UISelectPurchaseButtonView* purchase = nullptr;
};

// Tile is the kind's own information view and has to derive from UISelectInfoView, because it is
// kept and wired through that base. The information popups look for the tile in the scene by this
// exact type, so each kind needs its own.
template <class Tile>
Panel BuildPanel(Engine::Transform* parent, const U::RectSpec& place, const ChooserNames& names, const PanelLayout& l) {
    // Comes before the first image, since the images and buttons below ask for these sprites by
    // name.
    Look::EnsureSprites();
    Panel p;
    p.root = U::CreateUiObject(names.root, parent, place);
    p.root->SetActive(false);  // woken by the caller once every part is wired
    Engine::Transform* t = p.root->transform();
    U::CreateImage(t, "Sheet", U::RectSpec::Fill(), Look::kCardSprite, Look::kPanel);
    U::CreateText(t, "Heading", l.heading, names.heading, l.headingFont, Look::kMuted, U::TextAnchor::MiddleLeft);

    U::Image* frame = U::CreateImage(t, "Picture Frame", l.frame, Look::kCardSprite, Look::kSlot);
    U::Image* picture = U::CreateImage(frame->transform(), kChooserPicture, U::RectSpec::Fill(8), "", Engine::Color::white());
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
    U::Text* name = U::CreateText(t, kChooserName, l.name, "", l.nameFont, Look::kText, l.nameAlignment);

    p.left = Arrow(t, names.left, l.left, "<", l.arrowFont);
    p.right = Arrow(t, names.right, l.right, ">", l.arrowFont);

    p.info = U::CreateButton(t, names.info, l.info, "i", Look::kButtonSprite, l.headingFont + 6);
    p.info->GetComponent<U::Image>()->SetColor(Look::kMuted);
    // The opener sits on the info button itself, so the pointer the click handler captures belongs
    // to the same object as the button that calls it.
    auto* opener = p.info->gameObject()->AddComponent<U::PopupOpener>();
    opener->SetTemplateName(names.popupTemplate);
    p.info->onClick.AddListener([opener] { (void)opener->OpenPopup(); });

    p.buy = U::CreateButton(t, names.buy, l.buy, "", Look::kButtonSprite);
    // The price is a separate text rather than the button's caption, which is left empty, so that
    // the purchase view can be handed a pointer to it below.
    U::Text* price = U::CreateText(p.buy->transform(), kChooserPrice, U::RectSpec::Fill(4), "", l.priceFont, Look::kInk);
    price->SetRaycastTarget(false);
    U::Text* status = U::CreateText(t, kChooserStatus, l.status, "", l.statusFont, Look::kMuted);

    // The texts and the picture were created empty. These two components receive pointers to them
    // and fill them when the presenter's events arrive.
    p.tile = p.root->AddComponent<Tile>();
    p.tile->Image = picture;
    p.tile->Name = name;
    p.purchase = p.root->AddComponent<UISelectPurchaseButtonView>();
    p.purchase->Button = p.buy;
    p.purchase->Price = price;
    p.purchase->Status = status;
    return p;
}

// Hands the model's card list on as a span, without copying it. With no model there is nothing to
// register here; the presenter looks for one itself when it wakes.
void RegisterPictures(UICardModel* model) {
    if (model == nullptr) return;
    UI::RegisterCardPictures(std::span<CardSetting* const>(model->cardSettings.data(), model->cardSettings.size()));
}

// Builds one chooser of any kind. The activation function picks the presenter's purchase event and
// buy is its purchase method, because both carry a different name in each presenter class.
template <class Presenter, class View, class Tile>
Presenter* BuildChooser(Engine::Transform* parent, const U::RectSpec& place, UICardModel* model, const ChooserNames& names,
                        UISelectPresenter::UpdateData& (*activation)(Presenter&), void (Presenter::*buy)()) {
    // A panel shorter than the tall one's parts takes the short layout.
    const PanelLayout& layout = place.size.y < 200.0f ? kCompact : kTall;
    RegisterChooserInfoPopupTemplates(Engine::World::Current());
    RegisterPictures(model);
    // The root comes back inactive, so the components added below do not start before they have
    // their pointers and listeners.
    Panel p = BuildPanel<Tile>(parent, place, names, layout);
    auto* view = p.root->AddComponent<View>();
    view->Btns = {p.left, p.right};
    auto* presenter = p.root->AddComponent<Presenter>();
    presenter->Model = model;
    presenter->View = view;
    presenter->Btns = {p.left, p.right};
    // View and presenter refer to each other. With this already set, the presenter's Awake()
    // leaves the view's pointer alone.
    view->Presenter = presenter;
    // A published card takes two routes: UpdateInfoEvent brings it to the tile for picture and
    // name, and the kind's own purchase event brings it to the price and status view.
    presenter->UpdateInfoEvent.AddListener(p.tile, &UISelectInfoView::UpdatePlayerInfo);
    activation(*presenter).AddListener(p.purchase, &UISelectPurchaseButtonView::UpdateInfo);
    // LeftClick and RightClick are members of the base view, so the view is passed as that base to
    // match them.
    p.left->onClick.AddListener(static_cast<UISelectView*>(view), &UISelectView::LeftClick);
    p.right->onClick.AddListener(static_cast<UISelectView*>(view), &UISelectView::RightClick);
    p.buy->onClick.AddListener(presenter, buy);
    // Must stay the last step: the presenter publishes the stored card in Start(), and a listener
    // added afterwards would miss it.
    p.root->SetActive(true);
    return presenter;
}

// ---- information popups

struct PopupParts {
    // Pointers to the parts of a popup under construction. The attack and critical texts stay null
    // for ammunition and characters.
    Engine::GameObject* root = nullptr;
    U::Image* image = nullptr;
    U::Text* name = nullptr;
    U::Text* description = nullptr;
    U::Text* playTime = nullptr;
    U::Text* hunted = nullptr;
    U::Text* attack = nullptr;
    U::Text* critical = nullptr;
};

// Adds one row of a popup, a fixed label and an empty value text beside it, and returns the value.
// The label spans 300 to 480 and the value begins at 480, so a label longer than 180 units would
// run into it.
U::Text* StatLine(Engine::Transform* parent, const char* label, float y, const char* name) {
    U::CreateText(parent, std::string(label) + " Label", U::RectSpec::At({0, 1}, {0, 1}, {300, y}, {180, 32}), label, 22, Look::kMuted,
                  U::TextAnchor::MiddleLeft);
    return U::CreateText(parent, name, U::RectSpec::At({0, 1}, {0, 1}, {480, y}, {200, 32}), "", 24, Look::kText, U::TextAnchor::MiddleLeft);
}

// Builds the shared popup body and leaves it inactive. FinishInfoPopup() adds the view of the
// right kind and wakes it.
PopupParts BuildInfoPopup(Engine::Transform* parent, const char* name, bool gun) {
    Look::EnsureSprites();
    PopupParts p;
    p.root = U::CreateUiObject(name, parent, U::RectSpec::At({0.5f, 0.5f}, {}, {720, 440}));
    p.root->SetActive(false);
    Engine::Transform* t = p.root->transform();
    U::CreateImage(t, "Sheet", U::RectSpec::Fill(), Look::kCardSprite, Look::kPanel);
    U::Image* frame = U::CreateImage(t, "Picture Frame", U::RectSpec::At({0, 1}, {0, 1}, {30, -30}, {240, 240}), Look::kCardSprite, Look::kSlot);
    p.image = U::CreateImage(frame->transform(), "Image", U::RectSpec::Fill(16), "", Engine::Color::white());
    p.image->SetPreserveAspect(true);
    p.name = U::CreateText(t, "Name", U::RectSpec::At({0, 1}, {0, 1}, {300, -30}, {360, 48}), "", 36, Look::kText, U::TextAnchor::MiddleLeft);
    // Running height of the stat rows, 40 apart. A gun has attack at -96 and critical at -136,
    // which moves play time to -176 and hunted to -216. Without them the last two rows begin at
    // -96. The lowest row ends at -248, clear of the description, whose top is at -290 in the 440
    // high popup.
    float y = -96;
    if (gun) {
        p.attack = StatLine(t, "Attack", y, "Attack");
        p.critical = StatLine(t, "Critical", y - 40, "Critical");
        y -= 80;
    }
    p.playTime = StatLine(t, "Play time", y, "PlayTime");
    p.hunted = StatLine(t, "Hunted", y - 40, "HuntedMonster");
    p.description = U::CreateText(t, "Description", U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 30}, {660, 120}), "", 22, Look::kText,
                                  U::TextAnchor::UpperLeft);
    p.description->SetWrap(true);
    U::Button* close = U::CreateButton(t, kInfoPopupCloseButton, U::RectSpec::At({1, 1}, {1, 1}, {-14, -14}, {52, 52}), "X", Look::kButtonSprite, 26);
    close->GetComponent<U::Image>()->SetColor(Look::kMuted);
    auto* popup = p.root->AddComponent<U::Popup>();
    // The popup component lives on the root the close button belongs to, so the captured pointer
    // is good for as long as the button can be pressed.
    close->onClick.AddListener([popup] { popup->Close(); });
    return p;
}

// Gives the view its parts before the root is activated, because the view fills them in its
// Start().
template <class View>
Engine::GameObject* FinishInfoPopup(const PopupParts& p) {
    auto* view = p.root->AddComponent<View>();
    view->Image = p.image;
    view->Name = p.name;
    view->Description = p.description;
    view->PlayTime = p.playTime;
    view->HuntedMonster = p.hunted;
    // Has to be decided at compile time: the other two views have no Attack or Critical member, so
    // a plain if would not compile for them.
    if constexpr (std::is_same_v<View, UIGunInfoPopupView>) {
        view->Attack = p.attack;
        view->Critical = p.critical;
    }
    p.root->SetActive(true);
    return p.root;
}

// The listener list outlives every lobby: the choosers are looked up when the level is reported.
void RepublishChoosers(std::int32_t level) {
    // A kind with no chooser in the scene is skipped. DoSynchronization() publishes the current
    // card again, which renews its owned state, price and arrows without moving the selection.
    if (auto* gun = Engine::FindObjectOfType<UIGunSelectPresenter>()) gun->DoSynchronization(level);
    if (auto* ammo = Engine::FindObjectOfType<UIAmmoSelectPresenter>()) ammo->DoSynchronization(level);
    if (auto* character = Engine::FindObjectOfType<UIPlayerSelectPresenter>()) character->DoSynchronization(level);
}

}  // namespace

// Can be called for each lobby built: the list is searched first, so the function is added once
// however often lobbies are loaded.
void RegisterChoosersForLevelReports() {
    using Listener = void (*)(std::int32_t);
    auto& listeners = ExpPresenter::LobbyLevelListeners;
    for (const auto& listener : listeners) {
        // A stored callable can't be compared directly, so its target is asked for as a plain
        // function pointer. That works only if the entry was stored with exactly this type, which
        // is why it is wrapped in Listener below.
        if (const Listener* fn = listener.target<Listener>(); fn != nullptr && *fn == &RepublishChoosers) return;
    }
    listeners.emplace_back(Listener{&RepublishChoosers});
}

void RegisterChooserInfoPopupTemplates(Engine::World& world) {
    // The three templates are registered together, so finding the gun's is enough to know that the
    // others are there. BuildChooser() calls this for each chooser, and the second and third calls
    // end here.
    if (world.FindTemplate(kGunInfoPopupTemplate) != nullptr) return;
    // The lambda runs when a popup is opened and builds a new tree under the parent it is given.
    // The last argument asks for the attack and critical rows.
    world.RegisterTemplate({kGunInfoPopupTemplate, [](Engine::Transform* parent) {
                                return FinishInfoPopup<UIGunInfoPopupView>(BuildInfoPopup(parent, kGunInfoPopupTemplate, true));
                            }});
    world.RegisterTemplate({kAmmoInfoPopupTemplate, [](Engine::Transform* parent) {
                                return FinishInfoPopup<UIAmmoInfoPopupView>(BuildInfoPopup(parent, kAmmoInfoPopupTemplate, false));
                            }});
    world.RegisterTemplate({kCharacterInfoPopupTemplate, [](Engine::Transform* parent) {
                                return FinishInfoPopup<UIPlayerInfoPopupView>(BuildInfoPopup(parent, kCharacterInfoPopupTemplate, false));
                            }});
}

// The component types are spelled out, so nothing is deduced from the lambda and it can convert to
// the function pointer BuildChooser() takes.
UIGunSelectPresenter* BuildGunChooser(Engine::Transform* parent, const U::RectSpec& place, UICardModel* model) {
    return BuildChooser<UIGunSelectPresenter, UIGunSelectView, UIGunInfoView>(
        parent, place, model, kGunNames, [](UIGunSelectPresenter& p) -> UISelectPresenter::UpdateData& { return p.GunPurchaseActivationEvent; },
        &UIGunSelectPresenter::ClickGunPurchaseButton);
}

UIAmmoSelectPresenter* BuildAmmoChooser(Engine::Transform* parent, const U::RectSpec& place, UICardModel* model) {
    return BuildChooser<UIAmmoSelectPresenter, UIAmmoSelectView, UIAmmoInfoView>(
        parent, place, model, kAmmoNames, [](UIAmmoSelectPresenter& p) -> UISelectPresenter::UpdateData& { return p.AmmoPurchaseActivationEvent; },
        &UIAmmoSelectPresenter::ClickAmmoPurchaseButton);
}

UIPlayerSelectPresenter* BuildPlayerChooser(Engine::Transform* parent, const U::RectSpec& place, UICardModel* model) {
    return BuildChooser<UIPlayerSelectPresenter, UIPlayerSelectView, UIPlayerInfoView>(
        parent, place, model, kCharacterNames, [](UIPlayerSelectPresenter& p) -> UISelectPresenter::UpdateData& { return p.CharacterPurchaseActivationEvent; },
        &UIPlayerSelectPresenter::ClickCharacterPurchaseButton);
}

// Returns a receiver already in the scene, whatever object it is on; owner is used only when there
// is none. A second receiver would be a second object answering the same confirmations.
UISelectionPurchases* AddSelectionPurchases(Engine::GameObject* owner) {
    if (auto* existing = Engine::FindObjectOfType<UISelectionPurchases>()) return existing;
    return owner->AddComponent<UISelectionPurchases>();
}

// The offsets step by 124, the panel height of 118 plus a gap of 6. The last panel starts 308
// below the top and ends at 426, just inside the 430 the column must offer.
Choosers BuildLoadoutChoosers(Engine::Transform* column, UICardModel* model) {
    Choosers c;
    constexpr Vector2 kSize{290, 118};
    c.gun = BuildGunChooser(column, U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -60}, kSize), model);
    c.ammo = BuildAmmoChooser(column, U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -184}, kSize), model);
    c.character = BuildPlayerChooser(column, U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -308}, kSize), model);
    // The receiver goes on the gun chooser's root, so it shares that object's lifetime.
    c.purchases = AddSelectionPurchases(c.gun->gameObject());
    RegisterChoosersForLevelReports();
    return c;
}

// Panels 380 wide with centres 400 apart leave gaps of 20, and the row reaches 590 to either side
// of the middle.
Choosers BuildChoosers(Engine::Transform* parent, UICardModel* model) {
    Choosers c;
    constexpr Vector2 kSize{380, 290};
    c.gun = BuildGunChooser(parent, U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {-400, 24}, kSize), model);
    c.ammo = BuildAmmoChooser(parent, U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 24}, kSize), model);
    c.character = BuildPlayerChooser(parent, U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {400, 24}, kSize), model);
    c.purchases = AddSelectionPurchases(c.gun->gameObject());
    RegisterChoosersForLevelReports();
    return c;
}

}  // namespace VeldmarkStudio::Brannock
