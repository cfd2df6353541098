/*
 * Builds bodies from look specs and checks the resulting object trees: bones, the copy of a rig,
 * the shared material, size and pose. TopOf measures the parts in world space, so the size tests
 * look at what was built and not at the spec. The tests of the looks need no world: they reduce
 * each spec to a tuple and use a set to find two that are alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "platform/graphics/graphics.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

namespace {
using namespace Engine;
using Brannock::Testing::WorldTest;

class BodyBuilderTest : public WorldTest {};

// Highest point of every part under a body, in world space (approximate: part centre + half height).
float TopOf(GameObject& root) {
    // Starts far below any body, so the first part replaces it. A tree without parts returns this
    // value.
    float top = -1e9f;
    std::vector<MeshRenderer*> rs;
    root.GetComponentsInChildren<MeshRenderer>(rs);
    for (MeshRenderer* r : rs) {
        for (const MeshPart& p : r->parts()) {
            const Vector3 c = r->transform()->TransformPoint(p.center);
            // The centre goes through the full transform but the half height is only scaled, so a
            // part's tilt is ignored. A centre at 1.6 with height 0.3 and scale 1 reaches 1.75.
            top = std::max(top, c.y + p.size.y * 0.5f * r->transform()->lossyScale().y);
        }
    }
    return top;
}

TEST_F(BodyBuilderTest, RigHasEveryBoneAndFindRigRecoversItFromACopy) {
    BodyRig rig = BodyBuilder::Build(BodyBuilder::CharacterLook(0), "Player");
    ASSERT_NE(rig.root, nullptr);
    for (Transform* t : {rig.model, rig.hips, rig.spine, rig.chest, rig.neck, rig.head, rig.leftUpperArm, rig.leftLowerArm,
                         rig.leftHand, rig.rightUpperArm, rig.rightLowerArm, rig.rightHand, rig.leftUpperLeg, rig.leftLowerLeg,
                         rig.leftFoot, rig.rightUpperLeg, rig.rightLowerLeg, rig.rightFoot}) {
        ASSERT_NE(t, nullptr);
    }
    // The shadow of a monster goes under the body's first child's first child: the hips.
    EXPECT_EQ(rig.root->transform()->GetChild(0)->GetChild(0), rig.hips);

    GameObject* copy = Instantiate(*rig.root);
    BodyRig found = BodyBuilder::FindRig(*copy);
    ASSERT_NE(found.rightHand, nullptr);
    // The bones must come from the copy's own tree; pointers into the first body would move the
    // wrong one.
    EXPECT_NE(found.rightHand, rig.rightHand);
    EXPECT_EQ(found.rightHand->gameObject()->name(), "RightHand");
}

TEST_F(BodyBuilderTest, EveryPartSharesTheBodyMaterialAndCatchesNoBlobShadow) {
    auto mat = Material::Create("Zombie outline");
    BodyRig rig = BodyBuilder::Build(BodyBuilder::MonsterLook(0), "Zombie", nullptr, mat);
    std::vector<MeshRenderer*> rs;
    rig.root->GetComponentsInChildren<MeshRenderer>(rs);
    // Keeps the loop below from passing on a body with few or no renderers.
    ASSERT_GE(rs.size(), 15u);
    for (MeshRenderer* r : rs) {
        // Compared by address: all parts hold one Material object, so a changed outline shows on
        // the whole body.
        EXPECT_EQ(r->sharedMaterial(), mat.get());
        EXPECT_FALSE(r->receiveShadows());
    }
}

TEST_F(BodyBuilderTest, StandsOnItsOriginAndIsAsTallAsAsked) {
    BodySpec look = BodyBuilder::CharacterLook(4);
    // Headwear is taken off so that the highest part is the head itself, which is what the height
    // is compared with.
    look.headwear = Headwear::Bald;
    BodyRig rig = BodyBuilder::Build(look, "Cop");
    EXPECT_NEAR(TopOf(*rig.root), look.height, look.height * 0.05f);
    // The foot bone sits at 4.5% of the height above the origin: 0.081 for a height of 1.8.
    EXPECT_NEAR(rig.leftFoot->position().y, 0.045f * look.height, 0.01f);
}

TEST_F(BodyBuilderTest, ZombiesReachForwardAndHunch) {
    // Both bodies stand at the origin, so their world positions can be compared directly.
    BodyRig human = BodyBuilder::Build(BodyBuilder::CharacterLook(0), "Human");
    BodyRig zombie = BodyBuilder::Build(BodyBuilder::MonsterLook(0), "Zombie");
    // A person's hands hang at the sides; a zombie's reach ahead of its chest (+z is forward).
    EXPECT_NEAR(human.rightHand->position().z, 0.0f, 0.1f);
    EXPECT_GT(zombie.rightHand->position().z - zombie.chest->position().z, 0.3f);
    EXPECT_GT(zombie.rightHand->position().y, zombie.hips->position().y);
    EXPECT_GT(zombie.head->position().z, 0.1f);
}

TEST_F(BodyBuilderTest, NamedMonstersAreFarBiggerThanZombies) {
    BodyRig zombie = BodyBuilder::Build(BodyBuilder::MonsterLook(0), "Zombie");
    const float zombieTop = TopOf(*zombie.root);
    for (int id = 1000; id <= 1008; ++id) {
        BodyRig named = BodyBuilder::Build(BodyBuilder::MonsterLook(id), "Named");
        // Both tops are measured from the origin. If a zombie reaches 1.8, a named monster must
        // pass 2.34.
        EXPECT_GT(TopOf(*named.root), zombieTop * 1.3f) << id;
    }
}

TEST(BodyLooks, EveryKindLooksDifferent) {
    // Kinds differ in shape or colour; compare a signature of the features that carry identity.
    const auto signature = [](const BodySpec& s) {
        // The belly counts only as present or not, so two kinds that differ just in its size would
        // be taken as the same.
        return std::make_tuple(static_cast<int>(s.headwear), static_cast<int>(s.outfit), s.female, s.belly > 0, s.build, s.height,
                               s.hunch, s.shirt.r, s.shirt.g, s.shirt.b, s.skin.r);
    };
    // The decltype only names the tuple type; signature is not called. Tuples have an ordering,
    // which the set needs.
    std::set<decltype(signature(BodySpec{}))> monsters;
    int count = 0;
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}) {
        monsters.insert(signature(BodyBuilder::MonsterLook(id)));
        ++count;
        EXPECT_TRUE(BodyBuilder::MonsterLook(id).zombie) << id;
    }
    // A look equal to an earlier one is not inserted, which leaves the set smaller than the number
    // of ids tried.
    EXPECT_EQ(static_cast<int>(monsters.size()), count);
    std::set<decltype(signature(BodySpec{}))> characters;
    for (int t = 0; t < 14; ++t) {
        characters.insert(signature(BodyBuilder::CharacterLook(t)));
        EXPECT_FALSE(BodyBuilder::CharacterLook(t).zombie) << t;
    }
    EXPECT_EQ(characters.size(), 14u);
    // Unknown identities fall back to the plain zombie / the first character.
    EXPECT_EQ(signature(BodyBuilder::MonsterLook(99)), signature(BodyBuilder::MonsterLook(0)));
    EXPECT_EQ(signature(BodyBuilder::CharacterLook(-1)), signature(BodyBuilder::CharacterLook(0)));
}

}  // namespace
