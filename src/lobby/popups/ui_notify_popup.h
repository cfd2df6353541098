#pragma once
// The one-line notice ("Not enough coin." and its kin): opened by type, it shows its text and
// closes itself two seconds later.
#include <array>
#include <cstdint>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class World;
namespace UI {
class Popup;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class UINotifyPopupModel {
public:
    enum class Type : std::int32_t {
        NotEnoughCoin = 0,
        NotEnoughGem = 1,
        NotEnoughEnergy = 2,
        SlotIsMax = 3,
        SlotIsFull = 4,
        EnergyIsFull = 5,
        CantBoostAds = 6,
    };
    static constexpr int kTypeCount = 7;

    class Data {
    public:
        Data();
        std::array<std::string, kTypeCount> Descriptions;
    };
    Data data;

    // The text of `type`; an unknown number gives an empty text.
    [[nodiscard]] const std::string& Description(Type type) const;
};

class UINotifyPopupView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> Description;
};

class UINotifyPopupPresenter final : public Engine::Component {
public:
    static constexpr float kShownSeconds = 2.0f;
    // The type the next opened notice shows: the openers write it just before opening, as they
    // would write it into the popup template.
    static inline UINotifyPopupModel::Type NextType = UINotifyPopupModel::Type::NotEnoughCoin;

    UINotifyPopupPresenter() = default;
    UINotifyPopupPresenter(const UINotifyPopupPresenter& other) : Engine::Component(other), View(other.View), Type(other.Type) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<UINotifyPopupView> View;
    UINotifyPopupModel Model;
    UINotifyPopupModel::Type Type = UINotifyPopupModel::Type::NotEnoughCoin;

protected:
    void OnEnable() override;
};

inline constexpr const char* kNotifyPopupTemplate = "Notify Popup";
// Registers the notice's template (once per world).
void RegisterNotifyPopupTemplate(Engine::World& world);

}  // namespace VeldmarkStudio::Brannock
