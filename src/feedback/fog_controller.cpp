/*
 * Drives the global fog density with one tween at a time and raises an event at each end of the
 * change. Awake registers the controller in StageParts, through which others can reach it.
 */
#include "feedback/fog_controller.h"

#include "platform/graphics/render_settings.h"

namespace VeldmarkStudio::Brannock {

void FogController::Awake() { StageParts::Fog = this; }

void FogController::OnDestroy() {
    if (StageParts::Fog == this) StageParts::Fog = nullptr;
}

Engine::Tween FogController::TweenDensity(float to) {
    // Two live tweens would both write the one global density; the new one starts from whatever
    // value the old one had reached.
    FogDencity.Kill();
    return Engine::Tween::To([] { return Engine::RenderSettings::fogDensity(); },
                             [](float v) { Engine::RenderSettings::SetFogDensity(v); }, to, Duration)
        .SetTarget(this)
        .SetLink(this);
}

void FogController::DencityChange(int index) {
    if (index < 0 || index >= static_cast<int>(DencityList.size())) return;
    startEvent.Invoke();
    FogDencity = TweenDensity(DencityList[static_cast<std::size_t>(index)]).OnComplete([this] { endEvent.Invoke(); });
}

void FogController::SmoothDisable() {
    startEvent.Invoke();
    FogDencity = TweenDensity(0.0f).OnComplete([this] {
        // Fog goes off only once the density is down to zero, so there is no visible jump.
        Engine::RenderSettings::SetFog(false);
        endEvent.Invoke();
    });
}

}  // namespace VeldmarkStudio::Brannock
