#pragma once
// The boss bar of a stage: a named monster's name, its resistances shown one after another for a
// while, its health and a background bar that trails the health down. NamedMonsterHealthBarBridge
// on each named monster feeds it: shown 6.5 s after the monster is assembled, updated on every
// hit, hidden at its death.
#include <memory>
#include <string>
#include <vector>

#include "monsters/damage_interfaces.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class Transform;
namespace UI {
class CanvasGroup;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardProperty;
class MonsterSettings;
class ISpawnHandler;
class IMonsterSettings;
class DoDie;

// One resistance line of the bar: the effect's title and its value at the monster's level.
class UIResistanceItemPresenter final : public Engine::Component {
public:
    UIResistanceItemPresenter() = default;
    UIResistanceItemPresenter(const UIResistanceItemPresenter& other) : Engine::Component(other), Label(other.Label) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::Text> Label;
    const CardProperty* Property = nullptr;

    void SetProperty(const CardProperty* property) { Property = property; }
    // Writes "<title> <value>%" for the monster's level.
    void UpdateInfo(int level);
    [[nodiscard]] const std::string& Shown() const { return shown_; }

private:
    std::string shown_;
};

class UINamedMonsterBarView final : public Engine::Component {
public:
    UINamedMonsterBarView() = default;
    UINamedMonsterBarView(const UINamedMonsterBarView& other)
        : Engine::Component(other), ResistanceCanvasGroup(other.ResistanceCanvasGroup), Name(other.Name),
          CanvasGroup(other.CanvasGroup) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::CanvasGroup> ResistanceCanvasGroup;
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::UI::CanvasGroup> CanvasGroup;
};

class UINamedMonsterBarPresenter final : public Engine::Component {
public:
    static inline UINamedMonsterBarPresenter* Instance = nullptr;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kItemStep = 0.5f;
    static constexpr float kItemsShown = 7.5f;
    static constexpr float kItemLine = 30.0f;  // height of one resistance line

    UINamedMonsterBarPresenter() = default;
    UINamedMonsterBarPresenter(const UINamedMonsterBarPresenter& other)
        : Engine::Component(other), View(other.View), Resistance(other.Resistance), TemplateItem(other.TemplateItem),
          Health(other.Health), Background(other.Background), Name(other.Name) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Fields in declaration order.
    Engine::Ref<UINamedMonsterBarView> View;
    Engine::Ref<Engine::Transform> Resistance;  // parent of the resistance items
    std::string TemplateItem;                   // template of one item
    MonsterSettings* monsterSetting = nullptr;
    std::vector<Engine::Ref<UIResistanceItemPresenter>> ResistanceItemList;
    bool isActivate = false;
    Engine::Ref<Engine::UI::Image> Health;
    Engine::Ref<Engine::UI::Image> Background;
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<UIResistanceItemPresenter> lastItem;
    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(0.5f);
    float amount = 1.0f;  // kept for the content; nothing reads it

    [[nodiscard]] bool IsActivate() const { return isActivate; }
    // The health fill (0..1).
    void SetAmount(float value);
    // Both fills full.
    void Reset();
    // Name and one resistance item per property of the shown record.
    void UpdateInfo();
    void RunShowingItem();
    // Shows or hides the bar with a fade.
    void SetActivate(bool value);
    void SetName(const std::string& value);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    Engine::Routine ShowingItems();
    Engine::RoutineHandle showing_;
};

// On each named monster: shows the boss bar for it, keeps its health fill up to date and hides
// it at the monster's death.
class NamedMonsterHealthBarBridge final : public Engine::Component {
public:
    static constexpr float kShowDelay = 6.5f;

    NamedMonsterHealthBarBridge() = default;
    NamedMonsterHealthBarBridge(const NamedMonsterHealthBarBridge& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    IHaveHealth* haveHealth = nullptr;
    ISpawnHandler* spawnHandler = nullptr;
    IMonsterSettings* monsterSettings = nullptr;
    DoDie* doDie = nullptr;

    void OnSpawn();
    void ShowHealthBar();
    void OnDie(Engine::Vector3 position);
    void DamagedEventHandler(int damage, Engine::Vector3 hit, std::string keyValue, ProjectileSettings::GunType gunType);

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
