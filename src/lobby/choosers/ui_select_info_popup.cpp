/*
 * Fills the choosers' information popups. When a popup starts, it asks the scene's tile of its own
 * kind which card is shown, writes the card's picture and texts, then looks up that card's play
 * record in the global game data. The base class does the shared part, and the kinds supply the
 * tile, the record list and the card type the list begins with. The gun popup adds attack and
 * critical chance.
 */
#include "lobby/choosers/ui_select_info_popup.h"

#include <cmath>

#include "cards/card_setting.h"
#include "economy/ui_fill.h"
#include "lobby/choosers/ui_select_view.h"
#include "platform/runtime/engine.h"
#include "platform/text/text.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/timeset.h"

namespace VeldmarkStudio::Brannock {

using UIFill::SetText;

namespace {

// Null when the scene has no such tile or the tile has no card yet; UpdateInfo() accepts both.
template <class Tile>
const CardSetting* TileCard() {
    const Tile* tile = Engine::FindObjectOfType<Tile>();
    return tile != nullptr ? tile->cardSetting : nullptr;
}

// Returns a pointer, although the getters return references, so that null can stand for no game
// state.
const std::vector<GlobalDataController::Data::AchievementRecord>* RecordsOf(
    std::vector<GlobalDataController::Data::AchievementRecord>& (GlobalDataController::*list)()) {
    GlobalDataController* game = GlobalDataController::Instance;
    return game != nullptr ? &(game->*list)() : nullptr;
}

}  // namespace

// The factor is written out, not multiplied: a shotgun whose value prints as 12 reads "12x6".
std::string GunAttackText(const CardSetting& card) {
    std::string text = Engine::Text::ToString(card.Value());
    if (card.Type() == CardSetting::CardType::Shotgun) text += "x6";
    return text;
}

void UISelectInfoPopupView::Start() { UpdateInfo(ShownCard()); }

void UISelectInfoPopupView::UpdateInfo(const CardSetting* card) {
    // Without a card the popup keeps the texts it was built with.
    if (card == nullptr) return;
    if (Engine::UI::Image* image = Image.get()) image->SetSprite(card->Sprite());
    SetText(Name, ShownCardName(*card));
    SetText(Description, card->AllDescription());
    // Only a record of this very card counts: a list cut short by a damaged save shows nothing
    // rather than another card's figures.
    const auto* records = Records();
    // Turns the card type into a list position. For guns, whose first type is 100, type 103 gives
    // 3, and a type below 100 gives a negative index that is rejected next.
    const int index = static_cast<int>(card->Type()) - FirstType();
    if (records == nullptr || index < 0 || static_cast<std::size_t>(index) >= records->size()) return;
    const auto& record = (*records)[static_cast<std::size_t>(index)];
    if (record.CardType != static_cast<int>(card->Type())) return;
    // Part seconds are dropped, so 59.9 is shown as 59 seconds.
    SetText(PlayTime, Timeset::SecondsToTimeToString(static_cast<int>(std::floor(record.PlayTime))));
    SetText(HuntedMonster, Engine::Text::ToString(record.MonsterKill));
}

void UIGunInfoPopupView::UpdateInfo(const CardSetting* card) {
    // The base may stop early for lack of a record. Attack and critical chance do not depend on
    // one, so they are still written.
    UISelectInfoPopupView::UpdateInfo(card);
    if (card == nullptr) return;
    SetText(Attack, GunAttackText(*card));
    SetText(Critical, Engine::Text::General(GlobalDataController::DefaultCriticalChance) + "%");
}

// The popup is tied to its kind by the tile's class.
const CardSetting* UIGunInfoPopupView::ShownCard() const { return TileCard<UIGunInfoView>(); }
const CardSetting* UIAmmoInfoPopupView::ShownCard() const { return TileCard<UIAmmoInfoView>(); }
const CardSetting* UIPlayerInfoPopupView::ShownCard() const { return TileCard<UIPlayerInfoView>(); }

// Each list has to belong to the same kind as FirstType(), or the type check in UpdateInfo() turns
// its records down.
const std::vector<GlobalDataController::Data::AchievementRecord>* UIGunInfoPopupView::Records() const {
    return RecordsOf(&GlobalDataController::AchievementRecordListForWeapon);
}
const std::vector<GlobalDataController::Data::AchievementRecord>* UIAmmoInfoPopupView::Records() const {
    return RecordsOf(&GlobalDataController::AchievementRecordListForAmmo);
}
const std::vector<GlobalDataController::Data::AchievementRecord>* UIPlayerInfoPopupView::Records() const {
    return RecordsOf(&GlobalDataController::AchievementRecordListForCharacter);
}

}  // namespace VeldmarkStudio::Brannock
