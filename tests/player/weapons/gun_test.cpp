#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"
#include "player/aim/laser_pointer.h"
#include "player/weapons/ammo_bar.h"
#include "pooling/muzzle_flash.h"
#include "player/weapons/weapon_fixture.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

class GunTest : public WeaponWorld {};

// Counts what the reload actions and the shot listeners call.
class FakeAnimation final : public Engine::Component, public IShootAnimation {
public:
    void Shoot() override { ++shots; }
    void Reload() override { ++reloads; }
    void SetGunType(int type) override { gunType = type; }
    int shots = 0;
    int reloads = 0;
    int gunType = -1;
};

class FakeShaker final : public ICameraShaker {
public:
    void Shake() override { ++shakes; }
    [[nodiscard]] int PowerType() const override { return power; }
    void SetPowerType(int value) override { power = value; }
    int shakes = 0;
    int power = -1;
};

TEST_F(GunTest, TheLastCartridgeReloadsOnceAndRefillsAtOnce) {
    BuildPlayer(0, 0);
    Gun* gun = CurrentGun();
    GunSettings* stat = gun->GetWeaponStat();
    stat->SetMaxAmmo(10);
    gun->Initialize();
    int empties = 0;
    gun->EmptyEvent().AddListener([&] { ++empties; });
    Engine::AudioSystem::Current().ClearLog();

    for (int shot = 1; shot <= 9; ++shot) Launcher()->Shoot();
    EXPECT_EQ(stat->CurrentAmmo(), 1);
    EXPECT_EQ(empties, 0);
    Launcher()->StartFiring();
    Launcher()->Shoot();  // the tenth
    EXPECT_EQ(empties, 1);
    EXPECT_EQ(stat->CurrentAmmo(), 10);
    EXPECT_FALSE(Launcher()->firing) << "a reload stops the launcher";
    EXPECT_EQ(Sounds("CustomEvent_ReloadPistol"), 1);
    EXPECT_EQ(Sounds("CustomEvent_FirePistolWithBullet"), 10);
}

// What differs by gun type: the component, its reload sound, the camera-shake power and the
// initialisation line of the shotgun and the sniper rifle.
TEST_F(GunTest, EachGunTypeBuildsItsOwnKind) {
    struct Case {
        int gunType;
        const char* reloadSound;
        int shakePower;
        bool logsInitialize;
        ProjectileSettings::GunType kind;
    };
    const Case cases[] = {
        {0, "CustomEvent_ReloadPistol", 0, false, ProjectileSettings::GunType::Pistol},
        {1, "CustomEvent_ReloadShotgun", 1, true, ProjectileSettings::GunType::Shotgun},
        {2, "CustomEvent_ReloadAssaultRifle", 0, false, ProjectileSettings::GunType::AssaultRifle},
        {3, "CustomEvent_ReloadSniperRifle", 2, true, ProjectileSettings::GunType::SniperRifle},
    };
    BuildPlayer(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gunType);
        FakeShaker shaker;
        parts.requester->CameraShakeProjectile = &shaker;
        Engine::LogCapture log;
        parts.requester->Remove();
        parts.requester->Anchor(c.gunType, 0);
        Gun* gun = CurrentGun();
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->GunKind(), c.kind);
        EXPECT_EQ(gun->ReloadSoundEvent(), c.reloadSound);
        EXPECT_EQ(shaker.power, c.shakePower);
        EXPECT_EQ(log.Contains("Gun Initialize"), c.logsInitialize);
        EXPECT_EQ(gun->GetWeaponStat()->CurrentAmmo(), gun->GetWeaponStat()->MaxAmmo());
        EXPECT_EQ(gun->gameObject()->transform()->parent(), hand->transform());
        Launcher()->Shoot();
        EXPECT_EQ(shaker.shakes, 1);
        parts.requester->CameraShakeProjectile = nullptr;
        parts.requester->Remove();
        parts.requester->Anchor(0, 0);
    }
}

// The stage's cards set the time between shots and the magazine through the damage calculator;
// the asset record keeps its figures and every build has its own working record.
TEST_F(GunTest, CardsInPlaySetTheRateAndTheMagazine) {
    const GunSettings& asset = *pack->guns[0];
    InPlay(PT::AttackSpeed, 25, 2);       // fire rate x1.5
    InPlay(PT::MagazineCapacity, 20, 1);  // magazine x1.2
    BuildPlayer(0, 0);
    GunSettings* working = CurrentGun()->GetWeaponStat();
    EXPECT_FLOAT_EQ(working->rapidFireCooldown, calculator->GetAttackSpeed(asset.rapidFireCooldown));
    EXPECT_FLOAT_EQ(working->rapidFireCooldown, asset.rapidFireCooldown / 1.5f);
    EXPECT_EQ(working->MaxAmmo(), calculator->GetMaxAmmo(asset._maxAmmo));
    EXPECT_EQ(working->MaxAmmo(), 14);  // 12 x 1.2 = 14.4
    EXPECT_EQ(working->CurrentAmmo(), 14);
    EXPECT_EQ(Launcher()->gunSetting, working);
    EXPECT_EQ(G::SelectedBaseGunSetting, &asset);
    EXPECT_FLOAT_EQ(parts.autoFire->ReloadTime, asset._reloadTime);
    EXPECT_FLOAT_EQ(asset.rapidFireCooldown, 0.35f);
    EXPECT_EQ(asset._maxAmmo, 12);

    parts.requester->Remove();
    parts.requester->Anchor(0, 0);
    GunSettings* second = CurrentGun()->GetWeaponStat();
    EXPECT_NE(second, working);
    second->SetMaxAmmo(99);
    EXPECT_EQ(working->MaxAmmo(), 14);
    EXPECT_EQ(asset._maxAmmo, 12);
}

TEST_F(GunTest, SwappingTwiceKeepsOneSubscriptionOfEachReloadAction) {
    player = Make("Player");
    player->SetTag("Player");
    hand = Make("Hand", player->transform());
    auto* animation = player->AddComponent<FakeAnimation>();
    parts = AddPlayerWeaponParts(*player, hand->transform(), nullptr);
    parts.requester->PlayAnimation = animation;
    for (int i = 0; i < 3; ++i) parts.swaper->Swap(*pack->FindCard(CT::Shotgun), *pack->FindCard(CT::LaserAmmo));
    EXPECT_EQ(animation->gunType, 1);
    EXPECT_EQ(CurrentGun()->GunKind(), ProjectileSettings::GunType::Shotgun);
    EXPECT_EQ(Launcher()->projectileSetting, pack->GetProjectileSettings(1, 1));

    parts.autoFire->Reloading();
    EXPECT_EQ(animation->reloads, 1);
    Launcher()->Shoot();
    EXPECT_EQ(animation->shots, 1);
    // Old guns go at the end of the frame; only the last one stays in the hand.
    Step();
    EXPECT_EQ(hand->transform()->childCount(), 4);  // the sight ray, a gun, its muzzle flash and laser pointer
}

// The factory's lists hold the guns that stand: a swapped-away gun leaves them when it is
// removed, not when its object finally goes, and every entry stays usable after the frame.
TEST_F(GunTest, TheFactoryListsOnlyTheGunsThatStand) {
    BuildPlayer(0, 0);
    for (const int gunType : {1, 3, 2}) {
        SCOPED_TRACE(gunType);
        parts.requester->Remove();
        EXPECT_TRUE(factory->Guns.empty()) << "the removed gun is out of the list at once";
        EXPECT_TRUE(factory->Weapons.empty());
        parts.requester->Anchor(gunType, 0);
        ASSERT_EQ(factory->Guns.size(), 1u);
        ASSERT_EQ(factory->Weapons.size(), 1u);
        EXPECT_EQ(factory->Guns[0], parts.requester->Gun);
        Step();  // the old gun's object is destroyed now
        for (IWeapon* w : factory->Weapons) EXPECT_EQ(w->GetWeaponStat()->Type(), gunType);
        EXPECT_TRUE(factory->IsGunAlive(0));
    }
}

TEST_F(GunTest, AShotReachesEveryListenerInOrder) {
    BuildPlayer(2, 0);
    std::string order;
    auto* ammoBar = parts.ammoBar;
    Engine::Event<>& trigger = Launcher()->TriggerEvent();
    trigger.AddListener([&] { order += "late;"; });
    const int before = CurrentGun()->GetWeaponStat()->CurrentAmmo();
    trigger.AddListener([&] { order += std::to_string(CurrentGun()->GetWeaponStat()->CurrentAmmo()); });
    Launcher()->Shoot();
    // The magazine was counted before any later listener heard the shot, and the bar followed.
    EXPECT_EQ(order, "late;" + std::to_string(before - 1));
    EXPECT_EQ(ammoBar->Ammo(), before - 1);
    EXPECT_EQ(ammoBar->MaxAmmo(), CurrentGun()->GetWeaponStat()->MaxAmmo());
    auto* flash = parts.requester->currentMuzzleFlash->GetComponent<MuzzleFlash>();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->IsLit());
}

TEST_F(GunTest, MissingStartOrStopIsLoggedAndTheGunNeverFiresByItself) {
    BuildPlayer(0, 0);
    parts.requester->Remove();
    Engine::LogCapture log;
    IGun* gun = nullptr;
    AutoFireControlInputBasedOnGunSetting* autoFire = parts.autoFire;
    factory->MakeWeapon(nullptr, parts.autoFire, nullptr, {}, gun, hand->transform(), 0, 0, false, nullptr, player, autoFire);
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(log.Contains("start event null"));
    EXPECT_FALSE(log.Contains("end event null"));
    parts.autoFire->IsSightAlimentComplete = true;
    parts.autoFire->aimEvent.Invoke();
    Step(40);
    EXPECT_FALSE(gun->GetProjectileLauncher()->firing);
}

TEST_F(GunTest, TheLaserPointerHangsUnderTheHandAtTheGunsPlace) {
    BuildPlayer(3, 0);
    Engine::GameObject* laser = parts.requester->currentLaserPointer.get();
    ASSERT_NE(laser, nullptr);
    ASSERT_NE(parts.requester->LaserPointer, nullptr);
    EXPECT_EQ(laser->transform()->parent(), hand->transform());
    EXPECT_EQ(laser->transform()->localPosition(), pack->guns[3]->InitLaserPointerPosition());
    Step();
    auto* actor = laser->GetComponent<LaserPointerActor>();
    EXPECT_GT(Engine::Vector3::Distance(actor->tmpPos, laser->transform()->position()), 1.0f);
    parts.requester->LaserPointer->SetActivate(false);
    EXPECT_FALSE(actor->IsAble());
}

// A gun whose model cannot be made leaves nothing behind in the hand.
TEST_F(GunTest, AMissingModelLeavesNothingHalfBuilt) {
    GunSettings& asset = *pack->guns[0];
    const std::string kept = asset._modelTemplate;
    asset._modelTemplate = "Gun_Missing";
    Engine::LogCapture log;
    BuildPlayer(0, 0);
    asset._modelTemplate = kept;
    EXPECT_TRUE(log.ContainsFragment("no model template \"Gun_Missing\""));
    EXPECT_EQ(parts.requester->Gun, nullptr);
    EXPECT_EQ(parts.requester->currentWeapon, nullptr);
    Step();
    ASSERT_EQ(hand->transform()->childCount(), 1);
    EXPECT_EQ(hand->transform()->GetChild(0)->gameObject()->name(), "SightRay");
    EXPECT_EQ(parts.autoFire->StartReloadEvent().ListenerCount(), 0);
    EXPECT_EQ(parts.autoFire->EndReloadEvent().ListenerCount(), 0);
    parts.requester->Anchor(0, 0);  // and the next build works
    EXPECT_NE(CurrentGun(), nullptr);
}

// The gun hears its start and stop on the automatic fire; either may go first.
TEST_F(GunTest, TheFireSourceMayGoBeforeTheGun) {
    BuildPlayer(0, 0);
    Engine::Object::Destroy(parts.autoFire);
    Step();
    Launcher()->StartFiring();
    Step(30);
    EXPECT_TRUE(Launcher()->firing);
    parts.requester->Remove();
    Step();
    EXPECT_EQ(hand->transform()->childCount(), 1);
}

// A shot kicks the gun's look up and back along the barrel; it eases back to rest.
TEST_F(GunTest, RecoilKicksTheLookBackAndItRecovers) {
    BuildPlayer(0, 0);
    Step();  // the recoil hooks itself to the gun when it starts
    Engine::Transform* root = CurrentGun()->transform();
    Engine::Transform* look = root->Find("ModelPivot/Model");
    ASSERT_NE(look, nullptr);
    const Engine::Vector3 rest = root->InverseTransformPoint(look->position());
    const Engine::Quaternion restRotation = look->rotation();
    Launcher()->Shoot();
    const Engine::Vector3 kicked = root->InverseTransformPoint(look->position());
    EXPECT_NEAR(kicked.z, rest.z - 0.15f, 1e-4f) << "back along the barrel";
    EXPECT_NEAR(kicked.x, rest.x, 1e-4f);
    const Engine::Vector3 barrel = root->InverseTransformDirection(look->rotation() * Engine::Vector3::forward());
    EXPECT_GT(barrel.y, 0.1f) << "the muzzle kicks up";
    EXPECT_GT(Engine::Quaternion::Angle(look->rotation(), restRotation), 5.0f);
    Step(8);
    EXPECT_NEAR(Engine::Quaternion::Angle(look->rotation(), restRotation), 0.0f, 0.1f);
    EXPECT_NEAR(Engine::Vector3::Distance(root->InverseTransformPoint(look->position()), rest), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
