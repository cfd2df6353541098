/*
 * Builds the card research screens entirely in code and registers them with the world as five
 * named popup templates: the collection, the research popup, the cancel and slot purchase
 * confirmations, and the result. Each builder makes a sleeping root, lays out a sheet of widgets,
 * stores those widgets in a view, then adds the presenter that holds the view and wires the
 * buttons to it. Popups reach one another through openers that carry a template name, so the names
 * used here must match the registered ones. The coin and gem confirmations differ: they live
 * inside the research popup as objects to copy, and their buttons therefore find their targets at
 * click time. The research sprites are registered before the templates that name them.
 */
#include "cards/research/research_screens_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cards/research/card_pictures.h"
#include "cards/research/card_upgrade_result_popup.h"
#include "cards/research/research_ui_names.h"
#include "cards/research/ui_card_info_popup.h"
#include "cards/research/ui_card_research_info_popup.h"
#include "cards/research/ui_card_slot_info.h"
#include "economy/shop_look.h"
#include "cards/research/ui_card_upgrade_slot_popup.h"
#include "cards/ui_card_presenter.h"
#include "economy/ui_notify_upgrade_popup.h"
#include "lobby/popups/ui_notify_yes_or_no_popup.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::UI::RectSpec;
using Engine::UI::TextAnchor;
namespace UI = Engine::UI;
namespace Names = ResearchUi;

// The screens' palette.
constexpr Color kSheet{0.11f, 0.13f, 0.19f, 0.98f};
constexpr Color kInk{0.95f, 0.96f, 1.0f, 1.0f};
constexpr Color kMuted{0.66f, 0.71f, 0.82f, 1.0f};
constexpr Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
// Taken from the shop's palette instead of being written out here, so gem prices keep one colour
// across the shop and the research screens.
constexpr Color kGemBlue = ShopLook::kGem;
// Green marks going ahead (Research, Buy, OK) and the level to be reached; the red below it marks
// closing and cancelling.
constexpr Color kGo{0.22f, 0.70f, 0.36f, 1.0f};
constexpr Color kStop{0.84f, 0.32f, 0.28f, 1.0f};
constexpr Color kGamble{0.66f, 0.40f, 0.90f, 1.0f};
constexpr Color kDark{0.06f, 0.07f, 0.10f, 1.0f};
constexpr Color kCellInk{0.10f, 0.12f, 0.18f, 1.0f};

// Normalised points of a parent rectangle with y growing upwards: (0, 1) is its top left corner.
// That is why offsets from the top edge are negative throughout the layouts, and offsets from the
// bottom edge positive.
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTop{0.5f, 1.0f};

// Many labels are created with empty text and kept in a view, which writes them later. Fixed
// captions such as "Lv." are labels of their own, so that code filling in a value need not rebuild
// the words around it.
UI::Text* Label(Transform* parent, const char* name, const RectSpec& place, std::string_view text, int size, Color color,
                TextAnchor align = TextAnchor::MiddleCenter) {
    return UI::CreateText(parent, name, place, text, size, color, align);
}

// All buttons of these screens share one sprite and differ by tint. The tint goes on the button
// object's own Image, and a button without one simply keeps its look.
UI::Button* ColouredButton(Transform* parent, const char* name, const RectSpec& place, std::string_view label, Color color, int size = 26) {
    UI::Button* button = UI::CreateButton(parent, name, place, label, "UI/Button", size);
    if (auto* image = button->GetComponent<UI::Image>()) image->SetColor(color);
    return button;
}

// Common start of the registered popups and of the nested confirmations. Callers fetch the Popup
// added here with GetComponent and use it unchecked, so it has to stay part of this function. The
// root fills its parent; the visible size comes from the sheet placed inside it.
GameObject* PopupRoot(const char* name, Transform* parent) {
    GameObject* root = UI::CreateUiObject(name, parent, RectSpec::Fill());
    root->SetActive(false);  // wakes with its parts in place, when opened
    root->AddComponent<UI::CanvasGroup>();
    root->AddComponent<UI::Popup>();
    return root;
}

// The centred panel that carries a popup's content. Builders parent their widgets to its transform
// rather than to the root, so offsets are measured from the panel's edges and don't depend on the
// screen size.
UI::Image* Sheet(GameObject* root, Vector2 size) {
    return UI::CreateImage(root->transform(), "Panel", RectSpec::At(kCentre, {}, size), "UI/Panel", kSheet);
}

// Captures the popup pointer itself, which is right when button and popup are built together and
// stay together. It must not be used in a template that gets copied: the copy's button would still
// close the template. NoClosesConfirmation covers that case.
void CloseOnClick(UI::Button* button, UI::Popup* popup) {
    button->onClick.AddListener([popup] { popup->Close(); });
}

// The opener stores a name, not an object, so the target popup need not exist yet when the button
// is built. The name has to be one that RegisterCardResearchTemplates registers.
UI::PopupOpener* OpenerOf(GameObject* on, const char* templateName) {
    auto* opener = on->AddComponent<UI::PopupOpener>();
    opener->SetTemplateName(templateName);
    return opener;
}

// ---- The collection.

UICardItemPresenter* BuildCell(Transform* grid, int index, const RectSpec& place, UICardSlotInfoPresenter* panel) {
    // The background image's object is the cell itself: the button, the view and the presenter all
    // sit on it, and the other widgets are its children. The name is derived from the card's
    // index.
    UI::Image* background = UI::CreateImage(grid, Names::CardItemName(index), place, "Research/Cell", Color::white());
    GameObject* cell = background->gameObject();
    // Added before the presenter that handles its click exists; the listener is attached at the
    // end of the function, once that presenter is there.
    cell->AddComponent<UI::Button>();
    auto* view = cell->AddComponent<UICardItemView>();
    view->Background = background;
    const Vector2 size = place.size;
    view->Image = UI::CreateImage(cell->transform(), "Image", RectSpec::At(kTop, kTop, {0.0f, -6.0f}, {67.0f, 67.0f}), "");
    // The picture, the lock and the busy badge lie over the cell's background. With raycasts off
    // they are not hit targets themselves, so a press on them is left to the background that
    // carries the button.
    view->Image->SetRaycastTarget(false);
    view->Level = Label(cell->transform(), "Level", RectSpec::At(kTopLeft, kTopLeft, {6.0f, -4.0f}, {44.0f, 24.0f}), "", 18, kCellInk,
                        TextAnchor::UpperLeft);
    view->Name = Label(cell->transform(), "Name", RectSpec::At(kBottom, kBottom, {0.0f, 4.0f}, {size.x - 6.0f, 30.0f}), "", 15, kCellInk);
    UI::Image* lock = UI::CreateImage(cell->transform(), "Lock", RectSpec::Fill(), "Research/Lock", Color::white());
    lock->SetRaycastTarget(false);
    // The caption and the unlock level are children of the lock image, so switching the one object
    // stored in view->Lock shows or hides all three together.
    Label(lock->transform(), "Locked", RectSpec::At(kCentre, {0.0f, 12.0f}, {size.x, 26.0f}), "LOCKED", 16, kMuted);
    view->UnlockLevel = Label(lock->transform(), "UnlockLevel", RectSpec::At(kCentre, {0.0f, -14.0f}, {size.x, 30.0f}), "", 22, kGold);
    view->Lock = lock->gameObject();
    view->Upgrading = UI::CreateImage(cell->transform(), "Upgrading", RectSpec::At(kTopRight, kTopRight, {-4.0f, -4.0f}, {30.0f, 30.0f}),
                                      "Research/Busy");
    view->Upgrading->SetRaycastTarget(false);
    auto* item = cell->AddComponent<UICardItemPresenter>();
    item->View = view;
    // Each cell gets the same panel presenter, so the whole grid shares one details panel and a
    // new selection replaces the previous one there.
    item->Presenter = panel;
    cell->GetComponent<UI::Button>()->onClick.AddListener(item, &UICardItemPresenter::Selected);
    return item;
}

// Builds the details panel at the right of the collection and returns its presenter, which the
// cells need. The collection's own popup is passed in because the linker behind the Research
// button keeps a reference to it.
UICardSlotInfoPresenter* BuildSlotInfoPanel(Transform* sheet, UI::Popup* collection) {
    UI::Image* frame = UI::CreateImage(sheet, "Card Slot Info", RectSpec::At(kTopRight, kTopRight, {-24.0f, -84.0f}, {440.0f, 552.0f}),
                                       "Research/Box", Color::white());
    GameObject* panelObject = frame->gameObject();
    Transform* panel = panelObject->transform();
    auto* view = panelObject->AddComponent<UICardSlotInfoView>();

    // Two full-size layers share the panel: a hint for when no card is selected, and the card's
    // details. They overlap, so one has to be hidden while the other shows.
    GameObject* empty = UI::CreateUiObject("Empty Slot", panel, RectSpec::Fill());
    Label(empty->transform(), "Hint", RectSpec::Fill(20.0f), "Select a card", 28, kMuted);
    GameObject* shown = UI::CreateUiObject("Card Slot", panel, RectSpec::Fill());
    Transform* s = shown->transform();
    view->Image = UI::CreateImage(s, "Image", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -24.0f}, {168.0f, 168.0f}), "");
    view->Name = Label(s, "Name", RectSpec::At(kTopLeft, kTopLeft, {208.0f, -30.0f}, {216.0f, 40.0f}), "", 28, kInk, TextAnchor::MiddleLeft);
    Label(s, "Level Label", RectSpec::At(kTopLeft, kTopLeft, {208.0f, -82.0f}, {60.0f, 36.0f}), "Lv.", 24, kMuted, TextAnchor::MiddleLeft);
    view->Level = Label(s, "Level", RectSpec::At(kTopLeft, kTopLeft, {250.0f, -78.0f}, {120.0f, 44.0f}), "", 36, kGold, TextAnchor::MiddleLeft);
    view->Description = Label(s, "Description", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -210.0f}, {392.0f, 120.0f}), "", 22, kInk,
                              TextAnchor::UpperLeft);
    // Card descriptions can be longer than one line of the 392 unit wide box, so this label wraps
    // and is aligned to the top.
    view->Description->SetWrap(true);
    view->RemainTime = Label(s, "RemainTime", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -340.0f}, {392.0f, 36.0f}), "", 26, kGold);
    UI::Image* back = UI::CreateImage(s, "Progress Back", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -384.0f}, {392.0f, 18.0f}), "Research/Bar",
                                      kDark);
    back->SetRaycastTarget(false);
    view->Progress = UI::CreateImage(back->transform(), "Progress", RectSpec::Fill(), "Research/Bar", kGold);
    // The bar keeps its full width and is revealed by its fill amount, from 0 to 1, so progress
    // needs no resizing. It starts at 0, which keeps the bar empty until a running research sets
    // it.
    view->Progress->SetType(UI::ImageType::Filled);
    view->Progress->SetFillMethod(UI::FillMethod::Horizontal);
    view->Progress->SetFillAmount(0.0f);
    // Position carries the meaning in this list: the hint is first, the details second. Code that
    // indexes it depends on that order, as it does for the Buttons list below (research, cancel,
    // max).
    view->Slots = {empty, shown};

    // One place for three buttons that exclude each other: start a research, cancel the running
    // one, or the maximum reached. They lie exactly on top of one another, so no more than one
    // should be active at a time.
    const RectSpec buttonPlace = RectSpec::At(kBottom, kBottom, {0.0f, 24.0f}, {392.0f, 72.0f});
    UI::Button* research = ColouredButton(panel, Names::kPanelResearchButton, buttonPlace, "Research", kGo, 30);
    UI::Button* cancel = ColouredButton(panel, Names::kPanelCancelButton, buttonPlace, "Cancel research", kStop, 28);
    UI::Button* max = ColouredButton(panel, Names::kPanelMaxButton, buttonPlace, "MAX", kGold, 30);
    // MAX is a sign in the shape of a button; it has no listener and takes no press.
    max->SetInteractable(false);
    view->Buttons = {research->gameObject(), cancel->gameObject(), max->gameObject()};

    auto* presenter = panelObject->AddComponent<UICardSlotInfoPresenter>();
    presenter->View = view;
    auto* upgrade = panelObject->AddComponent<UICardSlotInfoLinkerAboutUpgradeBtn>();
    upgrade->ToModel = presenter;
    // The opener sits on the button's object while the linker sits on the panel, so the linker
    // holds a pointer to it instead of looking it up beside itself.
    upgrade->openPopup = OpenerOf(research->gameObject(), Names::kResearchPopupTemplate);
    upgrade->popup = collection;
    auto* cancelLinker = panelObject->AddComponent<UICardSlotInfoLinkerAboutCancelBtn>();
    cancelLinker->ToModel = presenter;
    cancelLinker->openPopup = OpenerOf(cancel->gameObject(), Names::kCancelPopupTemplate);
    // The two buttons take different routes: Research calls its linker directly, while Cancel
    // calls the panel's presenter. The cancel linker is not wired to the button here; it holds the
    // presenter and the opener of the confirmation.
    research->onClick.AddListener(upgrade, &UICardSlotInfoLinkerAboutUpgradeBtn::Send);
    cancel->onClick.AddListener(presenter, &UICardSlotInfoPresenter::CancelToUpgrade);
    // Puts the panel into its state without a card, so the hint shows before the first selection.
    // It comes after the view's labels, Slots and Buttons have been filled in, since it works on
    // the view.
    view->UpdateInfo(nullptr, UICardSlotInfoView::Shown::Empty);
    return presenter;
}

void BuildSlotCounter(Transform* sheet, const ResearchScreensContent& content) {
    // The right edge is 96 units in from the sheet's corner to leave room for the close button,
    // which takes the stretch from 16 to 76 units. That leaves a gap of 20.
    GameObject* slots = UI::CreateUiObject("Research Slots", sheet, RectSpec::At(kTopRight, kTopRight, {-96.0f, -18.0f}, {420.0f, 52.0f}));
    Label(slots->transform(), "Caption", RectSpec::At({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {200.0f, 44.0f}), "Research slots", 22, kMuted,
          TextAnchor::MiddleRight);
    auto* model = slots->AddComponent<UICardUpgradeSlotPopupModel>();
    // The prices come from the content, one per purchase. ResearchRules::NextSlotPrice reads such
    // a list at open slots - 1, so with 2 slots open the next one costs prices[1], and a list that
    // is too short means there is no next slot.
    model->data.Prices = content.slotPrices;
    auto* view = slots->AddComponent<UICardUpgradeSlotPopupView>();
    // "0 / 1" is a starting text, replaced through the view's reference to this label.
    view->text = Label(slots->transform(), "Count", RectSpec::At({0.0f, 0.5f}, {0.0f, 0.5f}, {212.0f, 0.0f}, {110.0f, 44.0f}), "0 / 1", 30,
                       kInk);
    UI::Button* buy = ColouredButton(slots->transform(), Names::kBuySlotButton,
                                     RectSpec::At({1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {84.0f, 48.0f}), "+ Slot", kGold, 20);
    auto* presenter = slots->AddComponent<UICardUpgradeSlotPopupPresenter>();
    presenter->Model = model;
    presenter->View = view;
    presenter->openPopupForAddUpgradeSlot = OpenerOf(buy->gameObject(), Names::kSlotAddPopupTemplate);
    // The press goes to the presenter and not straight to the opener, so the presenter decides
    // what happens before the purchase confirmation is opened.
    buy->onClick.AddListener(presenter, &UICardUpgradeSlotPopupPresenter::OpenPopup);
}

GameObject* BuildCollection(Transform* parent, const ResearchScreensContent& content) {
    GameObject* root = PopupRoot(Names::kCollectionPopupTemplate, parent);
    auto* popup = root->GetComponent<UI::Popup>();
    UI::Image* sheet = Sheet(root, {1232.0f, 680.0f});
    Transform* s = sheet->transform();
    Label(s, "Title", RectSpec::At(kTopLeft, kTopLeft, {28.0f, -14.0f}, {400.0f, 60.0f}), "Card Collection", 38, kInk, TextAnchor::MiddleLeft);
    BuildSlotCounter(s, content);
    UI::Button* close = ColouredButton(s, Names::kCollectionCloseButton, RectSpec::At(kTopRight, kTopRight, {-16.0f, -16.0f}, {60.0f, 52.0f}),
                                       "X", kStop, 28);
    CloseOnClick(close, popup);

    // Built before the grid because BuildCell hands this presenter to each cell.
    UICardSlotInfoPresenter* panel = BuildSlotInfoPanel(s, popup);

    // One cell per card of the lobby's collection, as many rows as it takes in the grid's area.
    const UICardPresenter* cards = Engine::FindObjectOfType<UICardPresenter>();
    // Without a card presenter or its model the count is 0: the popup still opens, with an empty
    // grid and the hint in the panel.
    const int count = cards != nullptr && cards->Model != nullptr ? static_cast<int>(cards->Model->cardSettings.size()) : 0;
    constexpr int kColumns = 6;
    constexpr float kGap = 8.0f;
    // The grid's width follows from the sheet: 1232 minus the panel's 440 and its margin of 24
    // puts the panel's left edge at 768. The grid ends at 24 + 724 = 748, which leaves 20 between
    // them.
    const Vector2 area{724.0f, 552.0f};
    // Rounds up: 20 cards give (20 + 5) / 6 = 4 rows, 24 also give 4, and 25 give 5. The minimum
    // of 1 keeps the height below from dividing by zero when there are no cards.
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    // Five gaps lie between six columns: (724 - 40) / 6 = 114 units per cell.
    const float cellW = (area.x - kGap * (kColumns - 1)) / kColumns;
    // Cells shrink so that all rows fit without scrolling, but never grow past 112. Four rows
    // would allow (552 - 24) / 4 = 132 and are capped at 112; five rows get (552 - 32) / 5 = 104
    // and fill the area exactly.
    const float cellH = std::min(112.0f, (area.y - kGap * static_cast<float>(rows - 1)) / static_cast<float>(rows));
    GameObject* grid = UI::CreateUiObject("Card Items", s, RectSpec::At(kTopLeft, kTopLeft, {24.0f, -84.0f}, area));
    for (int i = 0; i < count; ++i) {
        const int row = i / kColumns;
        const int column = i % kColumns;
        // Cells run left to right, then down. With cells of 114 by 112, index 8 is row 1, column
        // 2, at x = 2 * 122 = 244 and y = -120.
        const RectSpec place = RectSpec::At(kTopLeft, kTopLeft, {column * (cellW + kGap), -row * (cellH + kGap)}, {cellW, cellH});
        BuildCell(grid->transform(), i, place, panel);
    }
    auto* presenter = root->AddComponent<UICardInfoPopupPresenter>();
    // The presenter receives the cells' parent, not a list of them, so it has to reach them
    // through the grid. The grid's children are the cells, created in card order; anything else
    // added under it would end up among them.
    presenter->CardItemRoot = grid->transform();
    presenter->CardSlotInfoPresenter = panel;
    presenter->Popup = popup;
    root->AddComponent<UICardInfoModel>();
    return root;
}

// ---- The research popup.

Transform* Box(Transform* parent, const char* name, float y, const char* title, Color accent) {
    // One of the three framed ways to pay. The callers place the tops 184 units apart (-84, -268,
    // -452), which leaves 16 between boxes 168 high; the last ends at 620 of the sheet's 640. The
    // box's transform is returned so that its content is placed relative to the box.
    UI::Image* box = UI::CreateImage(parent, name, RectSpec::At(kTopRight, kTopRight, {-24.0f, y}, {480.0f, 168.0f}), "Research/Box",
                                     Color::white());
    UI::Image* strip = UI::CreateImage(box->transform(), "Accent", RectSpec::At({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {10.0f, 168.0f}),
                                       "UI/White", accent);
    strip->SetRaycastTarget(false);
    Label(box->transform(), "Title", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -10.0f}, {300.0f, 34.0f}), title, 24, accent, TextAnchor::MiddleLeft);
    return box->transform();
}

// ---- The coin and gem confirmations (the shop's), kept inside the research popup as templates
// that their linkers fill and copy.

// A persistent click: copies of the button call into their own confirmation.
template <class Presenter>
void YesCallsConfirmation(UI::Button* yes) {
    // The lambda captures nothing and searches upwards from the button that was actually pressed.
    // In a copy that leads to the copy's presenter, whereas a captured pointer would lead back to
    // the template. Presenter can be any component with a ClickYes method.
    yes->onClick.AddPersistentListener([](GameObject& self) {
        if (auto* presenter = self.GetComponentInParent<Presenter>()) presenter->ClickYes();
    });
}

void NoClosesConfirmation(UI::Button* no) {
    // Looks for the popup at click time for the same reason. The search starts at the pressed
    // button, so it reaches the Popup on the confirmation's own root.
    no->onClick.AddPersistentListener([](GameObject& self) {
        if (auto* popup = self.GetComponentInParent<UI::Popup>()) popup->Close();
    });
}

// The sleeping original of the coin confirmation. Level, price and time are left blank because the
// linker fills them through the presenter returned with this root; the caller fetches that
// presenter with GetComponent.
GameObject* CoinConfirmationTemplate(Transform* parent) {
    GameObject* root = PopupRoot("Notify Coin Upgrade Popup", parent);
    Transform* s = Sheet(root, {640.0f, 380.0f})->transform();
    auto* view = root->AddComponent<UINotifyCoinUpgradeView>();
    view->Popup = root->GetComponent<UI::Popup>();
    Label(s, "Question", RectSpec::At(kTop, kTop, {0.0f, -24.0f}, {580.0f, 50.0f}), "Research with coins?", 32, kInk);
    view->Image = UI::CreateImage(s, "Image", RectSpec::At(kTopLeft, kTopLeft, {48.0f, -96.0f}, {96.0f, 96.0f}), "");
    Label(s, "Target Label", RectSpec::At(kTopLeft, kTopLeft, {170.0f, -90.0f}, {110.0f, 40.0f}), "to Lv.", 24, kMuted, TextAnchor::MiddleLeft);
    view->TargetLevel = Label(s, "TargetLevel", RectSpec::At(kTopLeft, kTopLeft, {260.0f, -86.0f}, {100.0f, 48.0f}), "", 34, kGo, TextAnchor::MiddleLeft);
    UI::CreateImage(s, "Coin Icon", RectSpec::At(kTopLeft, kTopLeft, {170.0f, -146.0f}, {40.0f, 40.0f}), "Research/Coin")->SetRaycastTarget(false);
    view->RequireCoin = Label(s, "RequireCoin", RectSpec::At(kTopLeft, kTopLeft, {220.0f, -142.0f}, {200.0f, 48.0f}), "", 32, kGold, TextAnchor::MiddleLeft);
    view->RequireTime = Label(s, "RequireTime", RectSpec::At(kTopLeft, kTopLeft, {170.0f, -200.0f}, {300.0f, 44.0f}), "", 28, kInk, TextAnchor::MiddleLeft);
    // The Yes button's name comes from the shop's confirmation code, while the No button is named
    // among the research screens' names. Code that looks buttons up by name has to use the
    // matching constant.
    UI::Button* yes = ColouredButton(s, kNotifyCoinUpgradeYesButton, RectSpec::At(kBottom, kBottom, {-130.0f, 28.0f}, {220.0f, 68.0f}), "Research", kGo, 30);
    UI::Button* no = ColouredButton(s, Names::kCoinConfirmNoButton, RectSpec::At(kBottom, kBottom, {130.0f, 28.0f}, {220.0f, 68.0f}), "No", kMuted, 30);
    auto* presenter = root->AddComponent<UINotifyCoinUpgradePresenter>();
    presenter->View = view;
    YesCallsConfirmation<UINotifyCoinUpgradePresenter>(yes);
    NoClosesConfirmation(no);
    return root;
}

// Same structure as the coin confirmation, but with no time to show, since a gem research finishes
// at once.
GameObject* GemConfirmationTemplate(Transform* parent) {
    GameObject* root = PopupRoot("Notify Gem Upgrade Popup", parent);
    Transform* s = Sheet(root, {640.0f, 320.0f})->transform();
    auto* view = root->AddComponent<UINotifyGemUpgradeView>();
    Label(s, "Question", RectSpec::At(kTop, kTop, {0.0f, -24.0f}, {580.0f, 50.0f}), "Research at once with gems?", 32, kInk);
    Label(s, "Target Label", RectSpec::At(kTop, kTop, {-60.0f, -90.0f}, {110.0f, 40.0f}), "to Lv.", 24, kMuted, TextAnchor::MiddleRight);
    view->TargetLevel = Label(s, "TargetLevel", RectSpec::At(kTop, kTop, {40.0f, -86.0f}, {100.0f, 48.0f}), "", 34, kGo, TextAnchor::MiddleLeft);
    UI::CreateImage(s, "Gem Icon", RectSpec::At(kTop, kTop, {-60.0f, -150.0f}, {40.0f, 40.0f}), "Research/Gem")->SetRaycastTarget(false);
    view->RequireGem = Label(s, "RequireGem", RectSpec::At(kTop, kTop, {50.0f, -146.0f}, {180.0f, 48.0f}), "", 32, kGemBlue, TextAnchor::MiddleLeft);
    UI::Button* yes = ColouredButton(s, kNotifyGemUpgradeYesButton, RectSpec::At(kBottom, kBottom, {-130.0f, 28.0f}, {220.0f, 68.0f}), "Research", kGemBlue, 30);
    UI::Button* no = ColouredButton(s, Names::kGemConfirmNoButton, RectSpec::At(kBottom, kBottom, {130.0f, 28.0f}, {220.0f, 68.0f}), "No", kMuted, 30);
    auto* presenter = root->AddComponent<UINotifyGemUpgradePresenter>();
    presenter->View = view;
    YesCallsConfirmation<UINotifyGemUpgradePresenter>(yes);
    NoClosesConfirmation(no);
    return root;
}

// "to Lv." before a box's predicted level.
void TargetLabel(Transform* box) {
    // Ends 80 units from the box's right edge. The level beside it is 56 wide and starts 20 in, so
    // it covers 20 to 76 and the two stay 4 units apart.
    Label(box, "Target Label", RectSpec::At(kTopRight, kTopRight, {-80.0f, -10.0f}, {120.0f, 34.0f}), "to Lv.", 20, kMuted, TextAnchor::MiddleRight);
}

GameObject* BuildResearch(Transform* parent) {
    GameObject* root = PopupRoot(Names::kResearchPopupTemplate, parent);
    auto* popup = root->GetComponent<UI::Popup>();
    UI::Image* sheet = Sheet(root, {1060.0f, 640.0f});
    Transform* s = sheet->transform();
    auto* view = root->AddComponent<UICardResearchInfoPopupView>();
    view->Popup = popup;

    Label(s, "Title", RectSpec::At(kTopLeft, kTopLeft, {28.0f, -14.0f}, {500.0f, 56.0f}), "Research", 36, kInk, TextAnchor::MiddleLeft);
    UI::Button* close = ColouredButton(s, Names::kResearchCloseButton, RectSpec::At(kTopRight, kTopRight, {-16.0f, -16.0f}, {60.0f, 52.0f}),
                                       "X", kStop, 28);
    CloseOnClick(close, popup);

    // The card, left.
    view->Image = UI::CreateImage(s, "Image", RectSpec::At(kTopLeft, kTop, {170.0f, -84.0f}, {240.0f, 240.0f}), "");
    view->Name = Label(s, "Name", RectSpec::At(kTopLeft, kTopLeft, {30.0f, -336.0f}, {490.0f, 44.0f}), "", 32, kInk);
    Label(s, "Level Label", RectSpec::At(kTopLeft, kTopLeft, {150.0f, -384.0f}, {80.0f, 44.0f}), "Lv.", 26, kMuted, TextAnchor::MiddleRight);
    view->Level = Label(s, "Level", RectSpec::At(kTopLeft, kTopLeft, {236.0f, -380.0f}, {80.0f, 52.0f}), "", 40, kGold, TextAnchor::MiddleLeft);
    Label(s, "Arrow", RectSpec::At(kTopLeft, kTopLeft, {300.0f, -384.0f}, {50.0f, 44.0f}), ">", 30, kMuted);
    // Kept in a local variable because it belongs to a list of level texts that is complete only
    // after the coin and gem boxes are built.
    UI::Text* next = Label(s, "Next Level", RectSpec::At(kTopLeft, kTopLeft, {350.0f, -380.0f}, {100.0f, 52.0f}), "", 40, kGo, TextAnchor::MiddleLeft);
    view->Description = Label(s, "Description", RectSpec::At(kTopLeft, kTopLeft, {40.0f, -446.0f}, {470.0f, 160.0f}), "", 22, kInk,
                              TextAnchor::UpperLeft);
    view->Description->SetWrap(true);

    // The three ways, right.
    Transform* coin = Box(s, "Coin Research", -84.0f, "Coins and time", kGold);
    TargetLabel(coin);
    UI::Text* coinLevel = Label(coin, "Target", RectSpec::At(kTopRight, kTopRight, {-20.0f, -8.0f}, {56.0f, 36.0f}), "", 28, kGo, TextAnchor::MiddleRight);
    UI::CreateImage(coin, "Coin Icon", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -56.0f}, {40.0f, 40.0f}), "Research/Coin")->SetRaycastTarget(false);
    view->UpgradeRequierCoin = Label(coin, "Price", RectSpec::At(kTopLeft, kTopLeft, {72.0f, -52.0f}, {170.0f, 48.0f}), "", 30, kGold, TextAnchor::MiddleLeft);
    view->UpgradeRemainTime = Label(coin, "Time", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -106.0f}, {220.0f, 44.0f}), "", 26, kInk, TextAnchor::MiddleLeft);
    // Bottom right corner of a box, reused in all three boxes because it is relative to the box.
    // Inside the coin box it is used twice: Research and Cancel overlap there, so one of them must
    // be hidden, depending on whether the card is being researched.
    const RectSpec coinButtonPlace = RectSpec::At({1.0f, 0.0f}, {1.0f, 0.0f}, {-20.0f, 20.0f}, {200.0f, 64.0f});
    UI::Button* byCoin = ColouredButton(coin, Names::kResearchByCoinButton, coinButtonPlace, "Research", kGo, 28);
    UI::Button* cancel = ColouredButton(coin, Names::kResearchCancelButton, coinButtonPlace, "Cancel", kStop, 28);

    Transform* gem = Box(s, "Gem Research", -268.0f, "Gems, at once", kGemBlue);
    TargetLabel(gem);
    UI::Text* gemLevel = Label(gem, "Target", RectSpec::At(kTopRight, kTopRight, {-20.0f, -8.0f}, {56.0f, 36.0f}), "", 28, kGo, TextAnchor::MiddleRight);
    UI::CreateImage(gem, "Gem Icon", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -60.0f}, {40.0f, 40.0f}), "Research/Gem")->SetRaycastTarget(false);
    view->UpgradeRequierGem = Label(gem, "Price", RectSpec::At(kTopLeft, kTopLeft, {72.0f, -56.0f}, {170.0f, 48.0f}), "", 30, kGemBlue, TextAnchor::MiddleLeft);
    UI::Button* byGem = ColouredButton(gem, Names::kResearchByGemButton, coinButtonPlace, "Research now", kGemBlue, 26);

    Transform* gamble = Box(s, "Gamble", -452.0f, "Gamble", kGamble);
    UI::CreateImage(gamble, "Gem Icon", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -60.0f}, {40.0f, 40.0f}), "Research/Gem")->SetRaycastTarget(false);
    view->GambleRequierGem = Label(gamble, "Price", RectSpec::At(kTopLeft, kTopLeft, {72.0f, -56.0f}, {80.0f, 48.0f}), "", 30, kGemBlue, TextAnchor::MiddleLeft);
    Label(gamble, "Rate Label", RectSpec::At(kTopLeft, kTopLeft, {24.0f, -110.0f}, {90.0f, 40.0f}), "Chance", 22, kMuted, TextAnchor::MiddleLeft);
    view->GambleSuccessRate = Label(gamble, "Rate", RectSpec::At(kTopLeft, kTopLeft, {116.0f, -108.0f}, {90.0f, 44.0f}), "", 30, kGamble, TextAnchor::MiddleLeft);
    TargetLabel(gamble);
    // The gamble's level has a field of its own instead of joining the list below, so it can show
    // something other than the level a paid research reaches.
    view->GambleSuccessLevel = Label(gamble, "Target", RectSpec::At(kTopRight, kTopRight, {-20.0f, -8.0f}, {56.0f, 36.0f}), "", 28, kGo,
                                     TextAnchor::MiddleRight);
    UI::Button* byGamble = ColouredButton(gamble, Names::kResearchByGambleButton, coinButtonPlace, "Gamble", kGamble, 28);

    // Three places show the level after an ordinary research: beside the arrow, in the coin box
    // and in the gem box. Keeping them in one list lets the view write them together.
    view->UpgradeComplateLevels = {next, coinLevel, gemLevel};
    // The view keeps the buttons as objects, not as Button components, because showing and hiding
    // works on the whole object, label included.
    view->BtnUpgradeByCoin = byCoin->gameObject();
    view->BtnCancel = cancel->gameObject();
    view->BtnUpgradeByGem = byGem->gameObject();
    view->BtnUpgradeByGamble = byGamble->gameObject();

    auto* presenter = root->AddComponent<UICardResearchInfoPopupPresenter>();
    presenter->View = view;
    // The confirmations stay asleep inside the popup; each opening is a copy on the canvas.
    GameObject* confirmations = UI::CreateUiObject("Confirmation Templates", root->transform(), RectSpec::Fill());
    // Both templates start inactive through PopupRoot, which keeps them invisible although the
    // object that holds them is active and covers the popup.
    GameObject* coinConfirm = CoinConfirmationTemplate(confirmations->transform());
    GameObject* gemConfirm = GemConfirmationTemplate(confirmations->transform());
    // A linker joins three things: the research popup's presenter as the source of the card, the
    // template's presenter to fill, and the opener that copies the template. Filling has to come
    // before opening, or the copy would carry the values of the previous card.
    auto* coinLinker = root->AddComponent<UINotifyCoinUpgradeLinker>();
    coinLinker->ToModel = presenter;
    coinLinker->FromPresenter = coinConfirm->GetComponent<UINotifyCoinUpgradePresenter>();
    // The root ends up with two PopupOpener components, one per confirmation. Looking one up by
    // type on the root would be ambiguous, so each linker keeps a pointer to its own.
    coinLinker->openPopup = root->AddComponent<UI::PopupOpener>();
    // Set as an object, not by name: this template is not registered with the world and exists
    // only inside this popup.
    coinLinker->openPopup->SetTemplate(coinConfirm);
    auto* gemLinker = root->AddComponent<UINotifyGemUpgradeLinker>();
    gemLinker->ToModel = presenter;
    gemLinker->FromPresenter = gemConfirm->GetComponent<UINotifyGemUpgradePresenter>();
    gemLinker->openPopup = root->AddComponent<UI::PopupOpener>();
    gemLinker->openPopup->SetTemplate(gemConfirm);

    auto* linker = root->AddComponent<UINotifyPopupCancelUpgradeLinker>();
    linker->ToModel = presenter;
    // Unlike the coin and gem questions, this confirmation is a registered template, because the
    // collection's panel opens the same one.
    linker->openPopup = OpenerOf(cancel->gameObject(), Names::kCancelPopupTemplate);
    // All four presses go to the presenter, which holds the rules for the shown card; the linkers
    // are components beside it and get no click of their own here.
    byCoin->onClick.AddListener(presenter, &UICardResearchInfoPopupPresenter::ClickUpgradeByCoin);
    byGem->onClick.AddListener(presenter, &UICardResearchInfoPopupPresenter::ClickUpgradeByGem);
    byGamble->onClick.AddListener(presenter, &UICardResearchInfoPopupPresenter::ClickUpgradeByGamble);
    cancel->onClick.AddListener(presenter, &UICardResearchInfoPopupPresenter::CancelToUpgrade);
    return root;
}

// ---- Confirmations.

GameObject* BuildCancelConfirmation(Transform* parent) {
    // Shared by the collection's panel and the research popup. The question itself is left blank
    // for the presenter, while the note below it is fixed and so has to hold for both callers.
    GameObject* root = PopupRoot(Names::kCancelPopupTemplate, parent);
    auto* popup = root->GetComponent<UI::Popup>();
    Transform* s = Sheet(root, {640.0f, 300.0f})->transform();
    auto* view = root->AddComponent<UINotifyYesOrNoPopupView>();
    view->Description = Label(s, "Description", RectSpec::At(kTop, kTop, {0.0f, -40.0f}, {580.0f, 90.0f}), "", 32, kInk);
    Label(s, "Note", RectSpec::At(kTop, kTop, {0.0f, -120.0f}, {580.0f, 40.0f}), "The coins paid are not returned.", 22, kMuted);
    UI::Button* yes = ColouredButton(s, Names::kCancelYesButton, RectSpec::At(kBottom, kBottom, {-130.0f, 28.0f}, {220.0f, 68.0f}), "Yes", kStop, 30);
    UI::Button* no = ColouredButton(s, Names::kCancelNoButton, RectSpec::At(kBottom, kBottom, {130.0f, 28.0f}, {220.0f, 68.0f}), "No", kMuted, 30);
    // Both answers close the popup. The close is all that is wired to Yes in this function; the
    // cancelling is left to the presenter, which receives the button below.
    CloseOnClick(yes, popup);
    CloseOnClick(no, popup);
    auto* presenter = root->AddComponent<UINotifyYesOrNoPopupPresenter>();
    presenter->View = view;
    presenter->YesButton = yes;
    // The presenter serves yes or no questions of several kinds, and this value picks the one
    // about cancelling a research. Without it the presenter could not tell what Yes stands for.
    presenter->type = UINotifyYesOrNoPopupPresenter::Type::CancelUpgrade;
    return root;
}

GameObject* BuildSlotAddConfirmation(Transform* parent) {
    GameObject* root = PopupRoot(Names::kSlotAddPopupTemplate, parent);
    auto* popup = root->GetComponent<UI::Popup>();
    Transform* s = Sheet(root, {640.0f, 320.0f})->transform();
    Label(s, "Question", RectSpec::At(kTop, kTop, {0.0f, -36.0f}, {580.0f, 60.0f}), "Open one more research slot?", 32, kInk);
    UI::CreateImage(s, "Coin Icon", RectSpec::At(kTop, kTop, {-90.0f, -118.0f}, {48.0f, 48.0f}), "Research/Coin")->SetRaycastTarget(false);
    auto* view = root->AddComponent<UINotifyUpgradeSlotAddView>();
    view->RequireCoin = Label(s, "RequireCoin", RectSpec::At(kTop, kTop, {30.0f, -114.0f}, {200.0f, 56.0f}), "", 38, kGold, TextAnchor::MiddleLeft);
    UI::Button* yes = ColouredButton(s, Names::kSlotAddYesButton, RectSpec::At(kBottom, kBottom, {-130.0f, 28.0f}, {220.0f, 68.0f}), "Buy", kGo, 30);
    UI::Button* no = ColouredButton(s, Names::kSlotAddNoButton, RectSpec::At(kBottom, kBottom, {130.0f, 28.0f}, {220.0f, 68.0f}), "No", kMuted, 30);
    // No is the one button that closes directly. Yes runs ClickYes alone, so closing after the
    // purchase, or staying open after a refusal, is the presenter's decision.
    CloseOnClick(no, popup);
    auto* presenter = root->AddComponent<UINotifyUpgradeSlotAddPresenter>();
    presenter->View = view;
    yes->onClick.AddListener(presenter, &UINotifyUpgradeSlotAddPresenter::ClickYes);
    return root;
}

// ---- The result.

// Bits of colour in a unit square (the effect is scaled up where it is placed).
GameObject* ConfettiTemplate(Transform* parent, const char* name, int pieces, float spread, std::uint32_t seed) {
    // Sizes are fractions of a 1 by 1 square because Make scales the copy by kEffectScale, 480. A
    // spread of 1.25 therefore becomes 600 units across, and 0.6 of that, 360, in height.
    GameObject* root = UI::CreateUiObject(name, parent, RectSpec::At(kCentre, {}, {1.0f, 1.0f}));
    constexpr Color kColours[] = {{1.0f, 0.36f, 0.40f, 1.0f}, {1.0f, 0.82f, 0.24f, 1.0f}, {0.36f, 0.86f, 0.52f, 1.0f},
                                  {0.36f, 0.70f, 1.0f, 1.0f}, {0.86f, 0.48f, 1.0f, 1.0f}};
    std::uint32_t state = seed;
    // A linear congruential generator on 32-bit unsigned values, where wrapping round is well
    // defined. The lowest bits of such a generator repeat quickly, so bits 8 to 23 are used;
    // dividing by 65535 gives 0 to 1 with both ends included. Seed 7 gives about 0.128 first,
    // which puts the shower's first piece at x = (0.128 - 0.5) * 1.25, about -0.465.
    const auto next = [&state] {  // a fixed pattern: the same picture every time
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < pieces; ++i) {
        // The braces matter: they fix the order of the two next() calls from left to right. In a
        // call with parentheses the order would be up to the compiler, and the pattern could
        // differ between builds. Each piece draws three numbers: x, y and size.
        const Vector2 at{(next() - 0.5f) * spread, (next() - 0.5f) * spread * 0.6f};
        // Between 0.018 and 0.032, which is about 8.6 to 15.4 units after scaling; pieces are 1.6
        // times as high as wide.
        const float side = 0.018f + 0.014f * next();
        UI::Image* piece = UI::CreateImage(root->transform(), "Piece", RectSpec::At(kCentre, at, {side, side * 1.6f}), "Research/Confetti",
                                           kColours[i % 5]);
        piece->SetRaycastTarget(false);
    }
    // Asleep like the popups' roots: this is an original to copy and must not show at its own
    // place in the popup.
    root->SetActive(false);
    return root;
}

GameObject* SoulTemplate(Transform* parent) {
    GameObject* root = UI::CreateUiObject("Soul", parent, RectSpec::At(kCentre, {}, {1.0f, 1.0f}));
    for (int i = 0; i < 3; ++i) {
        // Three puffs that shrink as they rise: 0.09, 0.065 and 0.04 wide, each 0.09 higher and
        // 0.02 further right than the one before. Scaled by 480 they are about 43, 31 and 19
        // units. More than three would soon reach a width of zero.
        const float side = 0.09f - 0.025f * static_cast<float>(i);
        UI::Image* puff = UI::CreateImage(root->transform(), "Puff", RectSpec::At(kCentre, {0.02f * static_cast<float>(i), 0.09f * static_cast<float>(i)},
                                                                                  {side, side}),
                                          "Research/Soul");
        puff->SetRaycastTarget(false);
    }
    root->SetActive(false);
    return root;
}

GameObject* BuildResult(Transform* parent) {
    GameObject* root = PopupRoot(Names::kResultPopupTemplate, parent);
    auto* popup = root->GetComponent<UI::Popup>();
    Transform* s = Sheet(root, {640.0f, 660.0f})->transform();
    auto* view = root->AddComponent<UICardUpgradeResultPopupView>();
    Label(s, "Title", RectSpec::At(kTop, kTop, {0.0f, -16.0f}, {560.0f, 44.0f}), "Research finished", 28, kMuted);
    view->Image = UI::CreateImage(s, "Image", RectSpec::At(kTop, kTop, {0.0f, -66.0f}, {288.0f, 288.0f}), "");
    view->Name = Label(s, "Name", RectSpec::At(kTop, kTop, {0.0f, -364.0f}, {560.0f, 46.0f}), "", 32, kInk);
    view->Result = Label(s, "Result", RectSpec::At(kTop, kTop, {0.0f, -414.0f}, {560.0f, 64.0f}), "", 52, kInk);
    Label(s, "Level Label", RectSpec::At(kTop, kTop, {-60.0f, -486.0f}, {100.0f, 52.0f}), "Lv.", 30, kMuted, TextAnchor::MiddleRight);
    view->Level = Label(s, "Level", RectSpec::At(kTop, kTop, {50.0f, -482.0f}, {120.0f, 60.0f}), "", 48, kInk, TextAnchor::MiddleLeft);
    UI::Button* ok = ColouredButton(s, Names::kResultOkButton, RectSpec::At(kBottom, kBottom, {0.0f, 24.0f}, {260.0f, 72.0f}), "OK", kGo, 32);

    auto* presenter = root->AddComponent<UICardUpgradeResultPopupPresenter>();
    presenter->View = view;
    // Holds the originals of the effects. They are part of the popup, so they go away with it and
    // need no registration.
    GameObject* effects = UI::CreateUiObject("Effect Templates", s, RectSpec::Fill());
    // Different seeds keep the three patterns from looking like cut-outs of one another. After
    // scaling, the shower is 600 wide, nearly the whole 640 sheet, while a blast covers 216 and
    // the sparkle 144, small enough to be placed around the card.
    presenter->ConfettiShowerEffect = ConfettiTemplate(effects->transform(), "Confetti Shower", 40, 1.25f, 7u);
    presenter->ConfettiBlastEffect = ConfettiTemplate(effects->transform(), "Confetti Blast", 14, 0.45f, 19u);
    presenter->ItemSparkleEffect = ConfettiTemplate(effects->transform(), "Item Sparkle", 6, 0.3f, 3u);
    presenter->SoulEffect = SoulTemplate(effects->transform());
    // Behind the card and the texts, so the result stays readable through the confetti.
    const auto anchor = [s](const char* name, Vector2 at) {
        Transform* t = UI::CreateUiObject(name, s, RectSpec::At(kCentre, at, {1.0f, 1.0f}))->transform();
        // Siblings are drawn in order, so the first lies at the back. Anchors are made after the
        // texts and would otherwise cover them. They stay children of the sheet, whose own panel
        // is drawn before its children, so the effects appear between panel and content.
        t->SetAsFirstSibling();
        return t;
    };
    presenter->ConfettiShowerPosition = anchor("Confetti Shower Position", {0.0f, 200.0f});
    presenter->ItemSparklePosition = anchor("Item Sparkle Position", {0.0f, 120.0f});
    // Blasts and souls have three anchors each, at the left, the right and the centre, where
    // shower and sparkle have one. The order of the list is the order in which a loop over it
    // would place the copies.
    presenter->ConfettiBlastPosition = {anchor("Confetti Blast Left", {-220.0f, 60.0f}), anchor("Confetti Blast Right", {220.0f, 60.0f}),
                                        anchor("Confetti Blast Centre", {0.0f, 250.0f})};
    presenter->SoulEPosition = {anchor("Soul Left", {-200.0f, 40.0f}), anchor("Soul Right", {200.0f, 80.0f}), anchor("Soul Centre", {0.0f, 180.0f})};
    // ClickOk both raises the event and closes the popup, so no CloseOnClick is added here;
    // closing by another way would skip the event that lets the next result show.
    ok->onClick.AddListener(presenter, &UICardUpgradeResultPopupPresenter::ClickOk);
    (void)popup;
    return root;
}

}  // namespace

// Call this once the world exists and before anything opens a research popup by name. Nothing is
// built here: the lambdas run later, when a template is asked for, so they read the cards as they
// are at that moment.
void RegisterCardResearchTemplates(Engine::World& world, const ResearchScreensContent& content) {
    Engine::UI::SpriteRegistry& sprites = Engine::UI::SpriteRegistry::Install(world);
    RegisterResearchSprites(sprites);
    // The content is captured by value because the lambda outlives this call, and the reference
    // passed in may be gone by the time the collection is opened. The other builders need no
    // content and capture nothing.
    world.RegisterTemplate({Names::kCollectionPopupTemplate, [content](Transform* parent) {
                                // Artwork-less cards get their generated pictures before the grid shows them.
                                if (const UICardPresenter* cards = Engine::FindObjectOfType<UICardPresenter>();
                                    cards != nullptr && cards->Model != nullptr) {
                                    // Asks for the current registry at the time of building
                                    // instead of capturing the reference above, and skips the
                                    // pictures when there is none.
                                    if (Engine::UI::SpriteRegistry* registry = Engine::UI::SpriteRegistry::Current()) {
                                        RegisterCardPictures(*registry, cards->Model->cardSettings);
                                    }
                                }
                                return BuildCollection(parent, content);
                            }});
    world.RegisterTemplate({Names::kResearchPopupTemplate, [](Transform* parent) { return BuildResearch(parent); }});
    world.RegisterTemplate({Names::kCancelPopupTemplate, [](Transform* parent) { return BuildCancelConfirmation(parent); }});
    world.RegisterTemplate({Names::kSlotAddPopupTemplate, [](Transform* parent) { return BuildSlotAddConfirmation(parent); }});
    world.RegisterTemplate({Names::kResultPopupTemplate, [](Transform* parent) { return BuildResult(parent); }});
}

}  // namespace VeldmarkStudio::Brannock
