// Pose copies between bodies of the same shape, the shield of an immortal player and the tired
// tint's fade-out.
#include <gtest/gtest.h>

#include <deque>

#include "platform/runtime/engine.h"
#include "platform/ui/image.h"
#include "player/controller/transform_extension.h"
#include "player/movement/shield_effect.h"
#include "player/stamina/tired_effect.h"
#include "support/world_fixture.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using namespace VeldmarkStudio::Brannock;

// Gives every test here a fresh world and a way to build bodies of one fixed shape. Two bodies
// from Body have the same children in the same order, so index i means the same limb on both; the
// pose copy relies on that, as it carries no names.
class PosesTest : public Brannock::Testing::WorldTest {
protected:
    // root -> a -> b, root -> c
    Engine::GameObject* Body(const char* name) {
        Engine::GameObject* root = Make(name);
        Engine::GameObject* a = Make("a", root->transform());
        Make("b", a->transform());
        Make("c", root->transform());
        return root;
    }
};

// GetTransforms lists the root first and each child before its own children, so "b" under "a"
// comes ahead of "c". The pose queues follow that order, and the copy pairs entries by position
// alone.
TEST_F(PosesTest, ALiveBodysPoseCopiesOntoATwinInDepthFirstOrder) {
    Engine::GameObject* live = Body("Live");
    Engine::GameObject* ragdoll = Body("Ragdoll");
    auto* from = live->AddComponent<ChildsTransform>();
    auto* to = ragdoll->AddComponent<ChildsTransform>();
    const std::vector<Engine::Transform*> order = from->GetTransforms();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], live->transform());
    EXPECT_EQ(order[1]->gameObject()->name(), "a");
    EXPECT_EQ(order[2]->gameObject()->name(), "b");
    EXPECT_EQ(order[3]->gameObject()->name(), "c");
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Every transform gets its own values, so a swapped pair can't pass: "c" at index 3 gets x
        // = 3 and a yaw of 30, "b" gets 2 and 20.
        order[i]->SetLocalPosition({static_cast<float>(i), 1.0f, 2.0f});
        order[i]->SetLocalEulerAngles({0.0f, 10.0f * static_cast<float>(i), 0.0f});
    }
    std::deque<Vector3> positions = from->GetAllPosition();
    std::deque<Quaternion> rotations = from->GetAllRotation();
    to->SetAllPosition(positions);
    to->SetAllRotation(rotations);
    // The setter drains the queue it is given. Posing a second body needs a fresh GetAllPosition.
    EXPECT_TRUE(positions.empty());
    const std::vector<Engine::Transform*> copied = to->GetTransforms();
    for (std::size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(copied[i]->localPosition(), order[i]->localPosition()) << i;
        EXPECT_NEAR(Quaternion::Angle(copied[i]->localRotation(), order[i]->localRotation()), 0.0f, 1e-3f) << i;
    }
}

TEST_F(PosesTest, ResetAlwaysLeavesScaleOne) {
    Engine::Transform* t = Make("Thing")->transform();
    // Starts from scale 2, because a new transform's scale of 1 would pass even if Reset left it
    // alone.
    t->SetLocalScale({2.0f, 2.0f, 2.0f});
    TransformExtension::Reset(*t, Vector3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(t->localPosition(), (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(t->localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0.0f, 1e-4f);
}

TEST_F(PosesTest, TheShieldWaitsHiddenUnderThePlayer) {
    world.RegisterTemplate({"Bubble", [](Engine::Transform* parent) { return Engine::GameObject::Create("Bubble", parent); }});
    // Template is set before EndConstruction, so the component has its name when the construction
    // phase closes; the shield is looked for only after that.
    world.BeginConstruction();
    Engine::GameObject* player = Make("Player");
    auto* shield = player->AddComponent<Player::ShieldEffect>();
    shield->Template = "Bubble";
    world.EndConstruction();
    ASSERT_NE(shield->Shield.get(), nullptr);
    EXPECT_EQ(shield->Shield->transform()->parent(), player->transform());
    EXPECT_FALSE(shield->Shield->activeSelf());
    shield->SetActive(true);
    EXPECT_TRUE(shield->Shield->activeSelf());
}

TEST_F(PosesTest, StoppingTheTintMidPulseFadesFromWhereItIsThenHides) {
    Engine::GameObject* screen = Make("Screen");
    auto* image = screen->AddComponent<Engine::UI::Image>();
    auto* tint = Make("TiredEffect")->AddComponent<UI::TiredEffect>();
    tint->Screen = image;
    EXPECT_EQ(UI::TiredEffect::Instance, tint);
    tint->Show();
    Frames(7);  // a little past half way up the first pulse
    const float mid = image->color().a;
    // Both bounds matter: at zero or at the peak, the checks below could not tell a fade from the
    // current alpha from one that restarts at an end.
    ASSERT_GT(mid, 0.1f);
    ASSERT_LT(mid, tint->endValue);
    tint->Stop();
    Frames(2);
    EXPECT_LT(image->color().a, mid);
    // Still above zero after two frames, so Stop fades rather than cuts, and the screen must stay
    // active for the fade to be seen.
    EXPECT_GT(image->color().a, 0.0f);
    EXPECT_TRUE(screen->activeSelf());
    Frames(20);
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    // It is the image's object that gets hidden, not the one carrying the TiredEffect.
    EXPECT_FALSE(screen->activeSelf());
}

}  // namespace
