// The damage of one projectile hit with a full stage of cards in play: the hit damage, the
// critical roll and damage, and the monster's resistances, as the projectile prices a hit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "alloc_counter.h"
#include "cards/damage_calculator.h"
#include "content/content_loader.h"
#include "state/global_data_controller.h"

namespace {

using namespace VeldmarkStudio::Brannock;
using G = GlobalDataController;

struct Stage {
    Content::ContentPack pack;
    MonsterSettings* monster = nullptr;
};

// The shipped pack's 30 cards all in play (upgrade cards stacked), pistol, bullets and the
// business man selected, against a level-3 soldier zombie with its bullet resistance.
Stage& PreparedStage() {
    static Stage stage = [] {
        Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        if (!loaded.ok()) {
            std::fprintf(stderr, "%s", loaded.Report().c_str());
            std::abort();
        }
        Stage s{std::move(loaded.pack)};
        G::SelectAbleAllCard.clear();
        for (const auto& card : s.pack.cards) {
            card->stackCount = CardSetting::IsUpgradeCard(card->type) ? std::min(card->maxStack, 2) : 1;
            card->level = 5;
            G::SelectAbleAllCard.push_back(card.get());
        }
        G::SelectedWeaponCard = s.pack.FindCard(CardSetting::CardType::Pistol);
        G::SelectedAmmoCard = s.pack.FindCard(CardSetting::CardType::BulletAmmo);
        G::SelectedCharacterCard = s.pack.FindCard(CardSetting::CardType::BusinessMan);
        s.monster = s.pack.FindMonster(MonsterSettings::MonsterID::SoldierZombie);
        s.monster->_level = 3;
        return s;
    }();
    return stage;
}

// The damage one projectile hit deals, in the projectile's order.
int DealtDamage(DamageCalculator& calc, const MonsterSettings& monster) {
    float d = calc.GetHitDamageFromPlayer(monster);
    if (calc.IsCriticalDamage()) d = calc.GetCriticalDamage(d);
    d = calc.GetDamageThatReflectsMonsterResistance(d, monster._propertys, monster._level);
    return static_cast<int>(std::floor(std::max(d, 1.0f)));
}

void BM_ProjectileHit(benchmark::State& state) {
    Stage& stage = PreparedStage();
    DamageCalculator calc;
    calc.SeedCriticalDraw(42);
    const MonsterSettings& monster = *stage.monster;
    // One warm-up hit grows the scratch list to the stage's card count.
    benchmark::DoNotOptimize(DealtDamage(calc, monster));

    // Allocations of the hits alone (the timed loop's count also holds the framework's own).
    constexpr int kCountedHits = 10000;
    std::uint64_t countedAllocations = 0;
    {
        const Brannock::Bench::AllocationScope scope;
        for (int i = 0; i < kCountedHits; ++i) benchmark::DoNotOptimize(DealtDamage(calc, monster));
        countedAllocations = scope.Count();
    }

    std::uint64_t hits = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DealtDamage(calc, monster));
        ++hits;
    }
    state.counters["cards"] = static_cast<double>(G::SelectAbleAllCard.size());
    state.counters["allocs_in_10k_hits"] = static_cast<double>(countedAllocations);
    state.counters["allocs_per_hit"] = hits == 0 ? 0.0 : static_cast<double>(allocations.Count()) / static_cast<double>(hits);
    state.SetItemsProcessed(static_cast<std::int64_t>(hits));
}
BENCHMARK(BM_ProjectileHit);

}  // namespace

BENCHMARK_MAIN();
