/*
 * Fills a StageControls with the button names and slot prices that the game's own constants
 * define, so the bot and the screens share one source.
 */
#include "autoplay/stage_controls.h"

#include "cards/round_card_popup_builder.h"
#include "state/global_data_controller.h"
#include "state/in_game_stage_popups.h"

namespace Brannock::App::Autoplay {

StageControls DefaultStageControls() {
    namespace B = VeldmarkStudio::Brannock;
    // Fields not assigned below, such as the joystick and the fight labels, keep the defaults from
    // the struct.
    StageControls c;
    // The round's card choice.
    for (const char* name : B::kCardSlotSelectButtonNames) c.cardSlots.emplace_back(name);
    // Order matters: StageObserver pairs its watched slot buttons with these names by index.
    for (const char* name : B::kCardSlotAddButtonNames) c.cardSlotBuy.emplace_back(name);
    for (const int price : B::GlobalDataController::CardAddPrices) c.cardSlotPrices.push_back(price);
    c.cardConfirm = {B::kRoundCardOkButtonName};
    // The air-strike gauge's button, live once the gauge is full.
    c.airStrike = "BtnClick";
    c.reviveWithGems = B::kAgainGemButtonName;
    c.reviveWithAd = B::kAgainAdsButtonName;
    c.giveUp = B::kAgainResultButtonName;
    c.doubleReward = B::kResultDoubleRewardButtonName;
    c.plainReward = B::kResultRewardButtonName;
    return c;
}

}  // namespace Brannock::App::Autoplay
