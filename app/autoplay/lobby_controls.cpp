#include "autoplay/lobby_controls.h"

#include "cards/research/research_ui_names.h"
#include "economy/ui_notify_upgrade_popup.h"
#include "game_scenes.h"
#include "lobby/choosers/chooser_builder.h"
#include "lobby/lobby_names.h"
#include "lobby/popups/ui_notify_ignore_play_popup_presenter.h"
#include "title_services.h"

namespace Brannock::App::Autoplay {

LobbyControls DefaultLobbyControls() {
    namespace B = VeldmarkStudio::Brannock;
    namespace R = VeldmarkStudio::Brannock::ResearchUi;
    namespace L = VeldmarkStudio::Brannock::LobbyNames;
    LobbyControls c;
    c.titleScene = kTitleSceneName;
    c.lobbyScene = L::kSceneName;
    c.playOn = B::kIgnorePlayButton;
    c.cloudNoticeOk = kCloudNoticeOkButton;
    c.coins = "Coin View/Amount";
    c.gems = "Gem View/Amount";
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
    c.resultOk = R::kResultOkButton;
    c.character = {B::kCharacterLeftButton, B::kCharacterRightButton, B::kCharacterBuyButton, B::kChooserPrice,
                   std::string(B::kCharacterChooser) + "/" + B::kChooserStatus};
    c.gun = {B::kGunLeftButton, B::kGunRightButton, B::kGunBuyButton, B::kChooserPrice, std::string(B::kGunChooser) + "/" + B::kChooserStatus};
    c.mapLeft = L::kMapLeftButton;
    c.mapRight = L::kMapRightButton;
    c.mapLock = "Map Item/Lock";
    c.start = L::kStartButton;
    c.startWithoutEnergy = L::kNoEnergyYesButton;
    return c;
}

}  // namespace Brannock::App::Autoplay
