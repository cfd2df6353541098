/*
 * Builds the card view's object trees in code: the item template, and the popup with its list,
 * details and close button. The popup's list row refers to the item by template name, so
 * RegisterInGameCardViewTemplates has to run before the row makes its items. The builders join
 * views to their labels and presenters to their views through refs. Button presses go through
 * persistent listeners that look up the view from the pressed object.
 */
#include "cards/in_game_card_view_layout.h"

#include <string>

#include "cards/card_setting.h"
#include "cards/in_game_card_view.h"
#include "lobby/popups/add_content.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "platform/uikit/popup.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::UI {

namespace {

namespace U = Engine::UI;
using Engine::Color;
using Engine::Vector2;

// Three of these fit a row of the 600 wide list: 3 x 176, plus two gaps of 12 and 8 of padding on
// either side, make 568. Changing the width or the column count means redoing that sum.
constexpr Vector2 kItemSize{176.0f, 214.0f};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Color kPale{0.86f, 0.9f, 0.97f, 1.0f};

// The limits are tested from the highest down, since a type of 300 or more would also pass the
// lower tests. A type of 250 fails the first test, passes the second and gets the ammunition
// colour.
Color KindColor(CardSetting::CardType type) {
    const int t = static_cast<int>(type);
    if (t >= 300) return {0.36f, 0.72f, 0.45f, 1.0f};   // characters
    if (t >= 200) return {0.62f, 0.45f, 0.9f, 1.0f};    // ammunition
    if (t >= 100) return {0.9f, 0.5f, 0.28f, 1.0f};     // guns
    return {0.25f, 0.66f, 0.9f, 1.0f};                  // upgrades
}

// Children are drawn in the order they are created, so the order of the calls is part of the look.
// Every child graphic gives up its raycasts, which leaves the root's transparent image to take the
// press for the button beside it.
Engine::GameObject* BuildItem(Engine::Transform* parent) {
    Engine::GameObject* root = U::CreateUiObject("Item", parent, U::RectSpec::At({0, 1}, {0, 1}, {}, kItemSize));
    // Behind everything: the gold frame of the focused item.
    U::Image* focus = U::CreateImage(root->transform(), "Focus", U::RectSpec::Fill(-6.0f), "UI/Button", Color::white());
    focus->SetRaycastTarget(false);
    // The item's own graphic would lie under the frame, so its face is a child drawn after it.
    root->AddComponent<U::Image>("", Color::clear());
    U::CreateImage(root->transform(), "Face", U::RectSpec::Fill(), "UI/Background")->SetRaycastTarget(false);
    root->AddComponent<U::Button>();

    U::Image* icon = U::CreateImage(root->transform(), "Icon", U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -14}, {76, 76}), "UI/White");
    icon->SetRaycastTarget(false);
    U::Text* title = U::CreateText(root->transform(), "Title", U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -96}, {166, 30}), "", 19, Color::white());
    title->SetRaycastTarget(false);
    U::CreateText(root->transform(), "Level Caption", U::RectSpec::At({0, 1}, {0, 1}, {12, -128}, {46, 26}), "LV", 17, kPale,
                  U::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    U::Text* level = U::CreateText(root->transform(), "Level", U::RectSpec::At({0, 1}, {0, 1}, {46, -128}, {60, 26}), "", 21, kGold,
                                   U::TextAnchor::MiddleLeft);
    level->SetRaycastTarget(false);
    U::Image* back = U::CreateImage(root->transform(), "Stack Back", U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 44}, {150, 16}),
                                    "UI/Background");
    back->SetRaycastTarget(false);
    // Parented to the bar's back and stretched over it, so moving or resizing the back carries the
    // fill along.
    U::Image* fill = U::CreateImage(back->transform(), "Fill", U::RectSpec::Fill(), "UI/Fill");
    // A horizontally filled image turns the fraction from ItemView::UpdateView into a bar length:
    // 0.5 covers 75 of the 150 units.
    fill->SetType(U::ImageType::Filled);
    fill->SetFillMethod(U::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    U::Text* percent = U::CreateText(root->transform(), "Percent", U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 12}, {150, 26}), "", 18,
                                     kPale);
    percent->SetRaycastTarget(false);

    auto* view = root->AddComponent<MVP::InGameCardView::ItemView>();
    view->Icon = icon;
    view->Title = title;
    view->Slider = fill;
    view->Level = level;
    view->Percent = percent;
    // Persistent wiring: it follows the item into every copy.
    root->GetComponent<U::Button>()->onClick.AddPersistentListener([](Engine::GameObject& self) {
        // Looks the view up on the pressed object. Capturing the view variable above would tie
        // every copy's button to the template's own view.
        if (auto* v = self.GetComponent<MVP::InGameCardView::ItemView>()) v->Select();
    });
    auto* presenter = root->AddComponent<MVP::InGameCardView::ItemPresenter>();
    presenter->View = view;
    presenter->FocusEffect = focus->gameObject();
    // Starts hidden; ItemPresenter::Focus shows the frame when the popup selects the item.
    focus->gameObject()->SetActive(false);
    return root;
}

}  // namespace

// Does nothing without a current sprite registry, so the registry has to exist first. Cards that
// share a sprite name share one tile, coloured by the first of them in the list.
void RegisterCardPictures(std::span<CardSetting* const> cards) {
    U::SpriteRegistry* registry = U::SpriteRegistry::Current();
    if (registry == nullptr) return;
    for (const CardSetting* card : cards) {
        if (card == nullptr || card->Sprite().empty() || registry->Find(card->Sprite()) != U::kNoSprite) continue;
        U::SpriteDef d;
        d.name = card->Sprite();
        d.source = U::SpriteSource::Generated;
        d.shape = U::SpriteShape::RoundedRectangle;
        // The same 76 by 76 as the icon rectangle in BuildItem, so the native size set by ItemView
        // matches the layout.
        d.size = {76.0f, 76.0f};
        d.color = KindColor(card->Type());
        d.cornerRadius = 14.0f;
        d.borderColor = Color(1.0f, 1.0f, 1.0f, 0.85f);
        d.borderWidth = 3.0f;
        registry->Register(std::move(d));
    }
}

void RegisterInGameCardViewTemplates(Engine::World& world) {
    if (world.FindTemplate(kInGameCardViewItemTemplate) == nullptr) {
        // The lambda captures nothing, so the world can keep it and call it long after this
        // function has returned.
        world.RegisterTemplate({kInGameCardViewItemTemplate, [](Engine::Transform* parent) { return BuildItem(parent); }});
    }
    // Outside the check above on purpose of order: pictures are looked over on each call, so cards
    // that joined the list since the last one still get a tile.
    RegisterCardPictures(GlobalDataController::SelectAbleAllCard);
}

// Leaves PopupPresenter::CardSettings empty; the cards have to be supplied before the list row
// completes. The presenter's popup ref is not set here either, and its Awake finds the Popup on
// this root.
Engine::GameObject* BuildInGameCardViewPopup(Engine::Transform* parent) {
    using namespace MVP::InGameCardView;
    Engine::GameObject* root = U::CreateUiObject("InGameCardView Popup", parent, U::RectSpec::At({0.5f, 0.5f}, {}, {1040, 620}));
    root->AddComponent<U::Image>("UI/Panel");
    root->AddComponent<U::Popup>();
    U::CreateText(root->transform(), "Heading", U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -14}, {600, 44}), "CARDS IN PLAY", 32, kGold);

    U::GridLayoutGroup* grid = nullptr;
    // The list ends 554 units up a popup 620 high, which leaves 66 for the heading; that takes 58
    // with its offset.
    U::ScrollRect* scroll = U::CreateScrollView(root->transform(), "Cards", U::RectSpec::At({0, 0}, {0, 0}, {24, 24}, {600, 530}), &grid);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    grid->SetFitContentSize(false);  // the list row sizes itself for the cards listed
    grid->SetCellSize(kItemSize);
    grid->SetSpacing({12, 12});
    grid->SetPadding({8, 8, 8, 8});
    grid->SetConstraint(U::GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    // Sits on the scroll content because PopupPresenter::CardsUpdate searches for the items
    // beneath the row's own object.
    auto* row = scroll->content()->gameObject()->AddComponent<UI::AddContent>();
    row->ItemTemplate = kInGameCardViewItemTemplate;
    row->CurrentContentCount = 20;

    // Across the popup, 24 margin, 600 list, 16 gap, 376 details and 24 margin add up to 1040, so
    // widening one side means narrowing the other.
    Engine::GameObject* details = U::CreateUiObject("Details", root->transform(), U::RectSpec::At({1, 0}, {1, 0}, {-24, 24}, {376, 530}));
    details->AddComponent<U::Image>("UI/Background", Color(1.0f, 1.0f, 1.0f, 0.5f));
    U::Text* name = U::CreateText(details->transform(), "Name", U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -18}, {340, 44}), "", 30, kGold);
    U::Text* stack = U::CreateText(details->transform(), "StackCount", U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -66}, {340, 34}), "", 24,
                                   Color::white());
    // Ends 412 units below the panel's top, while the close button begins at 456, so 44 units are
    // left for a taller text box.
    U::Text* description = U::CreateText(details->transform(), "Description", U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -112}, {330, 300}),
                                         "", 21, kPale, U::TextAnchor::UpperLeft);
    description->SetWrap(true);
    U::Button* close = U::CreateButton(details->transform(), kCloseButtonName, U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 18}, {200, 56}),
                                       "CLOSE", "UI/Button", 26);

    auto* view = root->AddComponent<PopupView>();
    view->Name = name;
    view->StackCount = stack;
    view->Description = description;
    // Persistent wiring: the popup opened is a copy of this template.
    close->onClick.AddPersistentListener([](Engine::GameObject& self) {
        // The button lies under Details while the view is on the popup root, hence the search
        // through the parents.
        if (auto* v = self.GetComponentInParent<PopupView>()) v->ClickClose();
    });
    auto* presenter = root->AddComponent<PopupPresenter>();
    presenter->View = view;
    presenter->AddContent = row;
    return root;
}

}  // namespace VeldmarkStudio::Brannock::UI
