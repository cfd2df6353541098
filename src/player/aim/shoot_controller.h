#pragma once
// A stand-alone test shooter: 0.2 s after it starts, and every 0.2 s after that, it takes a
// projectile from the stage's pool at its locator and pushes it forward with force `speed`.
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace VeldmarkStudio::Brannock {

class ShootController final : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> spawnLocator;  // this object's transform when not set
    std::string projectileTemplate = "Projectile_Bullet";
    float speed = 1000.0f;
    float interval = 0.2f;

    void ShootOnce();

protected:
    void Start() override;

private:
    Engine::Routine Repeat();
};

}  // namespace VeldmarkStudio::Brannock
