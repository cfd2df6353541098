/*
 * Holds one registered source pointer and one built-in list for the whole program. Current chooses
 * between them at each call, so a change of source shows at the next search. Add and Remove edit
 * the built-in list even while a registered source hides it.
 */
#include "player/aim/aim_targets.h"

#include <algorithm>

namespace VeldmarkStudio::Brannock {

namespace {

class BuiltInList final : public IAimTargetSource {
public:
    [[nodiscard]] int AimTargetCount() const override { return static_cast<int>(items.size()); }
    // No range check: index must lie in 0 to AimTargetCount() - 1.
    [[nodiscard]] Engine::Transform* AimTargetAt(int index) const override { return items[static_cast<std::size_t>(index)]; }
    std::vector<Engine::Transform*> items;
};

BuiltInList& List() {
    static BuiltInList list;
    return list;
}

IAimTargetSource*& Registered() {
    static IAimTargetSource* source = nullptr;
    return source;
}

}  // namespace

const IAimTargetSource& AimTargets::Current() {
    const IAimTargetSource* s = Registered();
    return s != nullptr ? *s : List();
}

void AimTargets::SetSource(IAimTargetSource* source) { Registered() = source; }

void AimTargets::ClearSource(const IAimTargetSource* source) {
    // If a new source registers before the old one goes, the old one's late call must not
    // unregister it.
    if (Registered() == source) Registered() = nullptr;
}

void AimTargets::Add(Engine::Transform* target) {
    auto& items = List().items;
    if (target == nullptr || std::find(items.begin(), items.end(), target) != items.end()) return;
    items.push_back(target);
}

void AimTargets::Remove(Engine::Transform* target) {
    auto& items = List().items;
    const auto it = std::find(items.begin(), items.end(), target);
    if (it != items.end()) items.erase(it);
}

std::span<Engine::Transform* const> AimTargets::BuiltIn() { return List().items; }

}  // namespace VeldmarkStudio::Brannock
