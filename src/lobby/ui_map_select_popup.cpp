/*
 * Steps through the maps and makes one of them current for the lobby. A click in the view clamps
 * the new index and raises MapChangeEvent; the presenter answers by updating name, tile, arrows,
 * stored index, global map, round chooser and target scene, and sends the map's usability back to
 * the view through UpdateUseAbleEvent. The index kept by GlobalDataController is the state both
 * sides share. Awake has to set MaxMapIndex and connect the events before a click can have its
 * full effect.
 */
#include "lobby/ui_map_select_popup.h"

#include <algorithm>
#include <string>

#include "economy/experience/exp_presenter.h"
#include "lobby/ui_map_item.h"
#include "lobby/ui_round_select.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/uikit/scene_transition.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "state/ui_map_model.h"

namespace VeldmarkStudio::Brannock {

namespace {
// Without a controller instance the index reads as 0 and a store is dropped, so a step then counts
// from the first map.
int StoredMapIndex() { return GlobalDataController::Instance != nullptr ? GlobalDataController::Instance->SelectedMap() : 0; }
void StoreMapIndex(int index) {
    if (GlobalDataController::Instance != nullptr) GlobalDataController::Instance->SetSelectedMap(index);
}
}  // namespace

void UIMapSelectPopupView::StepBy(int delta) {
    // MaxMapIndex is a count, so the last index is one less: with 3 maps a step right from 2 gives
    // clamp(3, 0, 2) = 2. The max keeps the upper bound from falling below 0 when there are no
    // maps, which clamp does not allow.
    const int last = std::max(0, MaxMapIndex - 1);
    const int next = std::clamp(StoredMapIndex() + delta, 0, last);
    MapChangeEvent.Invoke(next);
    // The presenter stores the index too, but returns early on a null map entry; this store still
    // moves on, so the next press can step past that entry.
    StoreMapIndex(next);
}

void UIMapSelectPopupView::UpdateButton(bool usable) {
    for (const auto& btn : Btns) {
        if (btn == nullptr) continue;
        Engine::Transform* t = btn->transform();
        (void)Engine::Tween::KillTweensOf(t);
        // The pulse loops without end, so it is killed before the scale is set back; otherwise the
        // arrow would keep whatever size it had reached.
        t->SetLocalScale({1.0f, 1.0f, 1.0f});
        auto* image = btn->GetComponent<Engine::UI::Image>();
        if (image == nullptr) continue;
        if (usable) {
            image->SetAlpha(0.0f);
            continue;
        }
        image->SetColor({1.0f, 1.0f, 1.0f, 100.0f / 255.0f});
        Engine::Tween::Scale(t, 1.25f, 0.5f).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo).SetLink(t);
    }
}

void UIMapSelectPopupView::SetArrow(std::size_t index, bool value) {
    if (index < Btns.size() && Btns[index] != nullptr) Btns[index]->gameObject()->SetActive(value);
}

void UIMapSelectPopupView::UpdateInfo(std::string_view name) {
    if (Name != nullptr) Name->SetText(name);
}

void UIMapSelectPopupPresenter::Awake() {
    if (View == nullptr) View = GetComponent<UIMapSelectPopupView>();
    if (Model == nullptr) Model = Engine::FindObjectOfType<UIMapModel>(true);
    expPresenter = ExpPresenter::Instance != nullptr ? ExpPresenter::Instance : Engine::FindObjectOfType<ExpPresenter>(true);
    if (View != nullptr) {
        View->MaxMapIndex = MapCount();
        View->MapChangeEvent.AddListener(this, &UIMapSelectPopupPresenter::UpdateInfo);
        UpdateUseAbleEvent.AddListener(View.get(), &UIMapSelectPopupView::UpdateButton);
    }
    if (RoundSelectPresenter == nullptr) RoundSelectPresenter = Engine::FindObjectOfType<UIRoundSelectPresenter>(true);
}

void UIMapSelectPopupPresenter::Start() {
    if (MapCount() == 0) return;
    const int level = PlayerLevel();
    // Unlocks are marked before the first UpdateInfo(), which reports CanUse to the arrows.
    // Reaching the level exactly is enough.
    for (Map::Setting* map : Model->mapSettings) {
        if (map != nullptr && level >= map->UnlockLevel()) map->CanUse = true;
    }
    const int selected = SelectedIndex();
    UpdateInfo(selected);
    UpdateItem(selected);
}

int UIMapSelectPopupPresenter::MapCount() const { return Model != nullptr ? static_cast<int>(Model->mapSettings.size()) : 0; }

int UIMapSelectPopupPresenter::SelectedIndex() const {
    // A saved index beyond today's list (content with fewer maps) falls back into the list.
    return std::clamp(StoredMapIndex(), 0, std::max(0, MapCount() - 1));
}

int UIMapSelectPopupPresenter::PlayerLevel() const {
    if (expPresenter != nullptr) return expPresenter->GetLevel();
    return GlobalDataController::PlayerLevel;
}

void UIMapSelectPopupPresenter::UpdateInfo(int mapIndex) {
    if (MapCount() == 0) return;
    mapIndex = std::clamp(mapIndex, 0, MapCount() - 1);
    Map::Setting* map = Model->mapSettings[static_cast<std::size_t>(mapIndex)];
    if (map == nullptr) return;
    if (View != nullptr) View->UpdateInfo(map->Name());
    // Has to run before UpdateUseAbleEvent below: it may raise map->CanUse when the player's level
    // has reached the map, and the event would otherwise report the old value.
    UpdateItem(mapIndex);
    UpdateSelectButton(mapIndex);
    StoreMapIndex(mapIndex);
    GlobalDataController::MapSetting = map;
    UpdateUseAbleEvent.Invoke(map->CanUse);
    if (RoundSelectPresenter != nullptr) {
        // Setting goes first, because Change() resets the rounds from it and does nothing while it
        // is null.
        RoundSelectPresenter->Setting = map;
        RoundSelectPresenter->Change();
    }
    if (SceneTransition != nullptr) SceneTransition->SetSceneName(map->Name());
}

void UIMapSelectPopupPresenter::UpdateItem(int mapIndex) {
    if (MapCount() == 0) return;
    // The clamp keeps the array access in range; the test after it then turns away an index that
    // had to be clamped, so the tile is left as it was.
    Map::Setting* map = Model->mapSettings[static_cast<std::size_t>(std::clamp(mapIndex, 0, MapCount() - 1))];
    if (map == nullptr || mapIndex < 0 || mapIndex >= MapCount()) return;
    // Shown one higher than the value compared: an UnlockLevel() of 4 reads "5" on the tile, yet
    // the map opens once PlayerLevel() is 4.
    const std::string level = std::to_string(map->UnlockLevel() + 1);
    const bool locked = PlayerLevel() < map->UnlockLevel();
    if (!locked) map->CanUse = true;
    if (mapItem != nullptr) {
        mapItem->UpdateInfo(locked, map->Icon(), map->Name(), locked ? UIMapItemView::State::Lock : UIMapItemView::State::Able, level);
    }
}

void UIMapSelectPopupPresenter::UpdateSelectButton(int mapIndex) {
    if (View == nullptr) return;
    View->SetLeftBtn(true);
    View->SetRightBtn(true);
    // With a single map both tests hold, so both arrows disappear.
    if (mapIndex == 0) View->SetLeftBtn(false);
    if (mapIndex == MapCount() - 1) View->SetRightBtn(false);
}

void UIMapSelectPopupPresenter::DoSynchronization(int /*currentLevel*/) {
    // The level passed in is not used; UpdateItem() reads it again through PlayerLevel(). Going
    // through UpdateInfo() also resets the round chooser, so a round picked earlier returns to the
    // highest one offered.
    const int selected = SelectedIndex();
    UpdateInfo(selected);
    UpdateItem(selected);
}

void ListenToLevelForMaps() {
    // Keeps repeated calls from adding further listeners, each of which would repeat the
    // synchronization on a level change.
    static bool added = false;
    if (added) return;
    added = true;
    // Found anew at every call: the lobby's chooser is rebuilt whenever the lobby loads.
    ExpPresenter::LobbyLevelListeners.push_back([](std::int32_t level) {
        if (auto* maps = Engine::FindObjectOfType<UIMapSelectPopupPresenter>()) maps->DoSynchronization(level);
    });
}

}  // namespace VeldmarkStudio::Brannock
