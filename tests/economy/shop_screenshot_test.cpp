// Pictures of the energy bar, the shops and the desktop store's confirmation at a desktop and a
// wide phone size, saved under screenshots/ in the build tree for a person to judge, and checked
// for the structure a player expects. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "economy/energy_view.h"
#include "economy/item.h"
#include "economy/purchase_controller.h"
#include "economy/shop_look.h"
#include "economy/ui_shop_energy_popup.h"
#include "economy/ui_shop_popups.h"
#include "economy/ui_shop_slot.h"
#include "economy_fakes.h"
#include "platform/camera/camera.h"
#include "platform/purchase/desktop_store.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "platform/store/record_json.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "support/store_fixture.h"

namespace {

using namespace Engine;
using namespace Brannock::Testing;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

// Builds the path from the working directory, so the place of the pictures depends on where the
// test is run. The directory is made on demand, and one that exists already is no error.
std::filesystem::path ShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

// Example prices for the pictures (the shipped prices are the lobby's content).
constexpr float kPackPrices[] = {0.99f, 4.99f, 9.99f, 19.99f, 49.99f};

// Turns the products of one gain type into slots, in pack order. Each slot points at its product
// without owning it, so the product list has to outlive the slots.
std::vector<B::UIShopSlotModel::Data> Slots(const std::vector<std::unique_ptr<B::Item>>& products, B::UIShopSlotModel::GainType gain) {
    std::vector<B::UIShopSlotModel::Data> slots;
    for (const auto& product : products) {
        if (product->GainType() != gain) continue;
        B::UIShopSlotModel::Data slot;
        slot.Item = product.get();
        const int index = product->Index();
        // The range test guards the array: index 0 costs 0.99, index 4 costs 49.99, and a product
        // with a negative index gets 0.
        slot.Price = index >= 0 && index < 5 ? kPackPrices[index] : 0.0f;
        // Only index 4 has an old price. Zero means there is none, and the slot then hides it.
        slot.OldPrice = index == 4 ? 79.99f : 0.0f;
        // Index 0 reads "Pack 1" and index 4 "Best value". Negative indexes get no text here,
        // because an advertising slot writes its own.
        slot.Description = index < 0 ? "" : index == 4 ? "Best value" : "Pack " + std::to_string(index + 1);
        slots.push_back(slot);
    }
    return slots;
}

struct Shape {
    int width;
    int height;
};
// 16:9 and 19.5:9. The checks give most of their regions as fractions of width and height, so the
// same code serves both.
constexpr Shape kShapes[] = {{1280, 720}, {2340, 1080}};

// Sets up a dim lobby with the energy bar and registers the shop templates from the real content
// pack. A test opens a popup, lets it fade in and passes Shoot a check that counts pixels of the
// shop's colours.
class ShopPicture : public ::testing::Test {
protected:
    StoreAndClock env;
    FakeWallet wallet;
    World world;
    // Loaded while the fixture is constructed; a failure is reported in SetUp, where a failed
    // ASSERT also keeps the test body from running.
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    UI::Canvas* canvas = nullptr;

    void SetUp() override {
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        // GameObject::Create takes no world, so this one has to be current before any object is
        // made.
        world.MakeCurrent();
        // Comes before the images are created, as they name their sprites, such as "UI/White".
        UI::RegisterBuiltInSprites(UI::SpriteRegistry::Install(world));
        auto* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        canvas = UI::CreateCanvas("Canvas");
        // A dim lobby behind the popups.
        UI::CreateImage(canvas->transform(), "Lobby", UI::RectSpec::Fill(), "UI/White", Color{0.22f, 0.30f, 0.36f, 1});

        B::EnergyModel::Data data;
        // With one upgrade the maximum is 60 instead of 50, so the bar reads "37/60".
        data.CurrentEnergy = 37;
        data.CurrentPurchasedCount = 1;
        data.RemainRechargingTime = 7;
        // Stamped with the present, so no time lies between saving and loading the record.
        data.dateTimeByBinary = DateTime::Now().ToBinary();
        // Saved before the EnergyModel is added, so that the model finds this record and not its
        // defaults.
        ASSERT_TRUE(SaveRecord(B::EnergyModel::SaveKey, data));
        GameObject* lobby = GameObject::Create("Energy");
        lobby->AddComponent<B::EnergyModel>();
        presenter = lobby->AddComponent<B::EnergyPresenter>();
        view = B::BuildEnergyView(canvas->transform(), presenter);

        controller = GameObject::Create("Purchase")->AddComponent<B::PurchaseController>();
        // The controller gets plain pointers; the products stay owned by the loaded pack.
        for (const auto& product : loaded.pack.products) controller->Items.push_back(product.get());
        B::ShopContent content;
        content.coinSlots = Slots(loaded.pack.products, B::UIShopSlotModel::GainType::Goin);
        content.gemSlots = Slots(loaded.pack.products, B::UIShopSlotModel::GainType::Gem);
        content.xpSlots = Slots(loaded.pack.products, B::UIShopSlotModel::GainType::XP);
        content.energyRefillProductId = "com.veldmark_studio.brannock.ashfall.energy.00";
        B::RegisterShopTemplates(world, content);
        world.StepFrames(2, 1.0 / 60.0);
    }
    // The current store is global, so it is cleared before this fixture's world goes and the next
    // test begins.
    void TearDown() override { Purchasing::SetCurrentStore(nullptr); }

    // Makes the popup from its template under the canvas. 40 frames at 1/60 s are about 0.67 s,
    // enough for the fade to end before a picture is taken.
    GameObject* Open(const char* templateName) {
        GameObject* popup = Instantiate(templateName, canvas->transform());
        world.StepFrames(40, 1.0 / 60.0);  // the fade in
        return popup;
    }

    // Draws every shape, saves each picture and runs `check` on it.
    template <class Check>
    void Shoot(const std::string& name, Check check) {
        for (const Shape s : kShapes) {
            FrameImage img;
            std::string why;
            // The skip returns from Shoot, not from the calling test, so the checks after a Shoot
            // call still run where there is no GL.
            if (!RenderOffscreenImage(world, 1, img, s.width, s.height, &why)) GTEST_SKIP() << "no GL: " << why;
            // Gives names such as "coin_shop_2340x1080", one file for each shape.
            const std::string file = name + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
            // Saved before the check, so a picture that fails can still be looked at.
            EXPECT_TRUE(SavePng(img, ShotPath(file).string()));
            SCOPED_TRACE(file);
            check(img);
        }
    }

    B::EnergyPresenter* presenter = nullptr;
    B::EnergyView* view = nullptr;
    B::PurchaseController* controller = nullptr;
};

int Near(const FrameImage& img, Region r, Color c) {
    // Colour parts from 0 to 1 become whole numbers up to 255, cut off and not rounded: 0.30 gives
    // 76. The last argument is the tolerance.
    return CountNear(img, r, static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255), 30);
}

// Takes the bar alone first and opens the shop afterwards, because the first check expects almost
// none of the energy colour away from the badge.
TEST_F(ShopPicture, EnergyBarAndEnergyShop) {
    ASSERT_EQ(presenter->ProgressText(), "37/60");
    Shoot("energy_bar", [&](const FrameImage& img) {
        // Regions run left, top, right, bottom from the top left corner. At 1280x720 the badge is
        // sought in the first 426 by 144 pixels.
        const int w = img.width, h = img.height;
        EXPECT_GT(Near(img, {0, 0, w / 3, h / 5}, B::ShopLook::kEnergy), 200) << "the energy bar's badge, top left";
        EXPECT_LT(Near(img, {w / 3, h / 3, w, h}, B::ShopLook::kEnergy), 10) << "nothing else of its colour";
    });
    Open(B::kEnergyShopPopupTemplate);
    Shoot("energy_shop", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        EXPECT_GT(Near(img, {w / 4, h / 4, w * 3 / 4, h * 3 / 4}, B::ShopLook::kGem), 500) << "the gem buttons";
        EXPECT_GT(Near(img, {w / 4, h / 2, w * 3 / 4, h}, B::ShopLook::kBuy), 500) << "the paid refill";
        // A flat, empty picture has next to no spread in brightness, so this catches a popup that
        // drew nothing.
        EXPECT_GT(Measure(img, {w / 4, h / 4, w * 3 / 4, h * 3 / 4}).lumaSpread, 20.0) << "looks blank";
    });
}

TEST_F(ShopPicture, CoinShopWithItsSixSlots) {
    GameObject* shop = Open(B::kCoinShopPopupTemplate);
    // The fixture makes one slot for each coin product, so the content pack has to hold exactly
    // six.
    ASSERT_EQ(shop->transform()->Find(B::kShopSlotRow)->childCount(), 6);
    Shoot("coin_shop", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        EXPECT_GT(Near(img, {w / 8, h / 4, w * 7 / 8, h * 3 / 4}, B::ShopLook::kCoin), 2000) << "the coin pictures";
        EXPECT_GT(Near(img, {w / 8, h / 2, w * 7 / 8, h}, B::ShopLook::kBuy), 2000) << "the buy buttons";
    });
}

// Follows a purchase from the slot's button through the store's confirmation to the wallet. The
// gems are checked after the answer is given.
TEST_F(ShopPicture, DesktopStoreConfirmation) {
    GameObject* shop = Open(B::kGemShopPopupTemplate);
    Transform* row = shop->transform()->Find(B::kShopSlotRow);
    // The second slot is the first bought pack: its button asks the store.
    row->GetChild(1)->Find(B::kShopSlotBuyButton)->gameObject()->GetComponent<UI::Button>()->onClick.Invoke();
    // The cast gives null for another kind of store, which the next line turns into a plain
    // failure.
    auto* store = dynamic_cast<Purchasing::DesktopStore*>(Purchasing::CurrentStore());
    ASSERT_NE(store, nullptr);
    ASSERT_NE(store->confirmation(), nullptr);
    const auto* title = store->confirmation()->transform()->Find(Purchasing::kDeskProductTitleName)->gameObject()->GetComponent<UI::Text>();
    // "Pack 1" is the text Slots gives to index 0, so the row's second child is the first pack and
    // the advertising slot comes before it.
    EXPECT_EQ(title->text(), "Pack 1: 100 gems") << "the slot's words and amount";
    world.StepFrames(40, 1.0 / 60.0);
    Shoot("store_confirmation", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        // Looks at a square of 80 by 80 pixels in the centre. The lobby behind is much darker than
        // the limit, so a sheet that is not there fails.
        EXPECT_GT(Measure(img, {w / 2 - 40, h / 2 - 40, w / 2 + 40, h / 2 + 40}).luma, 150.0) << "the light confirmation sheet";
    });
    ASSERT_TRUE(store->Answer(Purchasing::DeskOutcome::Success));
    EXPECT_EQ(wallet.gems, 100);
}

TEST_F(ShopPicture, AdvertisingNoticeOverTheCoinShop) {
    GameObject* shop = Open(B::kCoinShopPopupTemplate);
    // Child 0 is the advertising slot, whose button opens a notice instead of asking the store.
    Transform* buy = shop->transform()->Find(B::kShopSlotRow)->GetChild(0)->Find(B::kShopSlotBuyButton);
    buy->gameObject()->GetComponent<UI::Button>()->onClick.Invoke();
    // The opener sits on the button itself and remembers the popup it opened.
    UI::Popup* notice = buy->gameObject()->GetComponent<UI::PopupOpener>()->lastPopup();
    ASSERT_NE(notice, nullptr);
    world.StepFrames(40, 1.0 / 60.0);
    Shoot("ads_notice", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        EXPECT_GT(Near(img, {w / 3, h / 4, w * 2 / 3, h * 3 / 4}, B::ShopLook::kCoin), 1000) << "the pack's coin picture";
        EXPECT_GT(Near(img, {w / 3, h / 2, w * 2 / 3, h}, B::ShopLook::kBuy), 1000) << "the Yes button";
    });
}

}  // namespace
