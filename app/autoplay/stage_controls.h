#pragma once
// The names of the screen objects the bot presses and reads on a stage and in the fight scene.
// They are the names the screens give their objects; a renamed button only needs changing here.
#include <string>
#include <vector>

namespace Brannock::App::Autoplay {

struct StageControls {
    std::string joystick = "Move";
    // The card choice: each slot's select button in screen order, the slot-buying buttons in the
    // same order, and the confirm button that starts the next round.
    std::vector<std::string> cardSlots;
    std::vector<std::string> cardSlotBuy;
    std::vector<int> cardSlotPrices;  // coins, for the slots from the fourth on
    // The confirm buttons of the card choices this build may show (the first one up counts).
    std::vector<std::string> cardConfirm;
    std::string airStrike;
    // After a death: revive for gems, revive after an advertisement, or take the result.
    std::string reviveWithGems;
    std::string reviveWithAd;
    std::string giveUp;
    // The gems the player owns (a player knows them from the lobby): the saved balance.
    std::string gemsRecord = "Gem";
    std::string coinsRecord = "Coin";
    int reviveGemPrice = 100;
    // The result: the doubled reward (after an advertisement) and the plain one.
    std::string doubleReward;
    std::string plainReward;
    // The fight scene's labels (it is driven by keys).
    std::string fightRound = "Fight Round";
    std::string fightNotice = "Fight Notice";
};

// The controls of this build's screens.
[[nodiscard]] StageControls DefaultStageControls();

}  // namespace Brannock::App::Autoplay
