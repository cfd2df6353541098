/*
 * Makes beam objects from a named template and keeps each beam's line on its emitter. Make places
 * the copy and hands back its ILaserPointer; the beam then redraws itself in Update for as long as
 * isAble holds.
 */
#include "player/aim/laser_pointer.h"

#include "platform/graphics/renderers.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

Engine::GameObject* LaserPointerFactory::Make(ILaserPointer*& laserPointer) {
    Engine::World& world = Engine::World::Current();
    const Engine::ObjectTemplate* t = world.FindTemplate(Template);
    if (t == nullptr) {
        Engine::Debug::LogError("[LaserPointerFactory] no laser pointer template \"" + Template + "\"");
        laserPointer = nullptr;
        return nullptr;
    }
    Engine::GameObject* copy = world.Instantiate(*t, Anchor.get());
    copy->transform()->SetLocalPosition(InitPosition);
    copy->transform()->SetLocalRotation(Engine::Quaternion::Euler(InitRotation));
    iLaserPointer = copy->GetComponentInChildren<ILaserPointer>(true);
    laserPointer = iLaserPointer;
    return copy;
}

void LaserPointerActor::Awake() {
    if (!lineRenderer) lineRenderer = GetComponentInChildren<Engine::LineRenderer>(true);
    // With no emitter listed, the beam starts from its own transform.
    if (laserPointers.empty()) laserPointers.emplace_back(transform());
    // The line takes its first state from isAble, so a LaserPoint stays dark until
    // SetActivate(true).
    if (auto* line = lineRenderer.get()) line->SetEnabled(isAble);
}

void LaserPointerActor::Update() {
    // While off, the line's points and tmpPos keep their last values.
    if (!isAble || laserPointers.empty()) return;
    Engine::Transform* emitter = laserPointers.front().get();
    Engine::LineRenderer* line = lineRenderer.get();
    if (emitter == nullptr || line == nullptr) return;
    line->SetPosition(0, emitter->position());
    // A point on the emitter's local z axis, turned into world space, so the beam follows the
    // emitter's rotation.
    tmpPos = emitter->TransformPoint(Engine::Vector3{0.0f, 0.0f, MaxLength});
    line->SetPosition(1, tmpPos);
}

void LaserPointerActor::SetActivate(bool value) {
    if (auto* line = lineRenderer.get()) line->SetEnabled(value);
    isAble = value;
}

}  // namespace VeldmarkStudio::Brannock
