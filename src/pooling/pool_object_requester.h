#pragma once
// Developer tool for trying pools by hand: A makes a pool of ten copies of the second template,
// D throws one of them somewhere near the origin at a random turn.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/component.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class PoolObjectRequester final : public Engine::Component {
public:
    static constexpr int kPoolSize = 10;

    // Object templates by name; the keys use the second one.
    std::vector<std::string> Templates;
    // Where the pool's root goes (the manager's object when null).
    Engine::Transform* Parent = nullptr;

    // What the keys do, callable without a keyboard.
    void MakeRequestedPool();
    void SpawnRequested();

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override;

private:
    // The template the keys use, or nullptr (with a warning) when there is none or no manager.
    [[nodiscard]] const std::string* RequestedTemplate() const;
};

}  // namespace VeldmarkStudio::Brannock
