#include "autoplay/stage_controls.h"

#include "stage_scene.h"
#include "state/in_game_stage_popups.h"

namespace Brannock::App::Autoplay {

StageControls DefaultStageControls() {
    namespace B = VeldmarkStudio::Brannock;
    StageControls c;
    // The round's card choice offers no cards of its own yet: the bot confirms it.
    c.cardConfirm = kRoundCardOkButtonName;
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
