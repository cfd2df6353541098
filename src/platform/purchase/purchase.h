#pragma once
// The in-app purchase service: the game registers the products it sells, asks the store to buy
// one, and hears the outcome later through a listener, on the main thread. A phone store reports
// through these same calls; on the desktop a store of our own asks the player to confirm (see
// desktop_store.h), so every outcome a phone store can give is reachable at a desk.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Purchasing {

// Why a purchase did not go through.
enum class FailureReason : std::uint8_t {
    StoreUnavailable,  // no store, or it is not ready
    ProductUnknown,    // the store does not sell this identifier
    UserCancelled,     // the player said no
    PaymentDeclined,   // the payment failed
    PurchasePending,   // an earlier purchase of this product is still waiting for approval
    AlreadyOwned,      // the store says the player owns it already
    Unknown,
};

// The reason's name as logs show it ("UserCancelled").
[[nodiscard]] std::string_view FailureReasonName(FailureReason reason);

// A product as the store describes it.
struct ProductDefinition {
    std::string id;      // the store product identifier
    std::string title;   // shown in the store's confirmation
    std::string price;   // the localised price text, for example "$1.43"
};

// One product in one purchase: what it is and the store's transaction.
struct Product {
    ProductDefinition definition;
    std::string transactionID;  // empty until a purchase of it succeeds
    bool availableToPurchase = false;
};

// Whether the game has granted a purchase (the store forgets it) or will later (the store keeps
// offering it again at each start until told it is complete).
enum class ProcessingResult : std::uint8_t { Complete, Pending };

// Hears every purchase of the store, whoever started it: the game grants and answers here.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    // A purchase succeeded; may be called again with the same transaction (a store that did not
    // hear the answer, a restart); the answer says whether the store may forget it.
    virtual ProcessingResult ProcessPurchase(const Product& product) = 0;
    // A purchase did not go through.
    virtual void OnPurchaseFailed(const Product& product, FailureReason reason) = 0;
};

// Hears the outcome of one purchase it started (a shop button).
class IPurchaseRequester {
public:
    virtual ~IPurchaseRequester() = default;
    virtual void OnPurchaseComplete(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, FailureReason reason) = 0;
};

class IStore {
public:
    virtual ~IStore() = default;
    // Registers the products the game sells (replacing earlier ones).
    virtual void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) = 0;
    // The registered product, or nullptr.
    [[nodiscard]] virtual const ProductDefinition* FindProduct(std::string_view id) const = 0;
    // Tells the store how the game shows a product (title and price); a phone store shows its own
    // catalogue's and may ignore this. Unknown identifiers are added.
    virtual void DescribeProduct(const ProductDefinition& definition) = 0;
    // Starts a purchase; the outcome reaches the listener and then `requester` (which may be
    // nullptr) on the main thread: at once when the store can tell at once, else later. A requester must outlive the purchase or cancel it
    // with Forget.
    virtual void InitiatePurchase(std::string_view productId, IPurchaseRequester* requester) = 0;
    // The requester is going away: its pending outcomes are dropped (the listener still hears them).
    virtual void Forget(IPurchaseRequester* requester) = 0;
};

// The store the game uses; nullptr until one is installed.
[[nodiscard]] IStore* CurrentStore();
// Installs a store (nullptr removes it). The store must outlive its use.
void SetCurrentStore(IStore* store);

}  // namespace Engine::Purchasing
