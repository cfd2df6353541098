#pragma once
// Where the aim looks for monsters. The stage's live monster list registers itself as the source
// (SetSource when its scene wakes, ClearSource when it goes); until one is registered, the aim
// reads the built-in list that target bodies (and anything else aimable) join and leave. Entries
// are the monsters' root transforms in list order (the list's own order: ties go to the earlier);
// the aim picks the nearest and aims at its child named "AimPivot".
//
//   class MonsterList : public Engine::Component, public IAimTargetSource {
//       int AimTargetCount() const override { return int(Items.size()); }
//       Engine::Transform* AimTargetAt(int i) const override { return Items[i]->transform(); }
//       void Awake() override { AimTargets::SetSource(this); }
//       void OnDestroy() override { AimTargets::ClearSource(this); }
//   };
#include <span>
#include <vector>

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class IAimTargetSource {
public:
    virtual ~IAimTargetSource() = default;
    // The live monsters, in list order (no destroyed entries; a null entry is skipped).
    [[nodiscard]] virtual int AimTargetCount() const = 0;
    [[nodiscard]] virtual Engine::Transform* AimTargetAt(int index) const = 0;
};

class AimTargets {
public:
    // The registered source, or the built-in list.
    [[nodiscard]] static const IAimTargetSource& Current();
    static void SetSource(IAimTargetSource* source);
    // Clears the source only if it is still `source`.
    static void ClearSource(const IAimTargetSource* source);

    // The built-in list (no duplicates; Remove keeps the order of the others).
    static void Add(Engine::Transform* target);
    static void Remove(Engine::Transform* target);
    [[nodiscard]] static std::span<Engine::Transform* const> BuiltIn();
};

}  // namespace VeldmarkStudio::Brannock
