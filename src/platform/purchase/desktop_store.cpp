/*
 * Runs purchases through two lists: open_ holds those still to be confirmed, its first entry being
 * the one on screen, and pending_ holds those waiting for approval. InitiatePurchase checks and
 * queues a request, ShowConfirmation builds the popup for the front one, and the popup's buttons
 * call Answer, which takes that request off, settles it and shows the next. ApprovePending settles
 * the waiting ones later. Outcomes leave through Succeed or Fail, which tell the listener before
 * the requester. Install must run before CurrentStore can return this store, and Initialize must
 * run before a listener hears anything.
 */
#include "platform/purchase/desktop_store.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"

namespace Engine::Purchasing {

namespace {

constexpr Color kPanel{0.95f, 0.95f, 0.97f, 1.0f};
constexpr Color kInk{0.10f, 0.10f, 0.14f, 1.0f};
constexpr Color kMuted{0.40f, 0.42f, 0.48f, 1.0f};

// An object named "Canvas" wins, so a scene with several canvases has a predictable choice; a
// canvas of another name serves when that object is missing or carries no canvas component. The
// result is null when the world has none.
UI::Canvas* FindCanvas() {
    if (GameObject* named = GameObject::Find("Canvas"); named != nullptr) {
        if (auto* canvas = named->GetComponent<UI::Canvas>(); canvas != nullptr) return canvas;
    }
    return World::Current().FindObjectOfType<UI::Canvas>();
}

}  // namespace

DesktopStore* DesktopStore::Install() {
    GameObject* object = GameObject::Create("Desktop Store");
    // Without this a scene load would take the store away together with its queued and pending
    // purchases.
    Object::DontDestroyOnLoad(object);
    auto* store = object->AddComponent<DesktopStore>();
    SetCurrentStore(store);
    return store;
}

void DesktopStore::OnDestroy() {
    // The test matters when a second Install has replaced this store: destroying the older one
    // must not remove the newer from service.
    if (CurrentStore() == this) SetCurrentStore(nullptr);
}

void DesktopStore::Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) {
    // A shop may have described its products before the game registered them: keep its words.
    for (ProductDefinition& product : products) {
        // The lookup still searches the old products_, so this loop has to finish before the new
        // list is moved in. A registered product with an empty title and price "$2" keeps its own
        // price and takes just the title described earlier.
        if (const ProductDefinition* known = FindProduct(product.id); known != nullptr) {
            if (product.title.empty()) product.title = known->title;
            if (product.price.empty()) product.price = known->price;
        }
    }
    // The list is replaced, not merged: a product described earlier but absent from the new list
    // can no longer be bought.
    products_ = std::move(products);
    listener_ = listener;
}

const ProductDefinition* DesktopStore::FindProduct(std::string_view id) const {
    const auto it = std::find_if(products_.begin(), products_.end(), [&](const ProductDefinition& p) { return p.id == id; });
    // The pointer leads into products_, so it is good until the next Initialize or
    // DescribeProduct. Callers that need the definition longer copy it, as InitiatePurchase does.
    return it != products_.end() ? &*it : nullptr;
}

void DesktopStore::DescribeProduct(const ProductDefinition& definition) {
    for (ProductDefinition& known : products_) {
        if (known.id == definition.id) {
            // The whole entry is overwritten, so an empty title or price in the new description
            // erases the known one, unlike the merge in Initialize.
            known = definition;
            return;
        }
    }
    products_.push_back(definition);
}

void DesktopStore::InitiatePurchase(std::string_view productId, IPurchaseRequester* requester) {
    Request request;
    request.requester = requester;
    const ProductDefinition* definition = FindProduct(productId);
    if (definition == nullptr) {
        // An unknown product has no definition to copy, so the id alone is filled in to let the
        // callbacks tell which purchase failed.
        request.product.definition.id.assign(productId);
        return Fail(request, FailureReason::ProductUnknown);
    }
    // A copy, so a later DescribeProduct does not change a purchase that is already queued.
    request.product.definition = *definition;
    request.product.availableToPurchase = true;
    const auto waiting = [&](const Request& r) { return r.product.definition.id == productId; };
    // One product can be in progress once. A second request is refused both while the first waits
    // for approval and while its confirmation is still queued or on screen, with the same
    // PurchasePending reason.
    if (std::any_of(pending_.begin(), pending_.end(), waiting) || std::any_of(open_.begin(), open_.end(), waiting)) {
        return Fail(request, FailureReason::PurchasePending);
    }
    open_.push_back(std::move(request));
    // A size of 1 means nothing was on screen before. With a larger queue a popup is already up,
    // and Answer shows this request when its turn comes.
    if (open_.size() == 1) ShowConfirmation();
}

// The requests stay in their lists and lose just the pointer, so the purchase still runs its
// course; Succeed and Fail test for null before calling a requester.
void DesktopStore::Forget(IPurchaseRequester* requester) {
    for (Request& r : open_) {
        if (r.requester == requester) r.requester = nullptr;
    }
    for (Request& r : pending_) {
        if (r.requester == requester) r.requester = nullptr;
    }
}

bool DesktopStore::Answer(DeskOutcome outcome) {
    if (open_.empty()) return false;
    // The request leaves open_ before any callback runs, so the duplicate test in InitiatePurchase
    // no longer counts it and the same product can be asked for again.
    Request request = std::move(open_.front());
    open_.erase(open_.begin());
    if (GameObject* shown = confirmation_.get(); shown != nullptr) {
        if (auto* popup = shown->GetComponent<UI::Popup>(); popup != nullptr) {
            popup->Close();
        } else {
            Object::Destroy(shown);
        }
    }
    confirmation_ = nullptr;
    // A reference into request, so it has to be read before request is moved away; the Pending
    // case logs first for that reason.
    const std::string& id = request.product.definition.id;
    switch (outcome) {
        case DeskOutcome::Success: Succeed(std::move(request)); break;
        case DeskOutcome::Cancel: Fail(request, FailureReason::UserCancelled); break;
        case DeskOutcome::Failure: Fail(request, FailureReason::PaymentDeclined); break;
        case DeskOutcome::Pending:
            Debug::Log("Store: purchase of " + id + " waits for approval");
            pending_.push_back(std::move(request));
            break;
        case DeskOutcome::AlreadyOwned:
            if (std::find(owned_.begin(), owned_.end(), id) == owned_.end()) owned_.push_back(id);
            Fail(request, FailureReason::AlreadyOwned);
            break;
    }
    if (!open_.empty()) ShowConfirmation();
    return true;
}

void DesktopStore::ApprovePending() {
    // The list is emptied before the callbacks run, so a product being approved no longer counts
    // as pending, and a purchase left waiting during the loop stays for the next call.
    std::vector<Request> approved = std::move(pending_);
    pending_.clear();
    for (Request& request : approved) Succeed(std::move(request));
}

void DesktopStore::Succeed(Request request) {
    // Numbers count up from 1 for each store object: "desk-1", then "desk-2". The id must be set
    // before the callbacks, which receive it in the product.
    request.product.transactionID = "desk-" + std::to_string(nextTransaction_++);
    if (listener_ != nullptr) {
        // A phone store would offer an unfinished purchase again at the next start; this one only
        // notes it, since nothing is saved on a desk.
        if (listener_->ProcessPurchase(request.product) == ProcessingResult::Pending) {
            Debug::LogWarning("Store: " + request.product.transactionID + " left unfinished by the game");
        }
    }
    // The requester hears of success even when the listener answered Pending, and after the
    // listener, so the game has had its chance to grant the product.
    if (request.requester != nullptr) request.requester->OnPurchaseComplete(request.product);
}

void DesktopStore::Fail(const Request& request, FailureReason reason) {
    // Each caller passes a request of its own rather than an element of open_ or pending_, so
    // callbacks that change those lists do not disturb the one being reported.
    if (listener_ != nullptr) listener_->OnPurchaseFailed(request.product, reason);
    if (request.requester != nullptr) request.requester->OnPurchaseFailed(request.product, reason);
}

void DesktopStore::ShowConfirmation() {
    // Needs a request in open_, since both paths below read the front one.
    UI::Canvas* canvas = FindCanvas();
    if (canvas == nullptr) {
        // Nowhere to ask: the purchase cannot go on, as on a phone without its store.
        Request request = std::move(open_.front());
        open_.erase(open_.begin());
        Fail(request, FailureReason::StoreUnavailable);
        // Goes through the rest of the queue in order: with A, B and C waiting and no canvas, each
        // fails in turn with StoreUnavailable.
        if (!open_.empty()) ShowConfirmation();
        return;
    }
    // Refers to the front of open_ without copying, so the list must not change until the texts
    // are built.
    const Product& product = open_.front().product;
    using UI::RectSpec;
    GameObject* root = UI::CreateUiObject(kDeskConfirmationName, canvas->transform(), RectSpec::At({0.5f, 0.5f}, {}, {600, 420}));
    Transform* t = root->transform();
    UI::CreateImage(t, "Frame", RectSpec::Fill(-3), "UI/White", kMuted);
    UI::CreateImage(t, "Sheet", RectSpec::Fill(), "UI/White", kPanel);
    UI::CreateText(t, "Heading", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -24}, {560, 40}), "Confirm your purchase", 28, kMuted);
    UI::CreateText(t, kDeskProductTitleName, RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -70}, {560, 50}),
                   product.definition.title.empty() ? product.definition.id : product.definition.title, 32, kInk);
    UI::CreateText(t, kDeskProductPriceName, RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -122}, {560, 60}), product.definition.price,
                   48, kInk);
    // Buy and Cancel sit at -130 and 130 and are 230 wide, which leaves a gap of 30. The smaller
    // row below uses steps of 180 with a width of 160, a gap of 20; a wider button needs new
    // offsets.
    UI::Button* buy = UI::CreateButton(t, kDeskBuyButtonName, RectSpec::At({0.5f, 0}, {0.5f, 0}, {-130, 100}, {230, 70}), "Buy", "UI/Button", 30);
    UI::Button* cancel =
        UI::CreateButton(t, kDeskCancelButtonName, RectSpec::At({0.5f, 0}, {0.5f, 0}, {130, 100}, {230, 70}), "Cancel", "UI/Button", 30);
    UI::CreateText(t, "Desk Note", RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 68}, {560, 24}), "Desk test: no money is charged", 18, kMuted);
    UI::Button* decline =
        UI::CreateButton(t, kDeskDeclineButtonName, RectSpec::At({0.5f, 0}, {0.5f, 0}, {-180, 24}, {160, 40}), "Decline", "UI/Button", 20);
    UI::Button* pending =
        UI::CreateButton(t, kDeskPendingButtonName, RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 24}, {160, 40}), "Pending", "UI/Button", 20);
    UI::Button* owned =
        UI::CreateButton(t, kDeskOwnedButtonName, RectSpec::At({0.5f, 0}, {0.5f, 0}, {180, 24}, {160, 40}), "Owned", "UI/Button", 20);
    buy->onClick.AddListener([this] { Answer(DeskOutcome::Success); });
    cancel->onClick.AddListener([this] { Answer(DeskOutcome::Cancel); });
    decline->onClick.AddListener([this] { Answer(DeskOutcome::Failure); });
    pending->onClick.AddListener([this] { Answer(DeskOutcome::Pending); });
    owned->onClick.AddListener([this] { Answer(DeskOutcome::AlreadyOwned); });
    auto* popup = root->AddComponent<UI::Popup>();
    // Set before opening, so that the Close call in Answer also disposes of the object.
    popup->SetDestroyOnClose(true);
    popup->Open();
    confirmation_ = root;
}

}  // namespace Engine::Purchasing
