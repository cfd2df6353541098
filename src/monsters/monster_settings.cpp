/*
 * Answers level and identity questions about a monster record and spawns its model. Health and
 * Damage both look up their growth entry through Entry, so a level change takes effect at the next
 * call; each overwrites its cache field and never reads the old value back. Names convert both
 * ways through one table, and models come from the current world's templates.
 */
#include "monsters/monster_settings.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/text/enum_names.h"

namespace VeldmarkStudio::Brannock {

namespace {

using ID = MonsterSettings::MonsterID;

// IdName and TryParseId both read this table, so a new id needs a row here and a larger size than
// 18.
constexpr Engine::Text::EnumNames<ID, 18> kIdNames{{
    {ID::WeakZombie, "WeakZombie"},
    {ID::ThrowZombie, "ThrowZombie"},
    {ID::RunnerZombie, "RunnerZombie"},
    {ID::FarmerZombie, "FarmerZombie"},
    {ID::FarmerDaughterZombie, "FarmerDaughterZombie"},
    {ID::HoboZombie, "HoboZombie"},
    {ID::RoadWorkerZombie, "RoadWorkerZombie"},
    {ID::SoldierZombie, "SoldierZombie"},
    {ID::TruckerZombie, "TruckerZombie"},
    {ID::Jeff, "Jeff"},
    {ID::Diogo, "Diogo"},
    {ID::Atlas, "Atlas"},
    {ID::Glover, "Glover"},
    {ID::Serena, "Serena"},
    {ID::Todd, "Todd"},
    {ID::Jamie, "Jamie"},
    {ID::Webster, "Webster"},
    {ID::Ronald, "Ronald"},
}};

constexpr std::array<Engine::Color32, 5> kLevelColors{{
    {17, 17, 17, 255},
    {200, 200, 200, 255},
    {0, 220, 0, 255},
    {0, 65, 255, 255},
    {255, 5, 222, 255},
}};

}  // namespace

const MonsterSettings::GrowthTable* MonsterSettings::Entry() const {
    if (growthTables.empty()) return nullptr;
    // The schedule caps the level at the table's last index; a level set past it by hand reads
    // the last entry rather than memory beyond the table.
    const std::size_t last = growthTables.size() - 1;
    // With 5 entries, level 7 reads index 4 and level -2 reads index 0. The sign test must precede
    // the cast, which would turn a negative level into a huge index and pick the last entry.
    const std::size_t index = _level < 0 ? 0 : std::min(static_cast<std::size_t>(_level), last);
    return &growthTables[index];
}

int MonsterSettings::Health() {
    const GrowthTable* entry = Entry();
    // An empty growth table gives 0 health.
    _health = entry != nullptr ? entry->Health : 0;
    return _health;
}

int MonsterSettings::Damage() {
    const GrowthTable* entry = Entry();
    _damage = entry != nullptr ? entry->AttackDamage : 0;
    return _damage;
}

Engine::Color32 MonsterSettings::GrowthTable::GetLevelColor(int level) {
    const int index = std::clamp(level, 0, static_cast<int>(kLevelColors.size()) - 1);
    return kLevelColors[static_cast<std::size_t>(index)];
}

std::string MonsterSettings::IdName(MonsterID id) { return Engine::Text::NameOf(kIdNames, id); }

bool MonsterSettings::TryParseId(std::string_view name, MonsterID& out) { return Engine::Text::ParseName(kIdNames, name, out); }

Engine::GameObject* MonsterSettings::MakeModel(const std::string& name, Engine::Transform* parent) const {
    Engine::World& world = Engine::World::Current();
    // An empty template name skips the lookup and ends in the same logged error as an unknown one.
    const Engine::ObjectTemplate* model = _modelTemplate.empty() ? nullptr : world.FindTemplate(_modelTemplate);
    if (model == nullptr) {
        Engine::Debug::LogError("[Error] Monster Prefab is NULL !!");
        return nullptr;
    }
    // Only the parent's position is used; the parent itself is not handed to Instantiate.
    const Engine::Vector3 position = parent != nullptr ? parent->position() : Engine::Vector3{};
    Engine::GameObject* body = world.Instantiate(*model, position, Engine::Quaternion::identity(), nullptr);
    if (body != nullptr) body->SetName(name.empty() ? _modelTemplate + " (clone)" : name);
    return body;
}

}  // namespace VeldmarkStudio::Brannock
