#pragma once
// The player's bodies, one per character type in model-type order (and optionally a second body
// per character); exactly the selected one is shown.
#include <memory>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

class CardSetting;

class CharacterModelController final : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> Models;
    std::vector<Engine::Ref<Engine::GameObject>> Models2;  // may be empty

    // Shows Models[index] (and Models2[index]) and hides the rest. `index` is the character card
    // type - 300 and must be inside the lists.
    void ChangedCharacter(int index);
    void Swap(int type) { ChangedCharacter(type); }
    // The body shown now, or nullptr.
    [[nodiscard]] Engine::GameObject* Current() const;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

namespace Player {

// Always shows the fourth body, whatever card it is given (kept as the content uses it).
class CharacterSwaper final : public Engine::Component {
public:
    Engine::Ref<CharacterModelController> Model;
    void Swap(const CardSetting& cardSetting);

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace Player
}  // namespace VeldmarkStudio::Brannock
