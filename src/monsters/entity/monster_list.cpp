/*
 * Holds the stage's monster transforms, each added once, and polls them from a coroutine that
 * fires ListEmptyEvent once on finding none and then ends. Another report therefore needs another
 * ActiveEmptyEvent.
 */
#include "monsters/entity/monster_list.h"

#include <algorithm>

namespace VeldmarkStudio::Brannock {

MonsterList* MonsterList::Instance = nullptr;

void MonsterList::Awake() {
    Instance = this;
    // A stage never holds more than a few hundred; reserving keeps spawns from reallocating.
    Items.reserve(256);
}

void MonsterList::OnDestroy() {
    // Another list may have taken Instance over since; it keeps its claim.
    if (Instance == this) Instance = nullptr;
}

void MonsterList::Add(Engine::Transform* monster) {
    if (monster == nullptr) return;
    if (std::find(Items.begin(), Items.end(), monster) != Items.end()) return;
    Items.push_back(monster);
}

void MonsterList::Remove(Engine::Transform* monster) {
    const auto it = std::find(Items.begin(), Items.end(), monster);
    if (it != Items.end()) Items.erase(it);
}

void MonsterList::ActiveEmptyEvent() {
    StopCoroutine(checkRoutine);
    checkRoutine = StartCoroutine(CheckEmpty(), "CheckEmpty");
}

bool MonsterList::IsChecking() const { return IsCoroutineRunning(checkRoutine); }

Engine::Routine MonsterList::CheckEmpty() {
    for (;;) {
        // The wait precedes the first test, so arming on an empty list leaves one interval for
        // monsters to be added.
        co_await WFS;
        if (Items.empty()) {
            ListEmptyEvent.Invoke();
            co_return;
        }
    }
}

}  // namespace VeldmarkStudio::Brannock
