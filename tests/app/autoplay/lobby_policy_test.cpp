// The lobby's spending, on a small stand-in lobby whose buttons answer as the game's do (a popup
// opens, a purchase closes it): what the bot presses for energy, the boost and the shops, given
// the balances and prices on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "autoplay/lobby_policy.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "support/world_fixture.h"

namespace {

using namespace Brannock::App::Autoplay;
using Engine::UI::RectSpec;

constexpr const char* kLobby = "Lobby";

class LobbyPolicyTest : public Brannock::Testing::WorldTest {
protected:
    Engine::Transform* canvas = nullptr;
    std::vector<Engine::UI::Button*> buttons;
    std::string pressed;  // every press, in order: "[name]"

    void SetUp() override {
        world.MakeCurrent();
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
        Engine::UI::EventSystem::Install(world);
        canvas = Engine::UI::CreateCanvas("Lobby Canvas", 5)->transform();
        // Balances, the energy held and the start's cost, as the top bar and the start show them.
        Label(canvas, "Coins", 0, 320, "");
        Label(canvas, "Gems", 200, 320, "");
        Label(canvas, "Held", 400, 320, "");
        Label(canvas, "Cost", 400, 280, "x 10");
        // Nothing to research and nothing in the choosers: the collection opens to nothing.
        Add(canvas, "Collection", -560, 300);
        Add(canvas, "Start", 560, -300, [this] { started = true; });
    }

    Engine::Transform* Label(Engine::Transform* parent, const std::string& name, float x, float y, const std::string& text) {
        Engine::Transform* holder = Engine::UI::CreateUiObject(name, parent, RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {150, 40}))->transform();
        (void)Engine::UI::CreateText(holder, "Amount", RectSpec::Fill(), text);
        return holder;
    }
    void SetLabel(const std::string& path, const std::string& text) {
        Engine::GameObject* o = Engine::GameObject::Find(path.substr(0, path.find('/')));
        ASSERT_NE(o, nullptr) << path;
        Engine::Transform* t = path.find('/') == std::string::npos ? o->transform() : o->transform()->Find(path.substr(path.find('/') + 1));
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<Engine::UI::Text>()->SetText(text);
    }
    Engine::UI::Button* Add(Engine::Transform* parent, const std::string& name, float x, float y, std::function<void()> then = {}) {
        auto* b = Engine::UI::CreateButton(parent, name, RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {110, 50}), "");
        b->onClick.AddListener([this, name, then] {
            pressed += "[" + name + "]";
            if (then) then();
        });
        buttons.push_back(b);
        return b;
    }
    Engine::GameObject* Popup(const std::string& name) {
        Engine::GameObject* p = Engine::UI::CreateUiObject(name, canvas, RectSpec::Fill());
        p->SetActive(false);
        return p;
    }
    static void Show(Engine::GameObject* o, bool shown) { o->SetActive(shown); }

    LobbyControls Controls() const {
        LobbyControls c;
        c.lobbyScene = kLobby;
        c.coins = "Coins/Amount";
        c.gems = "Gems/Amount";
        c.energyHeld = "Held/Amount";
        c.experience = "Exp/Amount";
        c.startEnergy = "Cost/Amount";
        c.openCollection = "Collection";
        c.start = "Start";
        c.energyShop = "Energy Shop";
        c.energyGemRefill = "Refill";
        c.energyGemRefillPrice = "Refill Price/Amount";
        c.energyUpgrade = "Upgrade";
        c.energyUpgradePrice = "Upgrade Price/Amount";
        c.energyShopClose = "Energy Close";
        c.boost = "Boost";
        c.boostCoin = "Boost Coins";
        c.boostPrice = "Boost Price/Amount";
        c.boostAd = "Boost Ad";
        c.boostClose = "Boost Close";
        c.coinShop = "Coin Shop";
        c.gemShop = "Gem Shop";
        c.shopSlotRow = "Row";
        c.shopSlotBuy = "Buy";
        c.shopSlotGain = "Gain";
        c.shopClose = "Shop Close";
        c.storeBuy = "Store Buy";
        return c;
    }

    // One visit: the policy's presses carried out until it starts, or `looks` looks.
    void Visit(LobbyPolicy& policy, int looks = 400) {
        started = false;
        for (int i = 0; i < looks && !started; ++i) {
            if (const auto p = policy.Next(kLobby)) Press(*p);
            Frames(1);
        }
        policy.Elsewhere();
    }
    void Press(Engine::Vector2 at) {
        for (Engine::UI::Button* b : buttons) {
            if (!b->gameObject()->activeInHierarchy()) continue;
            const Engine::Rect r = Engine::UI::RectTransform::Of(*b->gameObject())->GetScreenRect();
            if (r.center().x == at.x && r.center().y == at.y) {
                b->onClick.Invoke();
                return;
            }
        }
        ADD_FAILURE() << "a touch on nothing at " << at.x << "," << at.y << " after " << pressed;
    }
    bool started = false;
};

// The energy shop: a refill for gems when the start needs more than is held and the gems cover
// it; never opened without gems.
TEST_F(LobbyPolicyTest, EnergyIsBoughtForGemsWhenItFallsShortAndTheGemsCoverIt) {
    Engine::GameObject* shop = Popup("Energy Popup");
    Add(canvas, "Energy Shop", -400, 320, [shop] { Show(shop, true); });
    Add(shop->transform(), "Refill", -200, 0, [shop] { Show(shop, false); });
    Label(shop->transform(), "Refill Price", -200, -60, "1,200");
    Add(shop->transform(), "Upgrade", 0, 0);
    Label(shop->transform(), "Upgrade Price", 0, -60, "100,000");
    Add(shop->transform(), "Energy Close", 300, 200, [shop] { Show(shop, false); });
    struct Case {
        std::string what;
        std::string held;
        std::string gems;
        bool refills;
    };
    const std::vector<Case> cases = {
        {"short of energy with the gems for a refill", "9/50", "1200", true},
        {"short of energy, one gem short of the refill", "9/50", "1199", false},
        {"short of energy without gems: nothing there to buy", "0/50", "0", false},
        {"energy enough for the start", "10/50", "5000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLabel("Held/Amount", c.held);
        SetLabel("Gems/Amount", c.gems);
        const bool short_ = c.held != "10/50";
        // The store upgrade is out of reach, so only a visit that leans to it looks in without a
        // shortage; several seeds, as the leaning is theirs.
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            pressed.clear();
            LobbyPolicy policy(seed, Controls());
            Visit(policy);
            EXPECT_TRUE(started) << pressed;
            const bool opened = pressed.find("[Energy Shop]") != std::string::npos;
            if (c.gems == "0") {
                EXPECT_FALSE(opened) << pressed;
            }
            if (short_ && c.gems != "0") {
                EXPECT_TRUE(opened) << pressed;
            }
            EXPECT_EQ(pressed.find("[Refill]") != std::string::npos, c.refills) << pressed;
            EXPECT_EQ(pressed.find("[Upgrade]"), std::string::npos) << pressed;
            EXPECT_FALSE(shop->activeSelf()) << "left closed: " << pressed;
        }
    }
}

// The boost, whenever it has recharged: for coins only when they cover the price shown, else
// after the advertisement; a popup the advertisement leaves open is closed before the start.
TEST_F(LobbyPolicyTest, TheBoostIsTakenForCoinsOnlyWhenTheyCoverItElseAfterTheAdvertisement) {
    Engine::GameObject* popup = Popup("Boost Popup");
    Engine::UI::Button* boost = Add(canvas, "Boost", 300, -300, [popup] { Show(popup, true); });
    Add(popup->transform(), "Boost Coins", -150, 0, [popup, boost] {
        Show(popup, false);
        Show(boost->gameObject(), false);
    });
    Label(popup->transform(), "Boost Price", -150, -60, "400");
    Add(popup->transform(), "Boost Ad", 150, 0, [boost] { Show(boost->gameObject(), false); });
    Add(popup->transform(), "Boost Close", 300, 200, [popup] { Show(popup, false); });
    SetLabel("Held/Amount", "50/50");
    for (const int coins : {399, 400}) {
        SCOPED_TRACE(coins);
        SetLabel("Coins/Amount", std::to_string(coins));
        std::map<std::string, int> ways;
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            pressed.clear();
            Show(boost->gameObject(), true);
            LobbyPolicy policy(seed, Controls());
            Visit(policy);
            EXPECT_TRUE(started) << pressed;
            const bool coin = pressed.find("[Boost Coins]") != std::string::npos;
            const bool ad = pressed.find("[Boost Ad]") != std::string::npos;
            EXPECT_NE(coin, ad) << "one boost a visit: " << pressed;
            if (coins < 400) {
                EXPECT_FALSE(coin) << pressed;
            }
            ++ways[coin ? "coins" : "ad"];
            EXPECT_FALSE(popup->activeSelf()) << "closed before the start: " << pressed;
            EXPECT_LT(pressed.find(coin ? "[Boost Coins]" : "[Boost Ad]"), pressed.find("[Start]")) << pressed;
        }
        if (coins >= 400) {
            EXPECT_EQ(ways.size(), 2u) << "the seed chooses between coins and the advertisement";
        }
    }
}

// The shops: never on a first visit to a save that has played no stage (nothing earned yet); on
// later ones, or the first visit to a save with experience, now and then one of
// the two cheapest packs, its store confirmation answered, the shop closed; and after falling
// short of something, the smallest pack that covers the shortfall.
TEST_F(LobbyPolicyTest, AShopPackIsBoughtNowAndThenFromTheSecondVisitOnAndOnlyACheapOne) {
    Engine::UI::Button* store = nullptr;
    for (const char* name : {"Coin Shop", "Gem Shop"}) {
        Engine::GameObject* shop = Popup(std::string(name) + " Popup");
        Add(canvas, name, name[0] == 'C' ? -200 : -50, 320, [shop] { Show(shop, true); });
        Add(shop->transform(), "Shop Close", 300, 200, [shop] { Show(shop, false); });
        Engine::Transform* row = Engine::UI::CreateUiObject("Row", shop->transform(), RectSpec::Fill())->transform();
        // Listed dearest first: the bot reads what each gives, not where it stands.
        for (int i = 0; i < 3; ++i) {
            Engine::Transform* slot = Engine::UI::CreateUiObject("Slot", row, RectSpec::Fill())->transform();
            const float x = -300.0f + 200.0f * static_cast<float>(i);
            Add(slot, "Buy", x, 0, [&store, i, this] {
                pressed += std::to_string(i);
                Show(store->gameObject(), true);
            });
            (void)Engine::UI::CreateText(slot, "Gain", RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {x, -60}, {110, 40}),
                                         i == 0 ? "1,000" : i == 1 ? "100" : "10");
        }
    }
    store = Add(canvas, "Store Buy", 0, -150);
    store->onClick.AddListener([&store] { Show(store->gameObject(), false); });
    Show(store->gameObject(), false);
    SetLabel("Held/Amount", "50/50");
    int shopped = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        LobbyPolicy policy(seed, Controls());
        for (int visit = 1; visit <= 4; ++visit) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", visit " + std::to_string(visit));
            pressed.clear();
            Visit(policy);
            EXPECT_TRUE(started) << pressed;
            const std::size_t buy = pressed.find("[Buy]");
            if (visit == 1) {
                EXPECT_EQ(buy, std::string::npos) << pressed;
            }
            if (buy == std::string::npos) continue;
            ++shopped;
            EXPECT_NE(pressed[buy + 5], '0') << "the dearest pack: " << pressed;
            EXPECT_EQ(pressed.substr(buy + 6, 11), "[Store Buy]") << "confirmed: " << pressed;
            EXPECT_EQ(pressed.find("[Buy]", buy + 1), std::string::npos) << "one pack a visit: " << pressed;
            EXPECT_FALSE(Engine::GameObject::Find("Coin Shop Popup") && Engine::GameObject::Find("Coin Shop Popup")->activeSelf());
        }
    }
    EXPECT_GT(shopped, 0);
    EXPECT_LT(shopped, 8 * 3) << "now and then, not every visit";

    // A save that has played: its first visit in a new run may shop.
    Label(canvas, "Exp", -400, 280, "40 / 300");
    int firstVisits = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        pressed.clear();
        LobbyPolicy policy(seed, Controls());
        Visit(policy);
        firstVisits += pressed.find("[Buy]") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(firstVisits, 0);

    // Short of 200 gems for the energy it lacks: the gem shop's 1,000 (100 would not do).
    Engine::GameObject* energyShop = Popup("Energy Popup");
    Add(canvas, "Energy Shop", -400, 320, [energyShop] { Show(energyShop, true); });
    Add(energyShop->transform(), "Refill", -200, 0);
    Label(energyShop->transform(), "Refill Price", -200, -60, "1,200");
    Add(energyShop->transform(), "Energy Close", 300, 200, [energyShop] { Show(energyShop, false); });
    SetLabel("Held/Amount", "0/50");
    SetLabel("Gems/Amount", "1000");
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LobbyPolicy policy(seed, Controls());
        std::string visits;
        for (int visit = 1; visit <= 6 && visits.find("[Buy]") == std::string::npos; ++visit) {
            pressed.clear();
            Visit(policy);
            visits += pressed;
        }
        const std::size_t buy = visits.find("[Buy]");
        ASSERT_NE(buy, std::string::npos) << visits;
        EXPECT_EQ(visits.rfind("[Gem Shop]", buy), visits.rfind("[", buy - 1)) << "the gem shop: " << visits;
        EXPECT_EQ(visits[buy + 5], '0') << "the pack that covers it: " << visits;
    }
}

}  // namespace
