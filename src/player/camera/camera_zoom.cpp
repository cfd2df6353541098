/*
 * Slides the zoom mount between local positions chosen by index. ZoomOut takes its position and
 * time from ZoomSets, ZoomReset returns to the selected gun's entry in DefaultSets, and both move
 * through TweenTo. The index setters only store a number, so the gun index has to be set before
 * ZoomReset is called.
 */
#include "player/camera/camera_zoom.h"

#include "platform/input/input.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

CameraZoom* CameraZoom::Instance = nullptr;

void CameraZoom::Awake() {
    Instance = this;
    WeaponSceneHooks::CameraZoom = this;
}

void CameraZoom::OnDestroy() {
    // Another zoom may have registered since, so each pointer is cleared only while it still names
    // this object.
    if (Instance == this) Instance = nullptr;
    if (WeaponSceneHooks::CameraZoom == this) WeaponSceneHooks::CameraZoom = nullptr;
}

void CameraZoom::Update() {
    if (!UseDevelopmentKeys) return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Q)) {
        SelectGunIndex = 2;
        ZoomIndex = 0;
        ZoomReset();
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::W)) {
        SelectGunIndex = 3;
        ZoomIndex = 0;
        ZoomReset();
    }
}

void CameraZoom::TweenTo(Engine::Vector3 local, float seconds) {
    isAble = false;
    // A new zoom replaces the one under way instead of fighting it.
    Engine::Tween::KillTweensOf(transform());
    Engine::Tween::LocalMove(transform(), local, seconds).SetEase(Ease).SetLink(this).OnComplete([this] { isAble = true; });
}

void CameraZoom::ZoomOut(int index) {
    // An unknown index leaves ZoomIndex and a running tween untouched.
    if (index < 0 || index >= static_cast<int>(ZoomSets.size())) return;
    ZoomIndex = index;
    const ZoomSet& set = ZoomSets[static_cast<std::size_t>(index)];
    TweenTo(set.TargetPosition, set.Duration);
}

void CameraZoom::ZoomReset() {
    if (SelectGunIndex < 0 || SelectGunIndex >= static_cast<int>(DefaultSets.size())) return;
    // The way back takes as long as the last zoom: after ReloadZoom the index is 1, so the time
    // comes from ZoomSets[1]. An index without a set gives 0.5 s.
    const float seconds =
        ZoomIndex >= 0 && ZoomIndex < static_cast<int>(ZoomSets.size()) ? ZoomSets[static_cast<std::size_t>(ZoomIndex)].Duration : 0.5f;
    TweenTo(DefaultSets[static_cast<std::size_t>(SelectGunIndex)], seconds);
}

void CameraZoom::SetDefaultZoom(int index) {
    if (index < 0 || index >= static_cast<int>(DefaultSets.size())) return;
    mDefalutPos = DefaultSets[static_cast<std::size_t>(index)];
}

}  // namespace VeldmarkStudio::Brannock
