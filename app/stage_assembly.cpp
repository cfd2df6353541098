/*
 * Supplies the parts that scenes on a stage position share. The loadout comes from the running
 * global state or the saved record as checked indices, which CardsOf turns into card records.
 * BuildMonsterSide registers the monster templates, creates the live objects and wakes the
 * schedule only when it is fully wired. WaveKeys then steers that schedule and requester by two
 * flags, started and round cleared, and relies on the scene to call FieldEmpty before the next
 * round can open. DevPanel stacks text lines downwards from a moving offset.
 */
#include "stage_assembly.h"

#include <algorithm>

#include "cards/card_setting.h"
#include "content/content_pack.h"
#include "content/scene_builder.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/entity/monster_list.h"
#include "monsters/entity/monster_templates.h"
#include "monsters/health/combat_installer.h"
#include "monsters/monster_settings.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "player/monster_links/monster_links.h"
#include "platform/store/record_json.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "state/monster_spawn_schedule_manager.h"

namespace Brannock::App {

namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;
using G = B::GlobalDataController;
using Engine::UI::RectSpec;

LoadoutIndices SavedLoadout() {
    LoadoutIndices l;
    if (const G* data = G::Instance) {
        // The state stores card numbers counted from each kind's start index; subtracting it gives
        // an index from zero.
        l.gun = data->SelectedGun() - G::GunCardStartIndex;
        l.ammo = data->SelectedAmmo() - G::AmmoCardStartIndex;
        l.character = data->SelectedCharacter() - G::CharacterCardStartIndex;
    } else {
        // A stage started directly (not from the lobby) makes the global state in its own
        // construction, which wakes it, and so loads its record, only once the scene is built:
        // the selection is read from the saved record itself, or the defaults would be played.
        G::Data saved;
        // With any other outcome the indices keep their defaults of zero.
        if (Engine::LoadRecord(G::SaveKey, saved) == Engine::LoadOutcome::Loaded) {
            l.gun = saved.SelectedGun - G::GunCardStartIndex;
            l.ammo = saved.SelectedAmmo - G::AmmoCardStartIndex;
            l.character = saved.SelectedCharacter - G::CharacterCardStartIndex;
        }
    }
    // Each index is checked by itself, so a bad gun does not discard a good character. The test
    // below zero catches a stored number that lies before its kind's start index.
    if (l.gun < 0 || l.gun >= G::GunTypeCount) l.gun = 0;
    if (l.ammo < 0 || l.ammo >= G::AmmoTypeCount) l.ammo = 0;
    if (l.character < 0 || l.character >= G::ModelTypeCount) l.character = 0;
    return l;
}

LoadoutCards CardsOf(const Content::ContentPack& pack, LoadoutIndices loadout) {
    LoadoutCards c;
    // Card types are numbered by kind: gun 2 is type 102, ammunition 1 is 201, character 5 is 305.
    // A card may come back null, so callers test complete() before relying on all three.
    c.weapon = pack.FindCard(static_cast<B::CardSetting::CardType>(100 + loadout.gun));
    c.ammo = pack.FindCard(static_cast<B::CardSetting::CardType>(200 + loadout.ammo));
    c.character = pack.FindCard(static_cast<B::CardSetting::CardType>(300 + loadout.character));
    return c;
}

void InstallUiBasics(Engine::World& world) {
    Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
    Engine::UI::EventSystem::Install(world);
}

MonsterSide BuildMonsterSide(Engine::World& world, Content::ContentPack& pack, const Content::BuiltStageScene& built, int mapIndex,
                             int stageIndex, B::IWaveCountPresent* waves, bool forPlayer) {
    MonsterSide side;
    // Monster templates first take the parts the player's weapons look for.
    if (forPlayer) {
        B::InstallMonsterLinkedMakers();
    } else {
        B::InstallCombatMakers();
    }
    B::RegisterCombatEffects(world);
    std::vector<B::MonsterSettings*> records;
    // Plain pointers to records the pack owns; the pack must outlive the templates and the lists
    // made from them.
    for (const auto& m : pack.monsters) records.push_back(m.get());
    B::RegisterMonsterTemplates(world, records);
    // Pack order is kept within both lists, so an ordinary monster's place here is the index that
    // SpawnOrdinary takes.
    for (B::MonsterSettings* r : records) (r->IsNamed() ? side.named : side.ordinary).push_back(r);

    Engine::GameObject* monsters = Engine::GameObject::Create("Monsters");
    side.list = monsters->AddComponent<B::MonsterList>();
    if (forPlayer) monsters->AddComponent<B::MonsterListAimSource>();
    monsters->AddComponent<B::MonsterFactory>();
    side.requester = monsters->AddComponent<B::MonsterRequester>();
    side.requester->spawnPositionController = built.spawnPositionController;

    Engine::GameObject* scheduleObject = Engine::GameObject::Create("Monster Spawn Schedule");
    scheduleObject->SetActive(false);  // it takes its schedule before it wakes
    side.schedule = scheduleObject->AddComponent<B::MonsterSpawnScheduleManager>();
    // The inner maximum keeps the range valid for an empty pack, where size minus one would put
    // the upper bound below the lower. With three maps, index 5 becomes 2 and -1 becomes 0.
    const int map = std::clamp(mapIndex, 0, std::max(0, static_cast<int>(pack.maps.size()) - 1));
    if (!pack.maps.empty() && !pack.maps[static_cast<std::size_t>(map)]->StageSetting().empty()) {
        // Held by address inside the map record, so the pack must outlive the schedule. Without a
        // map or stage setting this is not assigned, and WaveKeys tests for null before it starts.
        side.schedule->MonsterSchedule = &pack.maps[static_cast<std::size_t>(map)]->StageSetting()[0];
    }
    side.schedule->monsterRequester = side.requester;
    side.schedule->StageIndex = stageIndex;
    side.schedule->waveCountPresent = waves;
    // Waking comes last: the schedule, requester, stage index and wave display must be in place by
    // then.
    scheduleObject->SetActive(true);
    return side;
}

// ---- Wave keys.

void WaveKeys::StartOrNextBatch() {
    // The first call starts the schedule and later ones bring the current round's next batch. Once
    // the round is cleared calls do nothing until NextRound, so a batch cannot slip in between
    // rounds.
    if (side_ == nullptr || side_->schedule == nullptr || side_->schedule->MonsterSchedule == nullptr) return;
    B::MonsterSpawnScheduleManager& schedule = *side_->schedule;
    if (!started_) {
        started_ = true;
        roundCleared_ = false;
        schedule.SpawnStart();
        return;
    }
    if (roundCleared_) return;
    schedule.DoSpawn(schedule.currentRound, *schedule.MonsterSchedule, schedule.CurrentLimit(), false);
}

void WaveKeys::NextRound() {
    if (side_ == nullptr || side_->schedule == nullptr || !started_ || !roundCleared_) return;
    // Lowered again at once, so a second press is ignored until FieldEmpty reports this new round
    // cleared.
    roundCleared_ = false;
    side_->schedule->SpawnByNextRound();
}

void WaveKeys::SpawnOrdinary(int index, int stageIndex) {
    if (side_ == nullptr || side_->requester == nullptr) return;
    // Digits beyond the list do nothing: with four ordinary monsters, key 5 asks for index 4 and
    // is refused.
    if (index >= 0 && index < static_cast<int>(side_->ordinary.size())) {
        (void)side_->requester->RequesterBySettings(stageIndex, index, side_->ordinary);
    }
}

const B::MonsterSettings* WaveKeys::SelectedNamed() const {
    if (side_ == nullptr || side_->named.empty()) return nullptr;
    // The remainder keeps the choice in range after Bind to a side with fewer named monsters:
    // choice 4 among three gives the second one, index 1.
    return side_->named[static_cast<std::size_t>(selected_) % side_->named.size()];
}

void WaveKeys::SpawnNamed(int stageIndex) {
    if (side_ == nullptr || side_->requester == nullptr || side_->named.empty()) return;
    (void)side_->requester->RequesterBySetting(stageIndex, *side_->named[static_cast<std::size_t>(selected_) % side_->named.size()]);
}

void WaveKeys::SelectNextNamed() {
    const int n = side_ != nullptr ? static_cast<int>(side_->named.size()) : 0;
    // An empty list resets the choice to 0, which also avoids taking a remainder by zero.
    selected_ = n == 0 ? 0 : (selected_ + 1) % n;
}

void WaveKeys::FieldEmpty() {
    // Harmless before the start: NextRound also asks for started_, and the first batch lowers this
    // flag again.
    roundCleared_ = true;
    if (side_ != nullptr && side_->schedule != nullptr) side_->schedule->IsEndRound();
}

void WaveKeys::Poll(int stageIndex) {
    using Engine::KeyCode;
    using Engine::Input::GetKeyDown;
    if (GetKeyDown(KeyCode::Space)) StartOrNextBatch();
    if (GetKeyDown(KeyCode::R)) NextRound();
    if (GetKeyDown(KeyCode::N)) SpawnNamed(stageIndex);
    if (GetKeyDown(KeyCode::Tab)) SelectNextNamed();
    for (int i = 0; i < 9; ++i) {
        // Counts on the nine digit key codes being consecutive, so Alpha1 plus 2 is the 3 key and
        // gives index 2.
        if (GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i))) SpawnOrdinary(i, stageIndex);
    }
}

// ---- Corner panel.

DevPanel::DevPanel(Engine::Transform* canvas, const char* title, float width, float height, int titleSize)
    : canvas_(canvas), width_(width), lineHeight_(static_cast<float>(titleSize) + 8.0f) {
    Engine::UI::Image* panel = Engine::UI::CreateImage(canvas, "Panel", RectSpec::At({0, 1}, {0, 1}, {16, -16}, {width, height}),
                                                       "UI/Panel", Engine::Color{0.08f, 0.09f, 0.12f, 0.75f});
    // The panel is only for reading, so pointer events must pass through to what lies under it.
    panel->SetRaycastTarget(false);
    panel_ = panel->transform();
    next_ = -8.0f;
    (void)Line("Title", title, titleSize, Engine::Color{1.0f, 0.82f, 0.35f, 1.0f});
    // The title's own line has already used the taller height taken from its size; the lines after
    // it are 30 apart.
    lineHeight_ = 30.0f;
}

Engine::UI::Text* DevPanel::Line(const char* name, const char* text, int size, Engine::Color color) {
    Engine::UI::Text* t = Engine::UI::CreateText(panel_, name, RectSpec::At({0, 1}, {0, 1}, {16, next_}, {width_ - 30.0f, 30}), text,
                                                 size, color, Engine::UI::TextAnchor::MiddleLeft);
    // Only the title finds the offset still at -8 and gets 4 more. For a title of size 30 that is
    // -8 - (38 + 4) = -50, so the next lines sit at -50, -80 and -110.
    next_ -= lineHeight_ + (next_ == -8.0f ? 4.0f : 0.0f);
    return t;
}

void DevPanel::Hint(const char* text, int size, float width, float height) {
    // Hangs on the canvas and not on the panel, so it leaves the line offset alone. A second call
    // lays another strip over the first.
    Engine::UI::Image* strip = Engine::UI::CreateImage(canvas_, "Hint Strip", RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 14}, {width, height}),
                                                       "UI/Panel", Engine::Color{0.08f, 0.09f, 0.12f, 0.7f});
    strip->SetRaycastTarget(false);
    Engine::UI::CreateText(strip->transform(), "Hint", RectSpec::Fill(), text, size, Engine::Color{1.0f, 1.0f, 1.0f, 0.95f});
}

}  // namespace Brannock::App
