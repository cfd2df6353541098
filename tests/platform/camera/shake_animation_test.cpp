// The baked camera-shake controllers played the way the game drives them: shot shakes by gun
// power, hit shakes up-down or sideways, the walking bob; every shake ends back at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/camera/camera_shake_animations.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Plays shake controllers on an object between a mount and the camera, and records which states
// were entered and how far the object moved from its local rest pose. MakeShake must come first,
// since it sets the object that Play and ExpectAtRest read. Play steps the world itself and
// returns the record; ExpectAtRest then checks that the shake left nothing behind. The shot cases
// rely on triggers staying set until a transition uses them.
class ShakeAnimationTest : public WorldTest {
protected:
    Animator* MakeShake(std::shared_ptr<const AnimatorController> controller) {
        GameObject* mount = Make("CameraRotationAxis");
        // Away from the origin on purpose: the checks read local values, so the mount's placement
        // must not show up in them.
        mount->transform()->SetPosition({3, 12, -8});
        shake = Make("Shake", mount->transform());
        Make("Main Camera", shake->transform());
        return shake->AddComponent<Animator>(std::move(controller));
    }

    // Steps `seconds` and returns the states seen, each once, in order, with the largest offset.
    struct Run {
        std::vector<std::string> states;
        Vector3 maxAbsPosition;
        float maxAngle = 0.0f;
    };
    Run Play(Animator* a, double seconds) {
        Run r;
        // The cast drops a partial frame, so a run may be slightly shorter than the time asked
        // for.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            world.Step(kFrame);
            const std::string s(a->GetCurrentAnimatorStateInfo(0).name);
            // Only repeats in a row are merged. A state entered again later is listed again, which
            // is why the idle can appear twice in the expected lists.
            if (r.states.empty() || r.states.back() != s) r.states.push_back(s);
            const Vector3 p = shake->transform()->localPosition();
            // Each axis keeps its own peak, possibly from different frames, so the vector need not
            // be a position the object ever had.
            r.maxAbsPosition = {std::max(r.maxAbsPosition.x, std::abs(p.x)), std::max(r.maxAbsPosition.y, std::abs(p.y)),
                                std::max(r.maxAbsPosition.z, std::abs(p.z))};
            r.maxAngle = std::max(r.maxAngle, Quaternion::Angle(shake->transform()->localRotation(), Quaternion::identity()));
        }
        return r;
    }
    void ExpectAtRest() const {
        // The position must be exactly zero, while the rotation gets a small tolerance for the
        // angle calculation.
        EXPECT_EQ(shake->transform()->localPosition(), Vector3::zero());
        EXPECT_LT(Quaternion::Angle(shake->transform()->localRotation(), Quaternion::identity()), 1e-3f);
    }

    GameObject* shake = nullptr;
};

struct ShotCase {
    int power;
    const char* trigger;
    std::vector<std::string> states;  // after the idle the shot starts from
};

class ShotShake : public ShakeAnimationTest, public ::testing::WithParamInterface<ShotCase> {};

// Every shot plays the idle from its start and sets the power's trigger, then once more the idle
// and the small trigger.
TEST_P(ShotShake, PowerTriggerThenTheSmallShakeAndBackToRest) {
    // For power 2 both triggers are set before any frame runs. The big shake uses its own trigger
    // first, and the small one stays set until the idle is reached again, giving big, idle, small,
    // idle.
    const ShotCase c = GetParam();
    Animator* a = MakeShake(BuildShotShakeController());
    Frames(1);
    ExpectAtRest();
    a->Play("cameraShakeIdle", -1, 0.0f);
    a->SetTrigger(c.trigger);
    // Restarting the idle must leave the trigger set just before in place, or the first shake
    // would be missing from the list.
    a->Play("cameraShakeIdle", -1, 0.0f);
    a->SetTrigger("CameraSmallShakeTrigger");
    // Long enough for two shakes in a row and the return to idle.
    const Run r = Play(a, 1.5);
    EXPECT_EQ(r.states, c.states) << "power " << c.power;
    EXPECT_GT(std::max({r.maxAbsPosition.x, r.maxAbsPosition.y, r.maxAbsPosition.z}), 0.005f);
    EXPECT_GT(r.maxAngle, 0.05f);
    ExpectAtRest();
    // A trigger left set would start another shake the next time the idle is entered.
    EXPECT_FALSE(a->IsTriggerSet("CameraSmallShakeTrigger"));
}

INSTANTIATE_TEST_SUITE_P(
    ByPower, ShotShake,
    ::testing::Values(ShotCase{2, "CameraBigShakeTrigger", {"CameraBigShake", "cameraShakeIdle", "CameraSmallShake", "cameraShakeIdle"}},
                      ShotCase{1, "CameraMediumShakeTrigger", {"CameraMediumShake", "cameraShakeIdle", "CameraSmallShake", "cameraShakeIdle"}},
                      ShotCase{0, "CameraSmallShakeTrigger", {"CameraSmallShake", "cameraShakeIdle"}}));

TEST_F(ShakeAnimationTest, BiggerPowersShakeHarderAndThePlainShakeHasItsOwnTrigger) {
    Animator* a = MakeShake(BuildShotShakeController());
    Frames(1);
    float previous = 0.0f;
    // Ordered from weakest to strongest, because each reach must be greater than the one before
    // it.
    for (const char* trigger : {"CameraSmallShakeTrigger", "CameraMediumShakeTrigger", "CameraBigShakeTrigger"}) {
        a->SetTrigger(trigger);
        const Run r = Play(a, 0.8);
        const float reach = r.maxAbsPosition.magnitude();
        EXPECT_GT(reach, previous) << trigger;
        previous = reach;
        // Each shake has to finish before the next trigger is set, or its remaining motion would
        // count towards the next reach.
        ExpectAtRest();
    }
    a->SetTrigger("CameraShakeTrigger");
    EXPECT_EQ(Play(a, 0.8).states, (std::vector<std::string>{"CameraShake", "cameraShakeIdle"}));
}

TEST_F(ShakeAnimationTest, HitShakesMoveAlongTheirOwnAxis) {
    Animator* a = MakeShake(BuildHitShakeController());
    Frames(1);
    a->Play("Idle", -1, 0.0f);
    a->SetTrigger("Vertical");
    const Run v = Play(a, 0.8);
    EXPECT_EQ(v.states, (std::vector<std::string>{"Vertical", "Idle"}));
    EXPECT_GT(v.maxAbsPosition.y, 0.01f);
    // Exactly 0, not merely small: the vertical shake must not touch x at all. The horizontal case
    // below mirrors this for y.
    EXPECT_EQ(v.maxAbsPosition.x, 0.0f);
    ExpectAtRest();

    a->Play("Idle", -1, 0.0f);
    a->SetTrigger("Horizontal");
    const Run h = Play(a, 0.8);
    EXPECT_EQ(h.states, (std::vector<std::string>{"Horizontal", "Idle"}));
    EXPECT_GT(h.maxAbsPosition.x, 0.01f);
    EXPECT_EQ(h.maxAbsPosition.y, 0.0f);
    ExpectAtRest();
}

TEST_F(ShakeAnimationTest, BobLoopsUntilDisabled) {
    Animator* a = MakeShake(BuildCameraBobController(0.9f, 0.8f));
    Frames(1);
    const Run r = Play(a, 3.0);
    // A single entry shows that the looping state is never left during the 3 s.
    EXPECT_EQ(r.states, (std::vector<std::string>{"Walk"}));
    // The normalised time keeps counting whole loops instead of wrapping at 1, so a value above 3
    // means more than three rounds.
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f);
    EXPECT_GT(r.maxAngle, 0.5f);
    EXPECT_LT(r.maxAngle, 1.0f);
    // Stopped, it lets go of the pose the stopping code puts back.
    a->SetEnabled(false);
    shake->transform()->SetLocalRotation(Quaternion::identity());
    Frames(30);
    ExpectAtRest();
}

}  // namespace
