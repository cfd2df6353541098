#include "autoplay/stage_controls.h"

namespace Brannock::App::Autoplay {

StageControls DefaultStageControls() {
    StageControls c;
    for (int i = 0; i < 6; ++i) {
        c.cardSlots.push_back("Card Slot " + std::to_string(i) + " Select");
        c.cardSlotBuy.push_back("Card Slot " + std::to_string(i) + " Add");
    }
    c.cardConfirm = "BasicButton";
    c.airStrike = "AirStrike Button";
    c.reviveWithGems = "GemButton";
    c.reviveWithAd = "ADS_Button";
    c.giveUp = "ResultButton";
    c.gemsLabel = "Gem Count";
    c.doubleReward = "Reward ADS Button";
    c.plainReward = "Reward Button";
    return c;
}

}  // namespace Brannock::App::Autoplay
