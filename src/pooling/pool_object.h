#pragma once
// What every pooled copy carries: a component that says whether it is in use and restarts or
// parks itself when the pool hands it out or takes it back.
//
// Inside a class that implements IPoolObject the member PoolObjectState() hides the enumeration's
// name: spell the type Brannock::PoolObjectState there (PoolObjectState::Spwaned still finds the
// enumeration). A component implementing it inherits two GetComponent templates; bring the
// component's one in with `using Engine::Component::GetComponent;`.
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock {

enum class PoolObjectState : int { Despwaned = 0, Spwaned = 1 };

class IPoolObject {
public:
    [[nodiscard]] virtual Brannock::PoolObjectState PoolObjectState() const = 0;
    // The component of type T on the pooled copy's own object, or nullptr.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        const auto* self = dynamic_cast<const Engine::Component*>(this);
        return self != nullptr ? self->GetComponent<T>() : nullptr;
    }
    // Handed out at a place (the pool has already moved the copy there).
    virtual void Spwan(Engine::Vector3 position) = 0;
    // Handed out where it stands.
    virtual void Spwan() = 0;
    // Taken back (the pool has already deactivated the copy).
    virtual void Despwan() = 0;
    // Made by a pool and given its pool name; a copy that answers to another name while it shows
    // takes that name here, so handing it out never renames (and allocates) in play.
    virtual void Pooled() {}

protected:
    ~IPoolObject() = default;
};

}  // namespace VeldmarkStudio::Brannock
