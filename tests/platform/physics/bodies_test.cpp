// Rigidbodies: gravity, forces, explosions, kinematic bodies and constraints.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "physics_fixture.h"

namespace Brannock::Testing {
namespace {

using Engine::ForceMode;
using Engine::Rigidbody;
using Engine::RigidbodyConstraints;
using Engine::Vector3;

// Checks the physics layer from outside: tests build objects through the fixture, push or move
// them, run a number of 0.02 s steps and read back transforms and velocities. Where the motion is
// free of contacts the expected numbers often follow from step count times speed; where contacts
// decide the result the checks use looser bounds. Velocity changes can be read at once, but
// transforms follow only after a step, so the order of push, step and check matters. FloatingBall
// supplies bodies without gravity, which leaves the test's own push as the only source of speed.
class BodyTest : public PhysicsTest {
protected:
    Rigidbody* FloatingBall(Vector3 at, float mass = 1.0f) {
        Rigidbody* rb = Ball("Ball", at)->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(mass);
        return rb;
    }
};

TEST_F(BodyTest, DynamicBodyFallsAndRestsOnTheGroundWritingItsTransform) {
    Ground();
    Engine::GameObject* ball = Ball("Ball", {0.0f, 5.0f, 0.0f});
    Steps(1);
    EXPECT_LT(ball->transform()->position().y, 5.0f);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, 0.0f);
    // 200 steps are 4 s. The 4.5 units down to the resting height take just under 1 s, so about 3
    // s remain for the ball to settle before its speed is compared with zero.
    Steps(200);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(BodyTest, GravityOffFloatsAndCanBeTurnedBackOn) {
    Rigidbody* rb = FloatingBall({0.0f, 5.0f, 0.0f});
    Steps(50);
    EXPECT_FLOAT_EQ(rb->transform()->position().y, 5.0f);
    // Gravity comes back after a full second without motion, so the setter has to take effect on a
    // body at rest as well as on a moving one.
    rb->SetUseGravity(true);
    Steps(10);
    EXPECT_LT(rb->transform()->position().y, 5.0f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after one step of 0.02 s for a push of 10 along x
};

TEST_F(BodyTest, ForceModesChangeVelocityAsTheEngineDoes) {
    // Mass 2 separates the modes that divide by mass from those that do not. The four results are
    // 0.1, 0.2, 5 and 10, all different, so mixing up two modes fails the test.
    const std::vector<ForceCase> cases = {
        {"force", ForceMode::Force, 2.0f, 10.0f / 2.0f * kStep},
        {"acceleration", ForceMode::Acceleration, 2.0f, 10.0f * kStep},
        {"impulse", ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {"velocity change", ForceMode::VelocityChange, 2.0f, 10.0f},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = FloatingBall({0.0f, 0.0f, 0.0f}, c.mass);
        Steps(1);
        rb->AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        // Force and acceleration last one step only.
        Steps(1);
        // A force that was kept for the second step would double the speed here, for example from
        // 0.1 to 0.2 in the first case.
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        // The next case starts at the same origin. The old ball has moved 0.4 at most by now, so
        // it is destroyed and one step is run to keep it from touching the new one.
        Engine::Object::Destroy(rb->gameObject());
        Steps(1);
    }
}

TEST_F(BodyTest, ExplosionFromBelowPushesBodiesUpWithFalloff) {
    Rigidbody* above = FloatingBall({0.0f, 2.0f, 0.0f});
    Rigidbody* aside = FloatingBall({3.0f, 0.0f, 0.0f});
    Rigidbody* far = FloatingBall({0.0f, 20.0f, 0.0f});
    Steps(1);
    for (Rigidbody* rb : {above, aside, far}) {
        // The blast sits at y -0.5 with radius 5. The first ball is 2.5 away, measured to its
        // position and not its surface, and the far one is 20.5 away. With VelocityChange the
        // result is readable without a step in between.
        rb->AddExplosionForce(10.0f, Vector3::zero() - Vector3{0.0f, 0.5f, 0.0f}, 5.0f, 0.0f, ForceMode::VelocityChange);
    }
    // Straight below: straight up, scaled by 1 - 2.5/5.
    EXPECT_NEAR(above->velocity().y, 5.0f, 1e-3f);
    EXPECT_NEAR(above->velocity().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(far->velocity().magnitude(), 0.0f);  // beyond the radius

    // The upward modifier lifts a body beside the blast as well as pushing it away.
    aside->SetVelocity(Vector3::zero());
    // The velocity was reset first so that the earlier blast does not add to this one. The
    // modifier of 3 may only turn the push: the strength still comes from the real distance of 3,
    // giving 10 * (1 - 3/5) = 4. Measured from a centre lowered by 3, the distance would be 4.24
    // and the speed only about 1.5.
    aside->AddExplosionForce(10.0f, Vector3::zero(), 5.0f, 3.0f, ForceMode::VelocityChange);
    EXPECT_GT(aside->velocity().y, 0.0f);
    EXPECT_GT(aside->velocity().x, 0.0f);
    EXPECT_NEAR(aside->velocity().magnitude(), 10.0f * (1.0f - 3.0f / 5.0f), 1e-3f);

    Steps(5);
    EXPECT_GT(above->transform()->position().y, 2.0f);
}

TEST_F(BodyTest, ExplosionOnAGroundedBodyLiftsItOffTheGround) {
    Ground();
    Engine::GameObject* ball = Ball("Ragdoll part", {0.0f, 0.5f, 0.0f});
    Steps(30);
    // The blast is 1 below the ball's centre and 0.3 to the side, about 1.04 away, so falloff over
    // radius 3 leaves about 0.65 of the 20, or an impulse of 13. The ball must then rise 0.5
    // within 0.2 s, against gravity and from a resting contact.
    ball->GetComponent<Rigidbody>()->AddExplosionForce(20.0f, {0.0f, -0.5f, 0.3f}, 3.0f, 1.0f, ForceMode::Impulse);
    Steps(10);
    EXPECT_GT(ball->transform()->position().y, 1.0f);
}

TEST_F(BodyTest, BodiesUnderBodiesMoveOnlyAsTheirOwnSimulationSays) {
    // A ragdoll: every bone a body under the bone above it. Writing a parent bone after its child
    // must not carry the child along a second time, whichever was enabled first.
    for (const bool childFirst : {true, false}) {
        SCOPED_TRACE(childFirst ? "child enabled first" : "parent enabled first");
        Engine::GameObject* hips = Make("Hips");
        hips->SetLayer(Engine::Layers::Regdoll);
        hips->transform()->SetPosition({0.0f, 10.0f, 0.0f});
        Engine::GameObject* spine = Make("Spine", hips->transform());
        spine->SetLayer(Engine::Layers::Regdoll);
        spine->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        Engine::GameObject* chest = Make("Chest", spine->transform());
        chest->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        std::vector<Engine::GameObject*> order = {hips, spine, chest};
        // The order of adding components decides which body exists first, so reversing the list
        // covers a child that is simulated before its parent.
        if (childFirst) std::reverse(order.begin(), order.end());
        for (Engine::GameObject* bone : order) {
            bone->AddComponent<Rigidbody>();
            // The bones are 1 apart and their radii add up to 0.4, so they never touch while
            // falling together and contacts cannot hide a wrong position.
            bone->AddComponent<Engine::SphereCollider>()->SetRadius(0.2f);
        }
        Steps(25);
        // 25 steps of free fall drop the hips by about 1.27, from 10 to about 8.7. If the parent's
        // movement were added to a child's own fall, the gaps of 1 and 2 would shrink by about
        // that much per parent.
        const float hipsY = hips->transform()->position().y;
        EXPECT_LT(hipsY, 9.0f);
        EXPECT_NEAR(spine->transform()->position().y - hipsY, 1.0f, 1e-3f);
        EXPECT_NEAR(chest->transform()->position().y - hipsY, 2.0f, 1e-3f);

        // A push on the hips alone moves the hips alone.
        hips->GetComponent<Rigidbody>()->AddExplosionForce(20.0f, hips->transform()->position() - Vector3{1.0f, 0.0f, 0.0f},
                                                           0.0f, 0.0f, ForceMode::VelocityChange);
        Steps(10);
        EXPECT_GT(hips->transform()->position().x, 3.0f);
        EXPECT_NEAR(spine->transform()->position().x, 0.0f, 1e-3f);
        EXPECT_NEAR(chest->transform()->position().x, 0.0f, 1e-3f);
        Engine::Object::Destroy(hips);
        Steps(1);
    }
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformPushesOthersAndIgnoresForces) {
    Engine::GameObject* pusher = Make("Pusher");
    pusher->transform()->SetPosition({-3.0f, 0.0f, 0.0f});
    Rigidbody* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    pusher->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    Rigidbody* ball = FloatingBall({0.0f, 0.0f, 0.0f});
    Steps(1);

    // Checked before the pusher is moved, so that any change in x can only come from the force.
    kinematic->AddForce({100.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_FLOAT_EQ(pusher->transform()->position().x, -3.0f);

    // Walked by its transform (an agent or a tween), it shoves the ball.
    for (int i = 0; i < 60; ++i) {
        // Moves 0.05 per step, from -3 to -0.05. Steps this small against a box 1 wide keep it
        // from jumping over the ball; at the end its front face is at 0.45, where the ball's
        // centre cannot have stayed at 0.
        pusher->transform()->SetPosition({-3.0f + 0.05f * static_cast<float>(i), 0.0f, 0.0f});
        Steps(1);
    }
    EXPECT_GT(ball->transform()->position().x, 0.2f);

    // MovePosition lands on the target during the next step.
    kinematic->MovePosition({5.0f, 5.0f, 5.0f});
    // The request alone must not touch the transform, which still holds the last value of the
    // loop, -0.05.
    EXPECT_FLOAT_EQ(pusher->transform()->position().x, -3.0f + 0.05f * 59.0f);
    Steps(1);
    EXPECT_EQ(pusher->transform()->position(), (Vector3{5.0f, 5.0f, 5.0f}));
    // The body and the transform are both read, since they hold the position separately and must
    // agree after the step.
    EXPECT_EQ(kinematic->position(), (Vector3{5.0f, 5.0f, 5.0f}));
}

TEST_F(BodyTest, SwitchingKinematicOffLetsGravityAct) {
    Engine::GameObject* monster = Monster("Zombie", {0.0f, 5.0f, 0.0f});
    Rigidbody* rb = monster->GetComponent<Rigidbody>();
    // The monster comes out of the fixture already kinematic, so it hangs at 5 until the flag is
    // cleared.
    Steps(20);
    EXPECT_FLOAT_EQ(monster->transform()->position().y, 5.0f);
    rb->SetIsKinematic(false);
    Steps(20);
    EXPECT_LT(monster->transform()->position().y, 4.5f);
    // By now the body falls at about 3.9 units per second. Going back to kinematic has to stop
    // that motion at once, or the next 20 steps would carry it on down.
    rb->SetIsKinematic(true);
    const float y = monster->transform()->position().y;
    Steps(20);
    EXPECT_FLOAT_EQ(monster->transform()->position().y, y);
}

TEST_F(BodyTest, FrozenAxesDoNotMove) {
    Rigidbody* rb = FloatingBall({0.0f, 0.0f, 0.0f});
    rb->SetUseGravity(true);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Steps(1);
    rb->SetVelocity({1.0f, 5.0f, -2.0f});
    // The frozen axis is dropped as the velocity is set, not at the next step, so reading it back
    // already gives 0.
    EXPECT_FLOAT_EQ(rb->velocity().y, 0.0f);
    rb->AddTorque({0.0f, 50.0f, 0.0f}, ForceMode::VelocityChange);
    // Adds to the -2 set above, leaving 1 along z. Over 50 steps, which are 1 s, both free axes
    // therefore travel 1.
    rb->AddForce({0.0f, 0.0f, 3.0f}, ForceMode::VelocityChange);
    Steps(50);
    const Vector3 p = rb->transform()->position();
    EXPECT_FLOAT_EQ(p.y, 0.0f);  // neither the velocity nor gravity lift or drop it
    EXPECT_NEAR(p.x, 1.0f, 0.01f);
    EXPECT_NEAR(p.z, 1.0f, 0.01f);
    EXPECT_NEAR(Engine::Quaternion::Angle(rb->transform()->rotation(), Engine::Quaternion::identity()), 0.0f, 0.01f);

    // Releasing the constraints lets gravity act again.
    rb->SetConstraints(RigidbodyConstraints::None);
    Steps(10);
    EXPECT_LT(rb->transform()->position().y, -0.05f);
}

TEST_F(BodyTest, TeleportingADynamicBodyMovesItThere) {
    Ground();
    Engine::GameObject* ball = Ball("Ball", {0.0f, 0.5f, 0.0f});
    Steps(10);
    ball->transform()->SetPosition({20.0f, 3.0f, 0.0f});  // a pooled object respawned elsewhere
    // One step of gravity takes off only about 0.004, so y lands just under 3. A body that ignored
    // the written transform would put the ball back near x 0.
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, 20.0f, 1e-3f);
    EXPECT_LT(ball->transform()->position().y, 3.0f);
    EXPECT_GT(ball->transform()->position().y, 2.5f);
}

TEST_F(BodyTest, APooledProjectileParksAndLeavesAgainWithOnlyItsNewPush) {
    // Handed back: stopped, kinematic, out of reach of queries, parked high above the stage.
    Engine::GameObject* shot = Ball("Bullet", {0.0f, 1.0f, 0.0f}, 0.1f);
    shot->SetLayer(Engine::Layers::PlayerProjectile);
    Rigidbody* rb = shot->GetComponent<Rigidbody>();
    // Clears both velocities while the body is still dynamic, then makes it kinematic, so no old
    // speed is left to return at the next launch.
    const auto park = [&] {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
        rb->SetIsKinematic(true);
        rb->SetDetectCollisions(false);
        shot->transform()->SetPosition({0.0f, 100.0f, 0.0f});
    };
    // The order matters: a kinematic body ignores forces, so the flag must be cleared before
    // AddForce or the push is lost. The position is set first, so the body becomes dynamic at the
    // muzzle and not at the parking spot.
    const auto launch = [&](Vector3 from, Vector3 push) {
        shot->transform()->SetPosition(from);
        rb->SetIsKinematic(false);
        rb->SetDetectCollisions(true);
        rb->AddForce(push);  // once, as an ordinary force: push × step / mass of velocity
    };
    // The second round starts from a parked body. Speed left over from the first would show as 40
    // along z instead of 20.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        launch({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1000.0f});
        Steps(1);
        EXPECT_NEAR(rb->velocity().z, 1000.0f * kStep, 0.05f);
        EXPECT_NEAR(shot->transform()->position().z, 1000.0f * kStep * kStep, 0.05f);
        Steps(9);
        EXPECT_GT(shot->transform()->position().z, 3.5f);
        park();
        Steps(3);
        EXPECT_EQ(shot->transform()->position(), (Vector3{0.0f, 100.0f, 0.0f}));
        std::array<Engine::Collider*, 2> found{};
        // The transform is at the centre of the query, so only the switched-off collision
        // detection keeps the shot out of the result.
        EXPECT_EQ(Engine::Physics::OverlapSphereNonAlloc({0.0f, 100.0f, 0.0f}, 1.0f, found), 0);
    }
}

TEST_F(BodyTest, TheWorldStepsInTheFixedStepWhateverTheFrameLength) {
    // The falling speed serves as a step counter: each step adds 9.81 * 0.02, about 0.196, far
    // more than the tolerance.
    Rigidbody* rb = FloatingBall({0.0f, 10.0f, 0.0f});
    rb->SetUseGravity(true);
    world.Step(0.05);  // two steps of 0.02, the rest carried over
    EXPECT_NEAR(rb->velocity().y, -9.81f * 2.0f * kStep, 1e-3f);
    world.Step(0.01);  // completes a third
    EXPECT_NEAR(rb->velocity().y, -9.81f * 3.0f * kStep, 1e-3f);
    // Only 0.005 is pending now, less than a step, so the speed must stay as it was.
    world.Step(0.005);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 3.0f * kStep, 1e-3f);
}

// A dead monster's ragdoll floats up with its colliders off: it touches nothing on the way.
TEST_F(BodyTest, ABodyWithItsColliderOffMovesThroughEverythingUnseen) {
    Box("Ceiling", {0.0f, 3.0f, 0.0f}, {10.0f, 0.5f, 10.0f});
    Engine::GameObject* part = Ball("Ragdoll part", {0.0f, 1.0f, 0.0f});
    Rigidbody* rb = part->GetComponent<Rigidbody>();
    Steps(1);
    // Switched off after a step has already run with it, so the shape must leave a live simulation
    // while the body itself keeps moving.
    part->GetComponent<Engine::SphereCollider>()->SetEnabled(false);
    rb->SetUseGravity(false);
    rb->SetVelocity({0.0f, 5.0f, 0.0f});
    // One second at speed 5 takes the part to about 6, which it can reach only by passing through
    // the ceiling at 3.
    Steps(50);
    EXPECT_GT(part->transform()->position().y, 5.0f);
    std::array<Engine::Collider*, 4> buffer{};
    // A sphere of radius 1 up here does not reach the ceiling, so the part's own collider is the
    // only one that could be found.
    EXPECT_EQ(Engine::Physics::OverlapSphereNonAlloc(part->transform()->position(), 1.0f, buffer), 0);
}

TEST_F(BodyTest, DragSlowsAndIgnoredLayersPassThrough) {
    Rigidbody* dragged = FloatingBall({0.0f, 0.0f, 0.0f});
    dragged->SetDrag(10.0f);
    Steps(1);
    dragged->SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(1);
    // Drag takes a share of drag * step from the speed: 10 * 0.02 = 0.2, so 10 becomes 8.
    EXPECT_NEAR(dragged->velocity().x, 10.0f * (1.0f - 10.0f * kStep), 0.05f);

    Ground();
    Engine::GameObject* ghost = Ball("Ghost", {5.0f, 0.6f, 0.0f});
    ghost->SetLayer(Engine::Layers::Regdoll);
    Engine::Physics::IgnoreLayerCollision(Engine::Layers::Regdoll, Engine::Layers::Default);
    // Asked with the layers swapped, because the rule has to hold for the pair in either order.
    EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(Engine::Layers::Default, Engine::Layers::Regdoll));
    Steps(50);
    EXPECT_LT(ghost->transform()->position().y, -1.0f);  // fell through the ground
}

}  // namespace
}  // namespace Brannock::Testing
