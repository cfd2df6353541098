#include "cards/ui_card_presenter.h"

#include <algorithm>
#include <memory>

#include "cards/card_setting.h"
#include "cards/card_set_setting.h"
#include "cards/card_upgrade_events.h"
#include "cards/research/research_hooks.h"
#include "cards/research/ui_card_info_popup.h"
#include "cards/research/ui_card_research_info_popup.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "progression/next_value_calculator.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Copies = std::vector<std::unique_ptr<CardSetting>>;

// The stage copies outlive the lobby scene that made them: they are owned here, from one
// preparation to the next.
Copies& StageCopies() {
    static Copies copies;
    return copies;
}

[[nodiscard]] bool Owns(const Copies& copies, const CardSetting* card) {
    return std::any_of(copies.begin(), copies.end(), [card](const auto& c) { return c.get() == card; });
}

CardSetting* MakeCopy(Copies& into, const CardSetting& asset) {
    into.push_back(CardSetting::Instantiate(asset));
    return into.back().get();
}

// Copies a map's offered cards into `list`, and the selected card too when the map does not offer it.
void CopyOffered(Copies& into, const std::vector<CardSetting*>* offered, const CardSetting* selected,
                 std::vector<CardSetting*>& list) {
    bool offersSelected = false;
    if (offered != nullptr) {
        for (const CardSetting* card : *offered) {
            if (card == nullptr) continue;
            list.push_back(MakeCopy(into, *card));
            if (selected != nullptr && card->Equals(*selected)) offersSelected = true;
        }
    }
    if (selected != nullptr && !offersSelected) list.push_back(MakeCopy(into, *selected));
}

CardSetting* FirstOfType(const std::vector<CardSetting*>& list, const CardSetting* like) {
    if (like == nullptr) return nullptr;
    for (CardSetting* card : list) {
        if (card->Equals(*like)) return card;
    }
    return nullptr;
}

}  // namespace

void UICardModel::Load() {
    for (CardSetting* card : cardSettings) card->Load();
}

void UICardModel::Synchronization(int currentLevel) {
    for (CardSetting* card : cardSettings) {
        card->Load();
        if (!card->useAble && card->unlockLevel <= currentLevel) card->SetUseAble(true);
    }
}

void UICardModel::Reset() {
    for (CardSetting* card : cardSettings) card->Reset();
}

void UICardPresenter::Awake() {
    if (Model == nullptr) Model = GetComponent<UICardModel>();
    if (Model != nullptr) Model->Load();
}

void UICardPresenter::CardUpgradeStart(CardSetting* card) {
    if (card == nullptr) return;
    switch (card->whoCallToUpgrade) {
        case CardSetting::CallToUpgrade::Coin:
            CardUpgradeEvents::UpgradingEvent().Invoke(card);
            card->SetShownUpgradeComplate(false);
            card->SetUpgradeTimeset(Timeset(NextValueCalculator::GetUpgradeTimeByLevel(card->maxLevel, card->level)));
            card->SetIsUpgrading(true);
            CardUpgradeComplate(card);
            break;
        case CardSetting::CallToUpgrade::Gem:
        case CardSetting::CallToUpgrade::Gamble:
            card->SetShownUpgradeComplate(false);
            CardUpgradeEvents::UpgradeComplateEvent().Invoke(card);
            break;
        case CardSetting::CallToUpgrade::None:
            break;
    }
}

void UICardPresenter::CardUpgradeComplate(CardSetting* /*card*/) {
    if (auto* research = Engine::FindObjectOfType<UICardResearchInfoPopupPresenter>()) research->UpdateCardInfo();
}

void UICardPresenter::CancelCardUpgrade(CardSetting* card) {
    if (card == nullptr) return;
    IResearchQueue* queue = ResearchHooks::Queue;
    if (queue == nullptr || !queue->RemoveUpgradingCard(*card)) Engine::Debug::Log("취소에 의해 카드 제거 실패");
    CardSetting::CancelToUpgrade(*card);
    if (auto* collection = Engine::FindObjectOfType<UICardInfoPopupPresenter>()) collection->ReselectCardItem();
    if (auto* research = Engine::FindObjectOfType<UICardResearchInfoPopupPresenter>()) research->UpdateCardInfo();
}

void UICardPresenter::UpdateCardUpgrade(CardSetting* card) { CardUpgradeEvents::UpgradeComplateEvent().Invoke(card); }

bool UICardPresenter::FindCard(const CardSetting& target, const CardSetting& compare) { return target.Equals(compare); }

void UICardPresenter::DoSynchronization(int currentLevel) {
    if (Model != nullptr) Model->Synchronization(currentLevel);
}

std::size_t UICardPresenter::StageCopyCount() { return StageCopies().size(); }

void UICardPresenter::CardSaveToUseOnMap() {
    using G = GlobalDataController;
    Copies& copies = StageCopies();

    // 1. The previous stage's copies go. A selection still pointing at one of them (a second
    // start without the lobby's choosers running in between) would be left dangling, so it is
    // first pointed back at the collection's card of the same type.
    Copies previous = std::move(copies);
    copies.clear();
    const auto backToAsset = [this, &previous](CardSetting*& card) {
        if (card == nullptr || !Owns(previous, card) || Model == nullptr) return;
        if (CardSetting* asset = FirstOfType(Model->cardSettings, card)) card = asset;
    };
    backToAsset(G::SelectedCharacterCard);
    backToAsset(G::SelectedWeaponCard);
    backToAsset(G::SelectedAmmoCard);
    G::SelectAbleAllCard.clear();
    G::SelectAbleAmmoCard.clear();
    G::SelectAbleCharacterCard.clear();
    G::SelectAbleWeaponCard.clear();

    // 2-3. The map's round-end cards, plus the selected ones the map does not offer.
    const Card::Set::Setting* offered = G::MapSetting != nullptr ? G::MapSetting->roundEndCardSetting : nullptr;
    CopyOffered(copies, offered != nullptr ? &offered->character : nullptr, G::SelectedCharacterCard,
                G::SelectAbleCharacterCard);
    CopyOffered(copies, offered != nullptr ? &offered->weapon : nullptr, G::SelectedWeaponCard,
                G::SelectAbleWeaponCard);
    CopyOffered(copies, offered != nullptr ? &offered->ammo : nullptr, G::SelectedAmmoCard, G::SelectAbleAmmoCard);

    // 4. Every unlocked upgrade card.
    if (Model != nullptr) {
        for (const CardSetting* card : Model->cardSettings) {
            if (card->useAble && CardSetting::IsUpgradeCard(card->type)) {
                G::SelectAbleAllCard.push_back(MakeCopy(copies, *card));
            }
        }
    }

    // 5. A start without energy offers no health card (the first one only).
    if (G::NoEnergyStart) {
        const auto it = std::find_if(G::SelectAbleAllCard.begin(), G::SelectAbleAllCard.end(),
                                     [](const CardSetting* c) { return c->type == CardSetting::CardType::MaxHP; });
        if (it != G::SelectAbleAllCard.end()) G::SelectAbleAllCard.erase(it);
    }

    // 6. The character, gun and ammunition copies join the pool.
    for (auto* list : {&G::SelectAbleCharacterCard, &G::SelectAbleWeaponCard, &G::SelectAbleAmmoCard}) {
        G::SelectAbleAllCard.insert(G::SelectAbleAllCard.end(), list->begin(), list->end());
    }

    // 7. The selections move to their copies.
    const auto select = [](CardSetting*& selected, CardSetting*& previousCard, const std::vector<CardSetting*>& list) {
        previousCard = selected;
        if (CardSetting* copy = FirstOfType(list, selected)) selected = copy;
    };
    select(G::SelectedCharacterCard, G::PreviousCharacterCard, G::SelectAbleCharacterCard);
    select(G::SelectedWeaponCard, G::PreviousWeaponCard, G::SelectAbleWeaponCard);
    select(G::SelectedAmmoCard, G::PreviousAmmoCard, G::SelectAbleAmmoCard);

    // 8. The selected cards are in play once.
    for (CardSetting* selected : {G::SelectedCharacterCard, G::SelectedWeaponCard, G::SelectedAmmoCard}) {
        if (selected != nullptr) selected->SetStackCount(1);
    }

    // A "previous" card that was an old copy with no collection card to fall back on stays alive.
    for (CardSetting** previousCard : {&G::PreviousCharacterCard, &G::PreviousWeaponCard, &G::PreviousAmmoCard}) {
        if (*previousCard == nullptr || !Owns(previous, *previousCard)) continue;
        for (auto& old : previous) {
            if (old.get() == *previousCard) copies.push_back(std::move(old));
        }
    }
}

}  // namespace VeldmarkStudio::Brannock
