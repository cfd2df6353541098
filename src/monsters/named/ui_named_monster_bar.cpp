/*
 * Shows one shared boss bar for the named monsters and lists their resistances for a while.
 * NamedMonsterHealthBarBridge sits on the monster and turns its spawn, damage and death events
 * into calls on UINamedMonsterBarPresenter::Instance. The presenter fills in the name, creates the
 * resistance items asleep, and leaves it to the ShowingItems routine to reveal, hide and destroy
 * them. Meanwhile its Update lets the background fill trail behind the health fill.
 */
#include "monsters/named/ui_named_monster_bar.h"

#include <cmath>

#include "cards/card_property.h"
#include "monsters/health/do_die.h"
#include "monsters/monster_parts.h"
#include "monsters/monster_settings.h"
#include "platform/math/mathf.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

namespace {

void FadeGroup(Engine::UI::CanvasGroup* group, bool in, float seconds) {
    if (group == nullptr) return;
    // An older fade left running would fight over the same alpha. The group then snaps to the
    // start of the fade, so each call plays it in full, whatever the alpha was.
    Engine::Tween::KillTweensOf(group);
    group->SetAlpha(in ? 0.0f : 1.0f);
    Engine::Tween::Fade(group, in ? 1.0f : 0.0f, seconds);
}

// The resistance heading titles the list under it: with nothing listed it stays away, and it
// fades out from where it is, so one already gone does not flash back.
void FadeHeading(Engine::UI::CanvasGroup* heading, bool in, bool anyItems, float seconds) {
    if (heading == nullptr) return;
    if (in && anyItems) {
        FadeGroup(heading, true, seconds);
        return;
    }
    Engine::Tween::KillTweensOf(heading);
    // A request to show an empty list ends here as well, with the heading put to 0 at once and no
    // fade.
    if (in || heading->alpha() <= 0.0f) {
        heading->SetAlpha(0.0f);
        return;
    }
    Engine::Tween::Fade(heading, 0.0f, seconds);
}

}  // namespace

// ---------------------------------------------------------------- resistance item

void UIResistanceItemView::UpdateInfo(const std::string& name, const std::string& description, const std::string& icon) {
    if (Engine::UI::Text* t = Name.get()) t->SetText(name);
    if (Engine::UI::Text* t = Description.get()) t->SetText(description);
    // An empty icon name leaves the sprite already on the image.
    if (Engine::UI::Image* i = Icon.get(); i != nullptr && !icon.empty()) i->SetSprite(icon);
}

void UIResistanceItemView::SetActivate(bool value) {
    FadeGroup(CanvasGroup.get(), value, UINamedMonsterBarPresenter::kFadeSeconds);
}

void UIResistanceItemPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<UIResistanceItemView>();
}

void UIResistanceItemPresenter::UpdateInfo(int level) {
    // The property must be set before this call, as the bar's UpdateInfo does; without one the
    // item keeps its old text.
    if (cardProperty == nullptr) return;
    const std::string name =
        cardProperty->Title().empty() ? CardProperty::TypeName(cardProperty->Type()) : cardProperty->Title();
    const std::string description = std::to_string(cardProperty->GetValueByUpdatedLevel(level)) + "%";
    // The joined line is kept even when there is no view to receive the two parts.
    shown_ = name + " " + description;
    if (UIResistanceItemView* view = View.get()) view->UpdateInfo(name, description, cardProperty->Icon());
}

void UIResistanceItemPresenter::SetActivate(bool value) {
    if (UIResistanceItemView* view = View.get()) view->SetActivate(value);
}

// ---------------------------------------------------------------- the bar

void UINamedMonsterBarPresenter::Awake() {
    // The bar that woke last is the one the bridges reach.
    Instance = this;
    if (UINamedMonsterBarView* view = View.get()) {
        if (Engine::UI::CanvasGroup* group = view->CanvasGroup.get()) group->SetAlpha(0.0f);
        if (Engine::UI::CanvasGroup* heading = view->ResistanceCanvasGroup.get()) heading->SetAlpha(0.0f);
    }
}

void UINamedMonsterBarPresenter::OnDestroy() {
    // The check keeps an old bar from clearing the Instance of a newer one that has already taken
    // its place.
    if (Instance == this) Instance = nullptr;
}

void UINamedMonsterBarPresenter::Update() {
    if (!isActivate) return;
    Engine::UI::Image* health = Health.get();
    Engine::UI::Image* background = Background.get();
    if (health == nullptr || background == nullptr) return;
    // Each frame closes 5% of the gap to the health fill: with health at 0.5, a background at 1.0
    // goes to 0.975, then to about 0.951. It stands still once the bar is deactivated.
    background->SetFillAmount(Engine::Mathf::Lerp(health->fillAmount(), background->fillAmount(), 0.95f));
}

void UINamedMonsterBarPresenter::SetAmount(float value) {
    if (Engine::UI::Image* health = Health.get()) health->SetFillAmount(value);
}

void UINamedMonsterBarPresenter::Reset() {
    if (Engine::UI::Image* health = Health.get()) health->SetFillAmount(1.0f);
    if (Engine::UI::Image* background = Background.get()) background->SetFillAmount(1.0f);
}

void UINamedMonsterBarPresenter::SetName(const std::string& value) {
    if (Engine::UI::Text* name = Name.get()) name->SetText(value);
}

// Adds one sleeping item per property to ResistanceItemList. A suspended ShowingItems may be
// walking that list, and growing it can invalidate its iterators, so RunShowingItem must follow
// before that routine resumes.
void UINamedMonsterBarPresenter::UpdateInfo() {
    if (monsterSetting == nullptr) return;
    SetName(monsterSetting->Name());
    Engine::Transform* parent = Resistance.get();
    for (const CardProperty* property : monsterSetting->Propertys()) {
        Engine::GameObject* item = TemplateItem.empty() ? nullptr : Engine::Instantiate(TemplateItem, parent);
        // An empty template name or a failed instantiation skips this property; the others are
        // still listed.
        if (item == nullptr) continue;
        auto* presenter = item->GetComponent<UIResistanceItemPresenter>();
        if (presenter == nullptr) presenter = item->AddComponent<UIResistanceItemPresenter>();
        presenter->SetProperty(property);
        presenter->UpdateInfo(monsterSetting->Level());
        // One line under the other.
        if (auto* rect = item->GetComponent<Engine::UI::RectTransform>()) {
            const Engine::Vector2 at = rect->anchoredPosition();
            // The list does not hold this item yet, so its size is the line number: on an empty
            // list the first item stays in place, the second moves down by one kItemLine and the
            // third by two.
            rect->SetAnchoredPosition({at.x, at.y - kItemLine * static_cast<float>(ResistanceItemList.size())});
        }
        // ShowingItems wakes the items one at a time, so they must start asleep.
        item->SetActive(false);
        ResistanceItemList.emplace_back(presenter);
        lastItem = presenter;
    }
}

void UINamedMonsterBarPresenter::RunShowingItem() {
    // Two routines on the same list would hide and destroy each other's items.
    if (IsCoroutineRunning(showing_)) StopCoroutine(showing_);
    showing_ = StartCoroutine(ShowingItems(), "ShowingItems");
}

// The heading comes after one WFS wait and each item after one more, so with three items the last
// appears after four. All stay for kItemsShown, are put to sleep together, and after another wait
// are destroyed and dropped from the list.
Engine::Routine UINamedMonsterBarPresenter::ShowingItems() {
    co_await WFS;
    Engine::UI::CanvasGroup* heading = View.get() != nullptr ? View.get()->ResistanceCanvasGroup.get() : nullptr;
    FadeHeading(heading, true, !ResistanceItemList.empty(), kFadeSeconds);
    for (auto& item : ResistanceItemList) {
        co_await WFS;
        // An item may have been destroyed during the waits, so each reference is checked again
        // before use.
        if (UIResistanceItemPresenter* p = item.get()) {
            p->gameObject()->SetActive(true);
            p->SetActivate(true);
        }
    }
    co_await Engine::Wait::Seconds(kItemsShown);
    FadeHeading(heading, false, !ResistanceItemList.empty(), kFadeSeconds);
    for (auto& item : ResistanceItemList) {
        if (UIResistanceItemPresenter* p = item.get()) p->gameObject()->SetActive(false);
    }
    co_await WFS;
    for (auto& item : ResistanceItemList) {
        if (UIResistanceItemPresenter* p = item.get()) Engine::Object::Destroy(p->gameObject());
    }
    ResistanceItemList.clear();
    lastItem = nullptr;
}

// This does not stop ShowingItems: after a death the routine still runs to its end and cleans up
// the items.
void UINamedMonsterBarPresenter::SetActivate(bool value) {
    isActivate = value;
    if (UINamedMonsterBarView* view = View.get()) {
        FadeGroup(view->CanvasGroup.get(), value, kFadeSeconds);
        FadeHeading(view->ResistanceCanvasGroup.get(), value, !ResistanceItemList.empty(), kFadeSeconds);
    }
}

// ---------------------------------------------------------------- bridge

void NamedMonsterHealthBarBridge::Awake() {
    // Each part is optional. Without a spawn handler this bridge does not raise the bar on its
    // own, without DoDie it does not lower it, and without health it passes on no damage.
    haveHealth = GetComponent<IHaveHealth>();
    spawnHandler = GetComponent<ISpawnHandler>();
    monsterSettings = GetComponent<IMonsterSettings>();
    doDie = GetComponent<DoDie>();
    if (spawnHandler != nullptr) spawnHandler->SpawnEvent().AddListener(this, &NamedMonsterHealthBarBridge::OnSpawn);
    if (doDie != nullptr) doDie->OnDieEvent.AddListener(this, &NamedMonsterHealthBarBridge::OnDie);
    if (haveHealth != nullptr) {
        haveHealth->GetDamagedEvent().AddListener(this, &NamedMonsterHealthBarBridge::DamagedEventHandler);
    }
}

void NamedMonsterHealthBarBridge::OnSpawn() { Invoke([this] { ShowHealthBar(); }, kShowDelay); }

void NamedMonsterHealthBarBridge::ShowHealthBar() {
    UINamedMonsterBarPresenter* bar = UINamedMonsterBarPresenter::Instance;
    if (bar == nullptr || monsterSettings == nullptr) return;
    // OnDie is the bridge's only way to put the bar away. If it has already run during the delay,
    // a bar raised now would stay up.
    if (doDie != nullptr && doDie->isZero) return;  // died before its bar came up
    // UpdateInfo reads monsterSetting and fills the list that RunShowingItem then walks, so these
    // calls keep this order. Reset clears the fills left by the previous monster.
    bar->monsterSetting = monsterSettings->GetMonsterSettings();
    bar->UpdateInfo();
    bar->RunShowingItem();
    bar->SetActivate(true);
    bar->Reset();
}

void NamedMonsterHealthBarBridge::OnDie(Engine::Vector3) {
    if (UINamedMonsterBarPresenter* bar = UINamedMonsterBarPresenter::Instance) bar->SetActivate(false);
}

void NamedMonsterHealthBarBridge::DamagedEventHandler(int, Engine::Vector3, std::string, ProjectileSettings::GunType) {
    UINamedMonsterBarPresenter* bar = UINamedMonsterBarPresenter::Instance;
    // A maximum of zero or less is turned away before the division. The casts keep the fraction:
    // 30 of 120 gives 0.25.
    if (bar == nullptr || haveHealth == nullptr || haveHealth->MaxHealth() <= 0) return;
    bar->SetAmount(static_cast<float>(haveHealth->Health()) / static_cast<float>(haveHealth->MaxHealth()));
}

}  // namespace VeldmarkStudio::Brannock
