#pragma once
// Button connections that survive copying a popup template: each finds its presenter among the
// button's own ancestors when it fires, so a copy drives its own popup, never the template.
#include <string>

#include "platform/purchase/purchase_button.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/button.h"

namespace VeldmarkStudio::Brannock::ShopWiring {

template <class P>
void OnClick(Engine::UI::Button* button, void (P::*handler)()) {
    button->onClick.AddPersistentListener([handler](Engine::GameObject& self) {
        if (P* presenter = self.GetComponentInParent<P>(); presenter != nullptr) (presenter->*handler)();
    });
}

// Makes the button buy `productId` from the store and hands the outcome to the presenter.
template <class P>
Engine::Purchasing::PurchaseButton* OnPurchase(Engine::UI::Button* button, const std::string& productId,
                                               void (P::*complete)(const Engine::Purchasing::Product&),
                                               void (P::*failed)(const Engine::Purchasing::Product&, Engine::Purchasing::FailureReason)) {
    auto* purchase = button->gameObject()->AddComponent<Engine::Purchasing::PurchaseButton>();
    purchase->productId = productId;
    purchase->onPurchaseComplete = [complete](Engine::Purchasing::PurchaseButton& self, const Engine::Purchasing::Product& p) {
        if (P* presenter = self.GetComponentInParent<P>(); presenter != nullptr) (presenter->*complete)(p);
    };
    purchase->onPurchaseFailed = [failed](Engine::Purchasing::PurchaseButton& self, const Engine::Purchasing::Product& p,
                                          Engine::Purchasing::FailureReason r) {
        if (P* presenter = self.GetComponentInParent<P>(); presenter != nullptr) (presenter->*failed)(p, r);
    };
    return purchase;
}

}  // namespace VeldmarkStudio::Brannock::ShopWiring
