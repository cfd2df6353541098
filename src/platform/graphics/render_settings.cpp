/*
 * Keeps one block of fog, light and sky settings per world. The static calls go through Current()
 * to the current world's block, while StateOf() reads the block of the world it is given; both
 * create it on first use.
 */
#include "platform/graphics/render_settings.h"

#include <memory>

#include "platform/runtime/world.h"

namespace Engine {
namespace {

// Lives with its world and goes back to the defaults whenever a scene is replaced.
class RenderSettingsSystem final : public IWorldSystem {
public:
    RenderSettingsState state;
    // Assigns in place, so references from state() see the defaults afterwards.
    void OnSceneUnloading(Scene& /*scene*/) override { state = RenderSettingsState{}; }
};

// The world is given the object as a service, which later lookups find, and its address as a
// system, which brings the unload callback.
RenderSettingsSystem& SystemOf(World& world) {
    if (auto* s = world.FindService<RenderSettingsSystem>()) return *s;
    auto& s = world.AddService(std::make_unique<RenderSettingsSystem>());
    world.AddSystem(&s, 99);
    return s;
}

RenderSettingsState& Current() { return SystemOf(World::Current()).state; }

}  // namespace

namespace RenderSettings {
bool fog() { return Current().fog; }
void SetFog(bool enabled) { Current().fog = enabled; }
float fogDensity() { return Current().fogDensity; }
// A density of -0.5 is stored as 0; writes through state() bypass this clamp.
void SetFogDensity(float density) { Current().fogDensity = density < 0.0f ? 0.0f : density; }
Color fogColor() { return Current().fogColor; }
void SetFogColor(Color c) { Current().fogColor = c; }
FogMode fogMode() { return Current().fogMode; }
void SetFogMode(FogMode mode) { Current().fogMode = mode; }
Color ambientLight() { return Current().ambientLight; }
void SetAmbientLight(Color c) { Current().ambientLight = c; }
RenderSettingsState& state() { return Current(); }
const RenderSettingsState& StateOf(World& world) { return SystemOf(world).state; }
}  // namespace RenderSettings

}  // namespace Engine
