/*
 * Holds the one current store for the process and turns failure reasons into names for logs.
 */
#include "platform/purchase/purchase.h"

namespace Engine::Purchasing {

namespace {
// A plain pointer that owns nothing and has no lock: whoever installs a store also removes it
// before it dies, as DesktopStore::OnDestroy does.
IStore* gStore = nullptr;
}  // namespace

std::string_view FailureReasonName(FailureReason reason) {
    switch (reason) {
        case FailureReason::StoreUnavailable: return "StoreUnavailable";
        case FailureReason::ProductUnknown: return "ProductUnknown";
        case FailureReason::UserCancelled: return "UserCancelled";
        case FailureReason::PaymentDeclined: return "PaymentDeclined";
        case FailureReason::PurchasePending: return "PurchasePending";
        case FailureReason::AlreadyOwned: return "AlreadyOwned";
        // Breaks to the shared return, which also covers a value outside the enumeration.
        case FailureReason::Unknown: break;
    }
    return "Unknown";
}

IStore* CurrentStore() { return gStore; }
void SetCurrentStore(IStore* store) { gStore = store; }

}  // namespace Engine::Purchasing
