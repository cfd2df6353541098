// Walking and turning: the stick walks the player relative to the camera on the ground plane,
// the body turns toward the walk or, while aiming, toward the target.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "player/controller/player_animator_controller.h"
#include "player/input/stick_fixture.h"
#include "player/movement/move.h"
#include "player/movement/my_third_person_character.h"
#include "player/movement/player_move_actor.h"

namespace {

using Engine::Vector3;
using VeldmarkStudio::Brannock::MyThirdPersonCharacter;
using VeldmarkStudio::Brannock::PlayerMoveActor;

class WalkingTest : public Brannock::Testing::StickWorldTest {
protected:
    Engine::Transform* camera = nullptr;
    Engine::GameObject* player = nullptr;
    VeldmarkStudio::Player::Move* move = nullptr;
    PlayerMoveActor* actor = nullptr;
    Engine::Animator* animator = nullptr;

    // Every test starts from this world: a tagged main camera, and a player at the origin facing
    // +z. Parts are created here and kept as bare pointers, while the tests add colliders and
    // targets themselves.
    void SetUp() override {
        StickWorldTest::SetUp();
        Engine::GameObject* cam = Make("Main Camera");
        cam->SetTag(std::string(Engine::Tags::MainCamera));
        camera = cam->transform();
        player = Make("Player");
        auto* body = player->AddComponent<Engine::Rigidbody>();
        // With gravity off, a body that stands on nothing keeps its height, so position checks see
        // the walk alone.
        body->SetUseGravity(false);
        animator = player->AddComponent<Engine::Animator>(VeldmarkStudio::Brannock::PlayerAnimatorController());
        player->AddComponent<MyThirdPersonCharacter>();
        move = player->AddComponent<VeldmarkStudio::Player::Move>();
        // A full stick means 8 units a second, the figure behind the expected velocities and
        // distances below.
        move->power = 8.0f;
        actor = player->AddComponent<PlayerMoveActor>();
    }

    // Yaw of the player's facing, degrees in (-180, 180].
    [[nodiscard]] float Facing() const { return Yaw(player->transform()->forward()); }
    // The arguments are x then z, so +z gives 0, +x gives 90 and -x gives -90. Height is ignored.
    [[nodiscard]] static float Yaw(Vector3 d) { return std::atan2(d.x, d.z) * Engine::Mathf::Rad2Deg; }
    [[nodiscard]] float YawTo(const Engine::Transform& t) const { return Yaw(t.position() - player->transform()->position()); }
};

struct WalkCase {
    const char* name;
    Vector3 cameraEuler;
    float h, v;
    Vector3 expected;  // velocity at power 8
};

TEST_F(WalkingTest, TheStickWalksRelativeToTheCameraOnTheGround) {
    // At camera yaw 90 its forward is +x and its right is -z, so stick right gives -8 on z. At yaw
    // 180 its right is -x, so -0.5 to the left gives -0.5 * 8 * -1 = +4 on x. The pitch must
    // neither slow the walk nor tilt it: an unflattened forward at 50 degrees would give only
    // about 5.1 along the ground.
    const WalkCase cases[] = {
        {"up, camera pitched down", {50.0f, 0.0f, 0.0f}, 0.0f, 1.0f, {0.0f, 0.0f, 8.0f}},
        {"up, camera turned right", {50.0f, 90.0f, 0.0f}, 0.0f, 1.0f, {8.0f, 0.0f, 0.0f}},
        {"right, camera turned right", {50.0f, 90.0f, 0.0f}, 1.0f, 0.0f, {0.0f, 0.0f, -8.0f}},
        {"half left, camera behind", {30.0f, 180.0f, 0.0f}, -0.5f, 0.0f, {4.0f, 0.0f, 0.0f}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetEulerAngles(c.cameraEuler);
        Stick(c.h, c.v);
        // A few frames let the new stick and camera reach desiredVelocity before it is read.
        Frames(3);
        EXPECT_NEAR(move->desiredVelocity.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(move->desiredVelocity.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(move->desiredVelocity.z, c.expected.z, 1e-4f);
    }
}

TEST_F(WalkingTest, WalkingMovesTheBodyAndTurnsItTowardTheWalk) {
    camera->SetEulerAngles({50.0f, 90.0f, 0.0f});
    const Vector3 start = player->transform()->position();
    Stick(0.0f, 1.0f);
    Frames(60);
    const Vector3 moved = player->transform()->position() - start;
    EXPECT_GT(moved.x, 5.0f);  // about 8 units in the second, less the first frame's lag
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_NEAR(Facing(), 90.0f, 2.0f);
    EXPECT_GT(animator->GetFloat("Forward"), 0.9f);
    // The push lasts only through the physics steps: after the frame the body stands still.
    EXPECT_EQ(player->GetComponent<Engine::Rigidbody>()->velocity(), Vector3{});
}

TEST_F(WalkingTest, APropStopsTheWalk) {
    auto* capsule = player->AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    // Half the height of 1.8 puts the capsule's foot at the player's origin.
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    // Without frozen rotation the contact with the box could tip or spin the body.
    player->GetComponent<Engine::Rigidbody>()->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    Engine::GameObject* car = Make("Car");
    car->SetLayer(Engine::Layers::Props);
    car->AddComponent<Engine::BoxCollider>()->SetSize({4.0f, 2.0f, 2.0f});
    car->transform()->SetPosition({0.0f, 1.0f, 3.0f});  // its near side at z = 2
    Stick(0.0f, 1.0f);
    Frames(120);
    // With a radius of 0.4 the capsule touches the near side when its centre is at z = 1.6; the
    // bound of 1.65 leaves 0.05 for overlap in the contact. Unblocked, 120 frames would carry it
    // about 16 units, and the lower bound shows that it did walk up to the box.
    EXPECT_LT(player->transform()->position().z, 2.0f - 0.35f);
    EXPECT_GT(player->transform()->position().z, 1.0f);
}

TEST_F(WalkingTest, SwitchedOffWalkingLeavesTheBodyWhereItIs) {
    move->SetActivate(false);
    Stick(1.0f, 0.0f);
    Frames(30);
    EXPECT_NEAR(player->transform()->position().x, 0.0f, 1e-4f);
}

TEST_F(WalkingTest, AimingStandingStillTurnsTowardTheTargetAndSettlesTheLocomotion) {
    Engine::Transform* target = Make("Aim IK Target")->transform();
    target->SetPosition({-10.0f, 1.0f, 0.0f});
    actor->fireTarget = target;
    Stick(0.0f, 1.0f);
    Frames(10);
    // The walk must first have raised Forward, or the check that it settles to zero would prove
    // nothing.
    ASSERT_GT(animator->GetFloat("Forward"), 0.5f);
    actor->aimed = true;
    Stick(0.0f, 0.0f);
    Frames(60);
    EXPECT_LT(YawTo(*target), -90.0f);  // off to the left and a little behind after the walk
    EXPECT_NEAR(Facing(), YawTo(*target), 1.0f);
    EXPECT_NEAR(animator->GetFloat("Forward"), 0.0f, 0.05f);
    EXPECT_NEAR(animator->GetFloat("Turn"), 0.0f, 0.05f);
}

TEST_F(WalkingTest, AimingWhileWalkingStillFacesTheTarget) {
    Engine::Transform* target = Make("Aim IK Target")->transform();
    actor->fireTarget = target;
    actor->aimed = true;
    Stick(1.0f, 0.0f);  // walks along +x
    target->SetPosition({0.0f, 0.0f, -6.0f});
    Frames(60);
    // The body walked sideways (+x, yaw 90) past the target and keeps turning after it, a few
    // degrees behind as the turn speed allows.
    EXPECT_NEAR(Facing(), YawTo(*target), 10.0f);
    // After about 8 units along +x the target lies at (-8, -6) from the body, and atan2(-8, -6) is
    // about -127 degrees. A body turned toward its walk would face 90 instead.
    EXPECT_LT(YawTo(*target), -120.0f);
    EXPECT_GT(player->transform()->position().x, 3.0f);
}

TEST_F(WalkingTest, AimingWithoutATargetObjectLogsEveryFrameAndDoesNotTurn) {
    Engine::LogCapture log;
    actor->aimed = true;
    Stick(1.0f, 0.0f);
    Frames(5);
    EXPECT_GE(log.Count("[Player] fireTarget 널!!"), 4);
    // The walk along +x would call for a yaw of 90, so staying at 0 shows that aiming without a
    // target doesn't fall back to turning toward the walk.
    EXPECT_NEAR(Facing(), 0.0f, 1e-3f);
}

TEST_F(WalkingTest, RigidbodyControlFreezesOrFreesTheBody) {
    auto* body = player->GetComponent<Engine::Rigidbody>();
    actor->RigidbodyContol(false);
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->constraints(), Engine::RigidbodyConstraints::FreezeAll);
    // Gravity comes on, though SetUp left it off, while rotation stays frozen so that contacts
    // can't tip the body.
    actor->RigidbodyContol(true);
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(body->constraints(), Engine::RigidbodyConstraints::FreezeRotation);
}

}  // namespace
