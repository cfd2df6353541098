// A monster landing from its leap on the player must not drive the player's body through the
// fence it stands against, nor into the ground; the stage's own placements are left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/physics/physics.h"
#include "platform/runtime/world.h"
#include "player/movement/push_guard.h"

namespace {

using Engine::Vector3;
using VeldmarkStudio::Brannock::PushGuard;

constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kFenceFace = -0.15f;  // the player's side of a 0.3-thick fence along z at x = 0
constexpr double kFrame = 1.0 / 60.0;

// A patch of farm road with a field fence, the player standing against it, and a leaping monster.
struct FenceScene {
    Engine::World world;
    Engine::GameObject* player = nullptr;
    Engine::GameObject* monster = nullptr;
    PushGuard* guard = nullptr;

    explicit FenceScene(Vector3 playerAt) {
        Engine::GameObject* ground = world.CreateGameObject("Country Road");
        ground->AddComponent<Engine::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        Engine::GameObject* fence = world.CreateGameObject("Field Fence");
        fence->SetLayer(Engine::Layers::Barrier);
        fence->AddComponent<Engine::BoxCollider>()->SetSize({0.3f, 1.4f, 10.0f});
        fence->transform()->SetPosition({0.0f, 0.7f, 0.0f});

        player = world.CreateGameObject("Player");
        player->SetLayer(Engine::Layers::Player);
        player->transform()->SetPosition(playerAt);
        player->AddComponent<Engine::Rigidbody>()->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
        auto* capsule = player->AddComponent<Engine::CapsuleCollider>();
        capsule->SetRadius(kRadius);
        capsule->SetHeight(kHeight);
        capsule->SetCenter({0.0f, kHeight * 0.5f, 0.0f});
        guard = player->AddComponent<PushGuard>();
        guard->centreHeight = kHeight * 0.5f;
        guard->radius = kRadius;

        // A monster's body: a kinematic capsule its leap moves by the transform.
        monster = world.CreateGameObject("FarmerDaughterZombie");
        monster->SetLayer(Engine::Layers::Monster);
        auto* mc = monster->AddComponent<Engine::CapsuleCollider>();
        mc->SetRadius(0.45f);
        mc->SetHeight(1.7f);
        mc->SetCenter({0.0f, 0.85f, 0.0f});
        auto* mb = monster->AddComponent<Engine::Rigidbody>();
        mb->SetIsKinematic(true);
        mb->SetUseGravity(false);
        monster->transform()->SetPosition({-8.0f, 0.0f, 8.0f});
        Frames(30);  // the player settles on the ground
    }

    void Frames(int n) { world.StepFrames(n, kFrame); }
    [[nodiscard]] Vector3 PlayerAt() const { return player->transform()->position(); }

    // The leap: up and over to `landing` in 0.6 s along an arc 3.4 high, then a second standing
    // there. Returns the lowest the player's feet went and the furthest toward the fence its
    // centre was drawn (what a person would have seen).
    std::pair<float, float> Leap(Vector3 from, Vector3 landing) {
        constexpr int kLeapFrames = 36;
        float lowest = PlayerAt().y;
        float furthest = PlayerAt().x;
        for (int i = 1; i <= kLeapFrames + 60; ++i) {
            const float t = std::min(1.0f, static_cast<float>(i) / kLeapFrames);
            Vector3 at = from + (landing - from) * t;
            at.y += 3.4f * 4.0f * t * (1.0f - t);
            monster->transform()->SetPosition(at);
            Frames(1);
            lowest = std::min(lowest, PlayerAt().y);
            furthest = std::max(furthest, PlayerAt().x);
        }
        return {lowest, furthest};
    }
};

struct LeapCase {
    const char* name;
    Vector3 playerAt;
    Vector3 from;
    Vector3 landing;
};

TEST(PushGuard, ALeapOntoThePlayerLeavesItOnItsSideOfTheFenceAndOnTheGround) {
    // Unguarded, most of these throw the player over the fence or shove it half through.
    const LeapCase cases[] = {
        {"on top, from the open side", {-0.56f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, {-0.7f, 0.0f, 0.0f}},
        {"on top, a little off along the fence", {-0.56f, 0.0f, 0.0f}, {-5.0f, 0.0f, 1.0f}, {-0.75f, 0.0f, 0.15f}},
        {"dead on", {-0.56f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, {-0.56f, 0.0f, 0.0f}},
        {"beside, toward the fence", {-0.56f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {"in the open, shoving toward the fence", {-4.0f, 0.0f, 0.0f}, {-8.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.1f}},
    };
    for (const LeapCase& c : cases) {
        SCOPED_TRACE(c.name);
        FenceScene scene(c.playerAt);
        const auto [lowest, furthest] = scene.Leap(c.from, c.landing);
        // Never drawn more than half its radius into the fence, let alone beyond it.
        EXPECT_LT(furthest, kFenceFace - kRadius * 0.5f + 0.02f);
        EXPECT_GT(lowest, -PushGuard::kSinkTolerance - 0.05f);
        EXPECT_LT(scene.PlayerAt().x, kFenceFace);
        EXPECT_NEAR(scene.PlayerAt().y, 0.0f, PushGuard::kSinkTolerance);
    }
}

TEST(PushGuard, ThePlayerStillWalksAlongAndAwayFromTheFence) {
    FenceScene scene({-0.56f, 0.0f, 0.0f});
    auto* body = scene.player->GetComponent<Engine::Rigidbody>();
    for (int i = 0; i < 60; ++i) {
        body->SetVelocity({0.5f, 0.0f, 4.0f});  // into the fence a little and along it
        scene.Frames(1);
    }
    EXPECT_GT(scene.PlayerAt().z, 3.0f);
    for (int i = 0; i < 30; ++i) {
        body->SetVelocity({-4.0f, 0.0f, 0.0f});
        scene.Frames(1);
    }
    EXPECT_LT(scene.PlayerAt().x, -2.0f);
    EXPECT_EQ(scene.guard->WallCrossingsUndone(), 0);
    EXPECT_EQ(scene.guard->SinksLifted(), 0);
}

TEST(PushGuard, APushThatLiftsThePlayerOntoTheFenceIsUndone) {
    FenceScene scene({-0.56f, 0.0f, 0.0f});
    // As a landing that catches the body under its edge heaves it up onto the rail.
    scene.player->GetComponent<Engine::Rigidbody>()->MovePosition({0.0f, 1.45f, 0.0f});
    scene.Frames(30);
    EXPECT_LT(scene.PlayerAt().x, kFenceFace);
    EXPECT_NEAR(scene.PlayerAt().y, 0.0f, PushGuard::kSinkTolerance);
    EXPECT_GE(scene.guard->WallCrossingsUndone(), 1);
}

TEST(PushGuard, ThePlacementsOfTheStageAreLeftAlone) {
    struct Placement {
        const char* name;
        bool frozen;  // the stage freezes the body while it places it
        Vector3 to;
    };
    const Placement placements[] = {
        {"a frozen body put beyond the fence", true, {2.0f, 0.0f, 0.0f}},
        {"a free body moved further than a push can", false, {-0.56f, 0.0f, 7.0f}},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        FenceScene scene({-0.56f, 0.0f, 0.0f});
        auto* body = scene.player->GetComponent<Engine::Rigidbody>();
        if (p.frozen) body->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
        body->MovePosition(p.to);
        scene.Frames(2);
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
        scene.Frames(10);
        EXPECT_NEAR(scene.PlayerAt().x, p.to.x, 0.01f);
        EXPECT_NEAR(scene.PlayerAt().z, p.to.z, 0.01f);
        EXPECT_EQ(scene.guard->WallCrossingsUndone(), 0);
    }
}

}  // namespace
