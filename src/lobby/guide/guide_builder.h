#pragma once
// The approach guide as an object tree on a stage's canvas (top right, under the head-up
// display's top row), with its card and resistance-item templates.
//
//   BuildNamedMonsterGuide(canvas->transform(), namedMonsters);   // registers in StageParts::Guide
#include <span>

namespace Engine {
class Transform;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MonsterSettings;
class UIGuidePresenter;

inline constexpr const char* kNamedMonsterGuide = "NamedMonsterGuide";
inline constexpr const char* kGuideItemTemplate = "GuideItem";
inline constexpr const char* kGuideResistanceItemTemplate = "GuideResistanceItem";
inline constexpr int kGuidePivotCount = 4;  // arrived, then 1 to 3 rounds away

void RegisterGuideTemplates(Engine::World& world);
// `named`: the monsters the stage may announce; their icons and resistance icons get generated
// pictures where the content has none.
UIGuidePresenter* BuildNamedMonsterGuide(Engine::Transform* canvas, std::span<const MonsterSettings* const> named = {});

}  // namespace VeldmarkStudio::Brannock
