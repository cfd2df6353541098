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
    // Balances on the top bar (paths to their texts), and the level badge with the experience
    // within the level.
    std::string coins;
    std::string gems;
    std::string level;
    std::string experience;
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
    // Research for gems at once, and the gamble: the research popup's buttons and prices (paths),
    // and their confirmations' Yes.
    std::string researchByGem;
    std::string researchGemPrice;
    std::string gemResearchYes;
    std::string researchByGamble;
    std::string gamblePrice;
    std::string gambleYes;
    std::string resultOk;
    int maxResearchSlots = 3;
    // The loadout choosers the bot buys from.
    ChooserControls character;
    ChooserControls gun;
    ChooserControls ammo;
    // The map chooser: its arrows and the padlock over a locked map.
    std::string mapLeft;
    std::string mapRight;
    std::string mapLock;
    // Starting, and starting anyway when energy is short; the energy the start costs ("x 10", a
    // path) and the energy held ("37/50", a path).
    std::string start;
    std::string startWithoutEnergy;
    std::string startEnergy;
    std::string energyHeld;
    // The boost beside the start button (up only once it has recharged) and its popup: pay with
    // coins (the price is on the button, a path) or take the advertisement's, and close.
    std::string boost;
    std::string boostCoin;
    std::string boostPrice;
    std::string boostAd;
    std::string boostClose;
    // The energy shop: opened from the top bar; the capacity upgrade with its gem price, the refill
    // for gems with its price, and its close.
    std::string energyShop;
    std::string energyUpgrade;
    std::string energyUpgradePrice;
    std::string energyGemRefill;
    std::string energyGemRefillPrice;
    std::string energyShopClose;
    // The coin and gem shops: opened from the top bar, their slots' buy buttons (in the row, in
    // screen order), the close; a bought pack's store confirmation and an advertised pack's notice.
    std::string coinShop;
    std::string gemShop;
    std::string shopSlotRow;
    std::string shopSlotBuy;
    std::string shopSlotGain;  // what a slot's pack gives, beside its buy button
    std::string shopClose;
    std::string storeBuy;
    std::string noticeYes;
};

// The controls of this build's screens.
[[nodiscard]] LobbyControls DefaultLobbyControls();

}  // namespace Brannock::App::Autoplay
