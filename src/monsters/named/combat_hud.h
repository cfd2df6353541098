#pragma once
// The combat parts of a stage's screen, built in code for scenes without authored content: the
// boss bar at the top (with its resistance item template) and the air-strike gauge with its
// button at the bottom right.
namespace Engine {
class Transform;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class UINamedMonsterBarPresenter;
class AngerGaugePresenter;

inline constexpr const char* kResistanceItemTemplate = "UIResistanceItem";

// Registers the resistance item template (once per world).
void RegisterResistanceItemTemplate(Engine::World& world);
// Under a canvas.
UINamedMonsterBarPresenter* BuildNamedMonsterBar(Engine::Transform* canvas);
AngerGaugePresenter* BuildAngerGauge(Engine::Transform* canvas);

}  // namespace VeldmarkStudio::Brannock
