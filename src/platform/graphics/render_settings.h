#pragma once
// The scene's look as a whole: fog, ambient light and the sky behind everything. Each scene
// starts from the defaults (fog off) when it loads; its builder or its components change them.
#include "platform/math/color.h"

namespace Engine {

class World;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettingsState {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    Color fogColor{0.72f, 0.78f, 0.84f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.55f, 0.58f, 0.66f, 1.0f};
    float ambientIntensity = 1.0f;
    // Sky gradient: the zenith, the horizon, and the lower half of the sky sphere.
    Color skyTopColor{0.30f, 0.52f, 0.85f, 1.0f};
    Color skyHorizonColor{0.80f, 0.87f, 0.93f, 1.0f};
    Color skyGroundColor{0.42f, 0.40f, 0.37f, 1.0f};
};

// The current world's settings (static calls, as game code expects).
namespace RenderSettings {
[[nodiscard]] bool fog();
// Switches the scene's fog on or off.
void SetFog(bool enabled);
[[nodiscard]] float fogDensity();
// Density of exponential fog (0 is clear air); negative values count as 0.
void SetFogDensity(float density);
[[nodiscard]] Color fogColor();
void SetFogColor(Color c);
[[nodiscard]] FogMode fogMode();
void SetFogMode(FogMode mode);
[[nodiscard]] Color ambientLight();
void SetAmbientLight(Color c);
// Everything at once (scene builders).
[[nodiscard]] RenderSettingsState& state();
// The settings of a given world (the renderer reads these).
[[nodiscard]] const RenderSettingsState& StateOf(World& world);
}  // namespace RenderSettings

}  // namespace Engine
