#pragma once
// The stage's pool of floating damage-number managers. Every object with health carries a bridge
// that owns one manager for as long as it lives; the managers are made in advance and handed out
// by activation, so a hit never makes a text object. A manager is free exactly while its object
// is inactive.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class DamageTextManager;
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class AllTextDamageManager final : public Engine::Component {
public:
    static inline AllTextDamageManager* Instance = nullptr;
    static constexpr std::string_view kManagerName = "TextDamageUI";
    static constexpr std::string_view kTemplateName = "TextDamageManager";

    AllTextDamageManager() = default;
    AllTextDamageManager(const AllTextDamageManager& other)
        : Engine::Component(other), Template(other.Template), MaxUICount(other.MaxUICount) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // The registered template of one manager with its canvas; copied MaxUICount times when the
    // pool wakes.
    std::string Template = std::string(kTemplateName);
    std::vector<Engine::DamageTextManager*> managerList;
    std::deque<Engine::DamageTextManager*> managerQueue;
    int MaxUICount = 15;
    int namingCount = 0;

    // A free manager, activated; when every one is taken the pool grows by one (and says so).
    [[nodiscard]] Engine::DamageTextManager* GetTextDamageManager();
    // A copy of `from` under `parent`, named "<name> <next count>", with its local pose reset.
    Engine::GameObject* Make(Engine::Transform* parent, std::string_view templateName, std::string_view name);
    void InitMake();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine DeactivateAtEndOfFrame();
};

}  // namespace VeldmarkStudio::Brannock
