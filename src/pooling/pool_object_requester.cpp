/*
 * Turns key presses into pool requests for the template that RequestedTemplate picks, once it has
 * checked that there is one and that a manager exists. The pool has to be made first, since a
 * spawn without one yields nothing.
 */
#include "pooling/pool_object_requester.h"

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/random/random.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock {

namespace {

// Whole numbers from lo to hi, both included.
float WholeBetween(int lo, int hi) { return static_cast<float>(Engine::Random::Range(lo, hi + 1)); }

}  // namespace

// The pointer leads into Templates, so it holds only until that vector changes. A non-null result
// also tells the callers that Instance is set.
const std::string* PoolObjectRequester::RequestedTemplate() const {
    if (Templates.size() < 2) {
        Engine::Debug::LogWarning("[PoolObjectRequester] needs a second template");
        return nullptr;
    }
    if (PoolManager::Instance == nullptr) {
        Engine::Debug::LogWarning("[PoolObjectRequester] no PoolManager in the scene");
        return nullptr;
    }
    return &Templates[1];
}

void PoolObjectRequester::MakeRequestedPool() {
    if (const std::string* name = RequestedTemplate()) PoolManager::Instance->MakePool(*name, Parent, kPoolSize);
}

void PoolObjectRequester::SpawnRequested() {
    const std::string* name = RequestedTemplate();
    if (name == nullptr) return;
    // Drawn into locals because the order in which call arguments are evaluated is not fixed. Each
    // axis gets one of ten whole values, -3 to 6.
    const float x = WholeBetween(-3, 6);
    const float y = WholeBetween(-3, 6);
    const float z = WholeBetween(-3, 6);
    const float rx = WholeBetween(-180, 359);
    const float ry = WholeBetween(-180, 359);
    const float rz = WholeBetween(-180, 359);
    PoolManager::Instance->Spawn(*name, Engine::Vector3(x, y, z), Engine::Quaternion::Euler(rx, ry, rz));
}

void PoolObjectRequester::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::A)) MakeRequestedPool();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::D)) SpawnRequested();
}

}  // namespace VeldmarkStudio::Brannock
