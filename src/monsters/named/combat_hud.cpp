/*
 * Builds the boss bar and the air-strike gauge as object trees under a canvas and wires their
 * views and presenters by reference. Both builders follow the same order: create the root, put it
 * to sleep, add the parts, fill in the references, then wake it, because the Awake methods read
 * those references. The returned presenter is the handle for driving the finished widget. The boss
 * bar also needs the resistance item template, which it registers first.
 */
#include "monsters/named/combat_hud.h"

#include "monsters/named/anger_gauge.h"
#include "monsters/named/ui_named_monster_bar.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::UI::RectSpec;
using Engine::Vector2;

// The Filled type with a horizontal fill is what lets SetFillAmount show a share of the width:
// 0.25 draws a quarter of the bar.
Engine::UI::Image* Bar(Engine::Transform* parent, const char* name, Engine::Color color) {
    Engine::UI::Image* image = Engine::UI::CreateImage(parent, name, RectSpec::Fill(4.0f), "", color);
    image->SetType(Engine::UI::ImageType::Filled);
    image->SetFillMethod(Engine::UI::FillMethod::Horizontal);
    return image;
}

}  // namespace

void RegisterResistanceItemTemplate(Engine::World& world) {
    // Every call of BuildNamedMonsterBar comes through here, so a second bar in the same world
    // finds the template and leaves it alone.
    if (world.FindTemplate(kResistanceItemTemplate) != nullptr) return;
    // The builder captures nothing and works from the parent it is given, so it can run long after
    // this function has returned. The item gets a presenter and a label but no
    // UIResistanceItemView, so the presenter's calls to its view are skipped and the item appears
    // through its object's active state.
    world.RegisterTemplate({kResistanceItemTemplate, [](Engine::Transform* parent) {
                                Engine::GameObject* item = Engine::UI::CreateUiObject(
                                    kResistanceItemTemplate, parent, RectSpec::At({0.5f, 1.0f}, {}, {360.0f, 30.0f}));
                                auto* presenter = item->AddComponent<UIResistanceItemPresenter>();
                                presenter->Label = Engine::UI::CreateText(item->transform(), "Label", RectSpec::Fill(), "", 22,
                                                                          Engine::Color{1.0f, 0.85f, 0.4f, 1.0f});
                                return item;
                            }});
}

UINamedMonsterBarPresenter* BuildNamedMonsterBar(Engine::Transform* canvas) {
    // The presenter later instantiates its items by this template's name, so the name must be
    // known to the current world before the first monster is shown.
    RegisterResistanceItemTemplate(Engine::World::Current());
    Engine::GameObject* root =
        Engine::UI::CreateUiObject("NamedMonsterBar", canvas, RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {640.0f, 160.0f}));
    // Built asleep so the components wake with their parts in place.
    root->SetActive(false);
    auto* group = root->AddComponent<Engine::UI::CanvasGroup>();
    auto* view = root->AddComponent<UINamedMonsterBarView>();
    view->CanvasGroup = group;
    view->Name = Engine::UI::CreateText(root->transform(), "Name", RectSpec::At({0.5f, 1.0f}, {0.0f, -18.0f}, {600.0f, 36.0f}), "", 30);

    Engine::UI::Image* frame = Engine::UI::CreateImage(root->transform(), "Frame",
                                                       RectSpec::At({0.5f, 1.0f}, {0.0f, -58.0f}, {600.0f, 28.0f}), "",
                                                       Engine::Color{0.08f, 0.08f, 0.08f, 0.85f});
    // Background is created before Health so that the health fill lies over it; what sticks out
    // behind a shrinking Health is the damage just taken.
    Engine::UI::Image* background = Bar(frame->transform(), "Background", Engine::Color{0.95f, 0.85f, 0.85f, 1.0f});
    Engine::UI::Image* health = Bar(frame->transform(), "Health", Engine::Color{0.85f, 0.1f, 0.1f, 1.0f});

    Engine::GameObject* heading = Engine::UI::CreateUiObject("ResistanceHeading", root->transform(),
                                                             RectSpec::At({0.5f, 1.0f}, {0.0f, -100.0f}, {600.0f, 30.0f}));
    // The heading has a group of its own, so it can fade apart from the whole bar, whose group
    // sits on the root.
    auto* headingGroup = heading->AddComponent<Engine::UI::CanvasGroup>();
    Engine::UI::CreateText(heading->transform(), "Title", RectSpec::Fill(), "RESISTANCE", 20);
    view->ResistanceCanvasGroup = headingGroup;
    Engine::GameObject* items = Engine::UI::CreateUiObject("Resistance", root->transform(),
                                                           RectSpec::At({0.5f, 1.0f}, {0.0f, -130.0f}, {600.0f, 30.0f}));

    auto* presenter = root->AddComponent<UINamedMonsterBarPresenter>();
    presenter->View = view;
    // New items are parented here, beside the heading and not inside it, so the heading's fade
    // leaves them alone.
    presenter->Resistance = items->transform();
    presenter->TemplateItem = kResistanceItemTemplate;
    presenter->Health = health;
    presenter->Background = background;
    presenter->Name = view->Name.get();
    // Waking runs the presenter's Awake, which makes this bar the shared Instance and sets both
    // groups to alpha 0. The bar therefore stays unseen until SetActivate(true).
    root->SetActive(true);
    return presenter;
}

AngerGaugePresenter* BuildAngerGauge(Engine::Transform* canvas) {
    Engine::GameObject* root =
        Engine::UI::CreateUiObject("AngerGauge", canvas, RectSpec::At({1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 84.0f}, {220.0f, 120.0f}));
    root->SetActive(false);
    auto* view = root->AddComponent<AngerGaugeView>();
    Engine::UI::Image* frame = Engine::UI::CreateImage(root->transform(), "ProgressBarRoot",
                                                       RectSpec::At({0.5f, 1.0f}, {0.0f, -14.0f}, {200.0f, 20.0f}), "",
                                                       Engine::Color{0.1f, 0.1f, 0.1f, 0.85f});
    // The pulse scales the frame, so the fill and the flash, both its children, grow with it.
    view->ProgressBarRoot = frame->transform();
    view->ProgressBar = Bar(frame->transform(), "ProgressBar", Engine::Color{1.0f, 0.6f, 0.1f, 1.0f});
    Engine::GameObject* flash = Engine::UI::CreateUiObject("Flash", frame->transform(), RectSpec::Fill());
    Engine::UI::CreateImage(flash->transform(), "Glow", RectSpec::Fill(), "", Engine::Color{1.0f, 1.0f, 0.7f, 0.6f});
    // This has to be the first entry in Effects: SetProgress flashes the front one on a hit. The
    // group on the parent object fades the Glow image under it.
    view->Effects.emplace_back(flash->AddComponent<Engine::UI::CanvasGroup>());

    Engine::UI::Button* button = Engine::UI::CreateButton(root->transform(), "BtnClick",
                                                          RectSpec::At({0.5f, 0.0f}, {0.0f, 40.0f}, {200.0f, 70.0f}), "AIR STRIKE");
    // ActivateTween looks for this group on the button's object to dim it to 0.02 and to stop it
    // from taking raycasts.
    button->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
    view->BtnClick = button;
    Engine::UI::Image* icon = Engine::UI::CreateImage(button->transform(), "Icon",
                                                      RectSpec::At({0.0f, 0.5f}, {-34.0f, 0.0f}, {40.0f, 40.0f}), "",
                                                      Engine::Color{1.0f, 0.3f, 0.1f, 1.0f});
    // The icon is a child of the button, so it is dimmed along with it while its own scale pulses
    // separately.
    view->Icons.emplace_back(icon->gameObject());

    auto* presenter = root->AddComponent<AngerGaugePresenter>();
    presenter->View = view;
    // Only now do the Awake methods run: the view connects BtnClick and goes dead, and the
    // presenter subscribes to ClickEvent and draws the empty gauge.
    root->SetActive(true);
    return presenter;
}

}  // namespace VeldmarkStudio::Brannock
