// Floating damage numbers: rising and expiring, styles per key, recycling a full manager,
// deactivation and what the renderer reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/camera/camera.h"
#include "platform/damagetext/damage_text.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Gives each test a tagged main camera ten units back on z, one manager bound to that camera, and
// a target transform for the numbers.
class DamageTextTest : public WorldTest {
protected:
    Camera* camera = nullptr;
    DamageTextManager* manager = nullptr;
    Transform* monster = nullptr;
    void SetUp() override {
        Screen::SetSize(1280, 720);
        GameObject* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        manager = Make("TextDamageUI 1")->AddComponent<DamageTextManager>();
        manager->SetCamera(camera);
        monster = Make("Monster")->transform();
    }
    // Returns the first active entry with this text, or null. The pointer leads into the manager's
    // own entries, so what it shows changes as frames run.
    const DamageTextEntry* Find(std::string_view text) const {
        for (const DamageTextEntry& e : manager->entries()) {
            if (e.active && e.text() == text) return &e;
        }
        return nullptr;
    }
};

TEST_F(DamageTextTest, NumbersRiseFadeAndExpire) {
    ASSERT_TRUE(manager->Add("57", monster, "default"));
    Frames(1);
    const DamageTextEntry* e = Find("57");
    ASSERT_NE(e, nullptr);
    // Copied out, because e points at the live entry and later frames overwrite its position.
    const float startY = e->screenPosition.y;
    const Vector3 startWorld = e->worldPosition;
    EXPECT_TRUE(e->onScreen);
    EXPECT_EQ(e->color.a, 1.0f);
    Frames(30);  // half its second
    EXPECT_GT(e->screenPosition.y, startY);
    EXPECT_GT(e->worldPosition.y, startWorld.y);
    const float alphaAtHalf = e->color.a;
    Frames(15);
    EXPECT_LT(e->color.a, alphaAtHalf);
    // The total is now 1 + 30 + 15 + 20 = 66 frames, past the sixty that make up its second.
    Frames(20);
    EXPECT_EQ(Find("57"), nullptr);
    EXPECT_EQ(manager->activeCount(), 0);
}

TEST_F(DamageTextTest, NumbersStayWhereTheHitWasWhenTheTargetMovesOrDies) {
    manager->Add("12", monster, "default");
    Frames(1);
    const float x = Find("12")->screenPosition.x;
    monster->SetPosition({5, 0, 0});
    // The target is moved and then destroyed while its number is still up. The number must neither
    // follow nor vanish, so the entry cannot depend on the transform after Add.
    Object::Destroy(monster->gameObject());
    Frames(5);
    ASSERT_NE(Find("12"), nullptr);
    EXPECT_EQ(Find("12")->screenPosition.x, x);
}

TEST_F(DamageTextTest, KeysPickTheirStyles) {
    manager->Add("CRIT\n57", monster, "critical");
    manager->Add("9", monster, "default");
    // An unknown key is not refused: the number appears in the default style.
    manager->Add("3", monster, "no such key");
    Frames(1);
    const DamageTextEntry* crit = Find("CRIT\n57");
    const DamageTextEntry* normal = Find("9");
    const DamageTextEntry* unknown = Find("3");
    ASSERT_NE(crit, nullptr);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(unknown, nullptr);
    EXPECT_GT(crit->scale, normal->scale);
    EXPECT_EQ(normal->color.r, 1.0f);
    EXPECT_EQ(normal->color.g, 1.0f);
    EXPECT_EQ(normal->color.b, 1.0f);
    EXPECT_GT(crit->color.r, 0.9f);  // yellow turning red
    EXPECT_LT(crit->color.b, 0.2f);
    EXPECT_EQ(unknown->style, normal->style);
    Frames(60);
    // Read through the old pointer without another Find, so this check does not ask whether the
    // entry is still active after 61 frames.
    EXPECT_LT(crit->color.g, 0.5f);  // redder near its end
}

TEST_F(DamageTextTest, AFullManagerReusesItsOldestEntry) {
    // One frame between adds gives each entry its own age, so the oldest is clearly "0". The whole
    // loop must take less time than a number lives, or the count below would fall short of the
    // capacity.
    for (int i = 0; i < DamageTextManager::kCapacity; ++i) {
        manager->Add(std::to_string(i), monster, "default");
        Frames(1);
    }
    EXPECT_EQ(manager->activeCount(), DamageTextManager::kCapacity);
    manager->Add("new", monster, "default");
    // The count stays the same because the new number takes over a used entry instead of adding
    // one.
    EXPECT_EQ(manager->activeCount(), DamageTextManager::kCapacity);
    EXPECT_NE(Find("new"), nullptr);
    EXPECT_EQ(Find("0"), nullptr);  // the oldest made room
    EXPECT_NE(Find("1"), nullptr);
}

TEST_F(DamageTextTest, LongTextsAreCutAtACharacterBoundary) {
    const std::string korean = "치명타치명타치명타치명타치명타";  // 15 characters of 3 bytes
    manager->Add(korean, monster, "default");
    // Looks for any active entry, since searching for the full text would not match the shortened
    // one.
    const DamageTextEntry* e = nullptr;
    for (const DamageTextEntry& x : manager->entries()) {
        if (x.active) e = &x;
    }
    ASSERT_NE(e, nullptr);
    // The 45 bytes are cut to 30, which is ten whole characters. A limit of 31 or 32 bytes would
    // end here too, because a partial character is dropped.
    EXPECT_EQ(e->text(), korean.substr(0, 30));
}

TEST_F(DamageTextTest, DeactivatedManagerIsClearedIgnoresAddsAndCanBeReused) {
    manager->Add("1", monster, "default");
    manager->gameObject()->SetActive(false);
    // No frame runs after SetActive(false), so clearing has to happen at once.
    EXPECT_EQ(manager->activeCount(), 0);
    EXPECT_FALSE(manager->Add("2", monster, "default"));
    // This must refer to the live list: the same variable is searched again after reactivation and
    // has to show the manager by then.
    const auto& enabled = DamageTextManager::Enabled();
    EXPECT_EQ(std::find(enabled.begin(), enabled.end(), manager), enabled.end());
    manager->gameObject()->SetActive(true);
    EXPECT_TRUE(manager->Add("3", monster, "default"));
    EXPECT_NE(std::find(enabled.begin(), enabled.end(), manager), enabled.end());
    Frames(1);
    EXPECT_NE(Find("3"), nullptr);
    // A missing target is refused even by an active manager.
    EXPECT_FALSE(manager->Add("4", nullptr, "default"));
}

TEST_F(DamageTextTest, CopiesOfTheTemplateKeepItsStylesAndCamera) {
    DamageTextStyle big;
    big.scale = 3.0f;
    // The style is changed before copying, so the scale of 3 found on the copy comes from this
    // manager.
    manager->SetStyle("critical", big);
    GameObject* copy = Engine::Instantiate(*manager->gameObject());
    auto* other = copy->GetComponent<DamageTextManager>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->camera(), camera);
    EXPECT_EQ(other->Style("critical").scale, 3.0f);
    EXPECT_EQ(other->activeCount(), 0);
}

TEST_F(DamageTextTest, WithoutItsOwnCameraTheMainCameraIsUsed) {
    // No SetCamera here, so the entry is projected with the camera that SetUp tagged MainCamera.
    auto* plain = Make("plain")->AddComponent<DamageTextManager>();
    plain->Add("8", monster, "default");
    Frames(1);
    const DamageTextEntry* e = nullptr;
    for (const DamageTextEntry& x : plain->entries()) {
        if (x.active) e = &x;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->onScreen);
    camera->gameObject()->SetActive(false);
    Frames(1);
    // Only two frames have passed, so the number has not expired. It is off screen because no
    // active camera is left.
    EXPECT_FALSE(e->onScreen);
}

}  // namespace
