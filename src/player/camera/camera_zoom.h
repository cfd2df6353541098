#pragma once
// The play camera's distance per gun type, and the pull-back while reloading. On the zoom mount
// between the camera's rotation axis and the camera: it tweens its own local position.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/tween/tween.h"
#include "player/weapons/weapon_hooks.h"

namespace VeldmarkStudio::Brannock {

class CameraZoom final : public Engine::Component, public IGunZoom {
public:
    struct ZoomSet {
        std::string name;
        Engine::Vector3 TargetPosition{};
        Engine::Ease Ease = Engine::Ease::InOutQuad;  // not read: the component's own ease is used
        float Duration = 0.5f;
    };

    // The scene's zoom (set when created, cleared when it goes).
    static CameraZoom* Instance;

    Engine::Vector3 TargetPosition{};  // not used
    float Duration = 1.0f;             // not used
    Engine::Ease Ease = Engine::Ease::InOutQuad;
    std::vector<ZoomSet> ZoomSets;
    // The camera mount's local position per gun type.
    std::vector<Engine::Vector3> DefaultSets;
    int SelectGunIndex = 0;
    int ZoomIndex = 0;
    Engine::Vector3 mDefalutPos{};
    bool isAble = true;
    // Q and W pick the assault rifle's and the sniper's framing (development). Off where those
    // keys walk.
    bool UseDevelopmentKeys = true;

    [[nodiscard]] bool IsAble() const { return isAble; }
    void ZoomOut(int index);
    void ReloadZoom() override { ZoomOut(1); }
    void ZoomReset() override;
    void SetDefaultZoom(int index);
    void SetZoomIndex(int index) override { ZoomIndex = index; }
    void SetSelectGunIndex(int gunType) override { SelectGunIndex = gunType; }

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TweenTo(Engine::Vector3 local, float seconds);
};

}  // namespace VeldmarkStudio::Brannock
