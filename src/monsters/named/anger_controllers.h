#pragma once
// The named monsters' own reactions to anger, one component per named monster on its template:
// in anger an effect burns on the monster and its navigation agent runs at angrySpeed; calm, the
// effect goes and the agent is back at the speed it had. Diogo also throws faster in anger.
#include <memory>
#include <string>

#include "monsters/anger_controller.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class NavMeshAgent;
}

namespace VeldmarkStudio::Brannock {

class AngerControllerBase : public Engine::Component, public IAngerController {
public:
    static constexpr const char* kDefaultEffect = "FX_AngerAura";

    void SetActiveAnger(bool value) override;
    [[nodiscard]] IFiniteStateMachine* FSM() const override { return mFSM; }
    // Joined to the monster's machine once it is assembled: the agent's speed then is the
    // record's, the one anger returns to.
    void SetFSM(IFiniteStateMachine* fsm) override;

    // Fields in declaration order.
    std::string AngerEffectTemplate = kDefaultEffect;
    IFiniteStateMachine* mFSM = nullptr;
    Engine::Ref<Engine::GameObject> AngerEffect;
    Engine::NavMeshAgent* navMeshAgent = nullptr;
    float defaultSpeed = 0.0f;
    float angrySpeed;

protected:
    explicit AngerControllerBase(float angry) : angrySpeed(angry) {}
    AngerControllerBase(const AngerControllerBase& other)
        : Engine::Component(other), AngerEffectTemplate(other.AngerEffectTemplate), angrySpeed(other.angrySpeed) {}
    void Awake() override;
    // What a kind does besides the effect and the speed.
    virtual void OnAnger(bool /*value*/) {}
};

#define BRANNOCK_ANGER_CONTROLLER(Name, Speed)                                                                   \
    class Name final : public AngerControllerBase {                                                              \
    public:                                                                                                      \
        Name() : AngerControllerBase(Speed) {}                                                                   \
        Name(const Name& other) = default;                                                                       \
        [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }     \
    };

BRANNOCK_ANGER_CONTROLLER(JeffAngerController, 10.0f)
BRANNOCK_ANGER_CONTROLLER(AtlasAngerController, 12.0f)
BRANNOCK_ANGER_CONTROLLER(GloverAngerController, 10.0f)
BRANNOCK_ANGER_CONTROLLER(SerenaAngerController, 11.0f)
BRANNOCK_ANGER_CONTROLLER(ToddAngerController, 10.0f)
BRANNOCK_ANGER_CONTROLLER(JamieAngerController, 10.0f)
BRANNOCK_ANGER_CONTROLLER(WebsterAngerController, 10.0f)
BRANNOCK_ANGER_CONTROLLER(RonaldAngerController, 10.0f)

#undef BRANNOCK_ANGER_CONTROLLER

// Diogo throws every angryAttackSpeed seconds in anger and at its own delay when calm.
class DiogoAngerController final : public AngerControllerBase {
public:
    DiogoAngerController() : AngerControllerBase(8.0f) {}
    DiogoAngerController(const DiogoAngerController& other) = default;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    float defaultAttackSpeed = 0.0f;
    float angryAttackSpeed = 1.5f;
    bool isFirst = true;

protected:
    void OnAnger(bool value) override;
};

// Adds the controller of a named identity (1000..1008) to `monster`; nullptr for others.
IAngerController* AddAngerController(Engine::GameObject& monster, int monsterId);

}  // namespace VeldmarkStudio::Brannock
