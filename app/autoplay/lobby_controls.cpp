/*
 * Fills one table of screen object names and paths, which the bot uses to find what it presses and
 * reads in the title and the lobby. Most entries copy the constants the screens' own headers
 * declare, so a changed value there carries over at the next build. The entries written as plain
 * text have no such link and must be kept equal to the screens' object names by hand.
 */
#include "autoplay/lobby_controls.h"

#include "cards/research/research_ui_names.h"
#include "economy/ui_notify_purchase_popup.h"
#include "economy/ui_notify_upgrade_popup.h"
#include "economy/ui_shop_energy_popup.h"
#include "economy/ui_shop_popups.h"
#include "economy/ui_shop_slot.h"
#include "economy/energy_view.h"
#include "game_scenes.h"
#include "lobby/choosers/chooser_builder.h"
#include "lobby/lobby_names.h"
#include "lobby/popups/ui_notify_ignore_play_popup_presenter.h"
#include "platform/purchase/desktop_store.h"
#include "progression/gamble_popup_builder.h"
#include "title_services.h"

namespace Brannock::App::Autoplay {

// Builds a fresh table by value on each call, so a caller can alter its copy without touching
// another's.
LobbyControls DefaultLobbyControls() {
    namespace B = VeldmarkStudio::Brannock;
    namespace R = VeldmarkStudio::Brannock::ResearchUi;
    namespace L = VeldmarkStudio::Brannock::LobbyNames;
    // Fields not assigned below keep the header's defaults: the cell part names, "READY" for an
    // owned item and the limit of 3 research slots.
    LobbyControls c;
    c.titleScene = kTitleSceneName;
    c.lobbyScene = L::kSceneName;
    c.playOn = B::kIgnorePlayButton;
    c.cloudNoticeOk = kCloudNoticeOkButton;
    c.coins = "Coin View/Amount";
    c.gems = "Gem View/Amount";
    c.level = "Exp View/Level Badge/Level";
    c.experience = "Exp View/Exp Slider/Exp";
    c.openCollection = R::kOpenCollectionButton;
    c.cellPrefix = R::kCardItemPrefix;
    c.slotCount = "Research Slots/Count";
    c.buySlot = R::kBuySlotButton;
    c.slotPrice = "RequireCoin";
    c.slotYes = R::kSlotAddYesButton;
    c.slotNo = R::kSlotAddNoButton;
    c.collectionClose = R::kCollectionCloseButton;
    c.panelResearch = R::kPanelResearchButton;
    c.researchByCoin = R::kResearchByCoinButton;
    c.researchCoinPrice = "Coin Research/Price";
    c.researchClose = R::kResearchCloseButton;
    c.coinResearchYes = B::kNotifyCoinUpgradeYesButton;
    c.researchByGem = R::kResearchByGemButton;
    c.researchGemPrice = "Gem Research/Price";
    c.gemResearchYes = B::kNotifyGemUpgradeYesButton;
    c.researchByGamble = R::kResearchByGambleButton;
    c.gamblePrice = "Gamble/Price";
    c.gambleYes = B::kGambleYesButtonName;
    c.resultOk = R::kResultOkButton;
    // The values go by position: left, right, buy, price, status. All are strings, so a swapped
    // pair would still compile. The choosers share one status name, so the chooser's own name goes
    // in front to tell them apart.
    c.character = {B::kCharacterLeftButton, B::kCharacterRightButton, B::kCharacterBuyButton, B::kChooserPrice,
                   std::string(B::kCharacterChooser) + "/" + B::kChooserStatus};
    c.gun = {B::kGunLeftButton, B::kGunRightButton, B::kGunBuyButton, B::kChooserPrice, std::string(B::kGunChooser) + "/" + B::kChooserStatus};
    c.ammo = {B::kAmmoLeftButton, B::kAmmoRightButton, B::kAmmoBuyButton, B::kChooserPrice, std::string(B::kAmmoChooser) + "/" + B::kChooserStatus};
    c.mapLeft = L::kMapLeftButton;
    c.mapRight = L::kMapRightButton;
    c.mapLock = "Map Item/Lock";
    c.start = L::kStartButton;
    c.startWithoutEnergy = L::kNoEnergyYesButton;
    // The leading std::string makes + join text; the result is the start button's name followed by
    // "/Energy".
    c.startEnergy = std::string(L::kStartButton) + "/Energy";
    c.energyHeld = std::string(B::kEnergyViewName) + "/" + B::kEnergySliderName + "/" + B::kEnergyProgressName;
    c.boost = L::kBoostButton;
    c.boostCoin = L::kBoostCoinButton;
    c.boostPrice = std::string(L::kBoostCoinButton) + "/Price";
    c.boostAd = L::kBoostAdsButton;
    c.boostClose = L::kBoostCloseButton;
    c.energyShop = L::kEnergyButton;
    c.energyUpgrade = B::kEnergyShopUpgradeButton;
    c.energyUpgradePrice = B::kEnergyShopGemPrice;
    c.energyGemRefill = B::kEnergyShopGemRefillButton;
    c.energyGemRefillPrice = B::kEnergyShopRechargeGemPrice;
    c.energyShopClose = B::kEnergyShopCloseButton;
    c.coinShop = L::kCoinsButton;
    c.gemShop = L::kGemsButton;
    // One set of slot names and one close button serve both the coin and the gem shop.
    c.shopSlotRow = B::kShopSlotRow;
    c.shopSlotBuy = B::kShopSlotBuyButton;
    c.shopSlotGain = B::kShopSlotGainValue;
    c.shopClose = B::kShopCloseButton;
    c.storeBuy = Engine::Purchasing::kDeskBuyButtonName;
    c.noticeYes = B::kNotifyPurchaseYesButton;
    return c;
}

}  // namespace Brannock::App::Autoplay
