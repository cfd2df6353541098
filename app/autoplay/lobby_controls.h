#pragma once
// The names of the screen objects the bot presses and reads in the title and the lobby. They are
// the names the screens give their objects; a renamed button only needs changing here.
#include <string>

namespace Brannock::App::Autoplay {

// A chooser of the loadout: its arrows, its buy button (with the price on it) and the status
// line shown instead of the price when the item is not for sale ("READY" when owned).
struct ChooserControls {
    std::string left;
    std::string right;
    std::string buy;
    std::string price;   // under `buy`
    std::string status;  // a path from the scene's chooser root
    std::string owned = "READY";
};

struct LobbyControls {
    std::string titleScene;
    std::string lobbyScene;
    // The title's notices: play on when a service did not answer, the offline cloud notice.
    std::string playOn;
    std::string cloudNoticeOk;
    // Balances on the top bar (paths to their texts).
    std::string coins;
    std::string gems;
    // Research: the collection's button, its cells (prefix + index) with their parts, the slot
    // count ("busy / open"), the buttons of the collection, the research popup and the
    // confirmations, and the result's OK.
    std::string openCollection;
    std::string cellPrefix;
    std::string cellLevel = "Level";
    std::string cellLock = "Lock";
    std::string cellBusy = "Upgrading";
    std::string slotCount;
    std::string buySlot;
    std::string slotPrice;
    std::string slotYes;
    std::string slotNo;
    std::string collectionClose;
    std::string panelResearch;
    std::string researchByCoin;
    std::string researchCoinPrice;
    std::string researchClose;
    std::string coinResearchYes;
    std::string resultOk;
    int maxResearchSlots = 3;
    // The loadout choosers the bot buys from.
    ChooserControls character;
    ChooserControls gun;
    // The map chooser: its arrows and the padlock over a locked map.
    std::string mapLeft;
    std::string mapRight;
    std::string mapLock;
    // Starting, and starting anyway when energy is short.
    std::string start;
    std::string startWithoutEnergy;
};

// The controls of this build's screens.
[[nodiscard]] LobbyControls DefaultLobbyControls();

}  // namespace Brannock::App::Autoplay
