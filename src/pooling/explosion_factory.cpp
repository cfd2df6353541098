/*
 * Walks a row of points and sets off a pooled explosion at each, spread over time by a coroutine.
 * Show first moves the root relative to the camera, which carries the child points along, then
 * starts the sequence with a copy of the first setting. The points are gathered in Awake, so a
 * changed hierarchy needs CollectPoints before the next Show.
 */
#include "pooling/explosion_factory.h"

#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "player/handheld_controller.h"
#include "pooling/pool_manager.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {
// Each template's pool holds a whole strike's worth of its explosions.
constexpr int kExplosionPoolSize = 7;
constexpr std::int64_t kVibrationMilliseconds = 100;
}  // namespace

void ExplosionFactory::Awake() {
    Instance = this;
    CollectPoints();
}

void ExplosionFactory::OnDestroy() {
    // Another factory may have taken Instance over since Awake, so it is cleared only while it
    // still points here.
    if (Instance == this) Instance = nullptr;
}

void ExplosionFactory::CollectPoints() {
    points.clear();
    mExplosionRoot = ExplosionRoot;
    Engine::Transform* root = ExplosionRoot.get();
    if (root == nullptr) return;
    root->ForEachDepthFirst([this](Engine::Transform& t) { points.emplace_back(&t); });
    points.erase(points.begin());  // the root itself
}

// With the camera at (10, 5, 20), yaw 90, distance 80 and height 0, the root lands at (90, 0, 20)
// with yaw 180. The yaw is cut to a whole number and matched against four headings; at others the
// root keeps the camera's x and z.
void ExplosionFactory::CalculateExplosionPosition(Engine::Transform* explosionRoot, Engine::Transform* camera, float height) {
    if (explosionRoot == nullptr || camera == nullptr) return;
    explosionRoot->SetPosition(camera->position());
    float x = explosionRoot->position().x;
    float z = explosionRoot->position().z;
    const Engine::Vector3 rootEuler = explosionRoot->localEulerAngles();
    const float cameraYaw = camera->localEulerAngles().y;
    switch (static_cast<int>(cameraYaw)) {
        case 0: z += distance; break;
        case 90: x += distance; break;
        case 180: z -= distance; break;
        case 270: x -= distance; break;
        default: break;
    }
    explosionRoot->SetPosition(Engine::Vector3{x, height, z});
    explosionRoot->SetLocalRotation(Engine::Quaternion::Euler(rootEuler.x, cameraYaw + 90.0f, rootEuler.z));
}

void ExplosionFactory::Show() {
    CalculateExplosionPosition(ExplosionRoot.get(), Camera.get(), Height);
    // Without settings the root has already moved, but none of the three events fires.
    if (settings.empty()) return;
    StartCoroutine(SequentialShow(settings.front()), "SequentialShow");
}

Engine::Routine ExplosionFactory::SequentialShow(ExplosionSetting setting) {
    mStartEvent.Invoke();
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        Engine::Transform* point = points[static_cast<std::size_t>(i)].get();
        PoolManager* pools = PoolManager::Instance;
        if (point != nullptr && pools != nullptr && !setting.templates.empty()) {
            const int pick = Engine::Random::Range(0, static_cast<int>(setting.templates.size()));
            const std::string& name = setting.templates[static_cast<std::size_t>(pick)];
            pools->MakePool(name, nullptr, kExplosionPoolSize);
            pools->Spawn(name, point->position(), Engine::Quaternion::identity());
        }
        // Integer halving picks index 3, the fourth of seven points, or index 4, the fifth of
        // eight; a single point is its own midpoint.
        if (i == count / 2) mMidpointEvent.Invoke();
        if (GlobalDataController::Instance != nullptr && GlobalDataController::Instance->VibrationValue()) {
            if (auto* handheld = Common::HandheldController::Instance; handheld != nullptr && handheld->MyVibrate != nullptr) {
                // A failing vibration service must not stop the strike half-way.
                try {
                    handheld->MyVibrate->DoVibrate(kVibrationMilliseconds);
                } catch (...) {
                }
            }
        }
        // The wait follows the last point too, so seven points at 0.04 s put the end event about
        // 0.28 s after the start.
        co_await Engine::Wait::Seconds(Margin);
    }
    mEndEvent.Invoke();
}

}  // namespace VeldmarkStudio::Brannock
