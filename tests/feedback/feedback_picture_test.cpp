// Pictures of the combat feedback, drawn offscreen and saved under screenshots/ in the build
// tree: numbers rising over three targets (one critical), the big critical and coin messages,
// and the red hit flash. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "feedback/screen_effects.h"
#include "feedback/stage_feedback.h"
#include "feedback/text_damage_bridge.h"
#include "feedback/text_message.h"
#include "monsters/health/health_bar.h"
#include "platform/graphics/graphics.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/render/render_fixture.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"

namespace VeldmarkStudio::Brannock {
namespace {

using namespace ::Brannock::Testing;
using GunType = ProjectileSettings::GunType;

class FeedbackPictureTest : public RenderTest {
protected:
    static constexpr int kW = 1280;
    static constexpr int kH = 720;

    void BuildStage() {
        world.MakeCurrent();
        Scene([this] {
            Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
            Ground();
            Sun();
            camera = MainCamera({0, 4.5f, -9}, {0, 1.2f, 0});
            canvas = Engine::UI::CreateCanvas();
            parts = BuildStageFeedback(*canvas);
            for (int i = 0; i < 3; ++i) {
                Engine::GameObject* t = Engine::GameObject::Create("Target " + std::to_string(i));
                t->transform()->SetPosition({-3.5f + 3.5f * static_cast<float>(i), 0, 0});
                auto* body = t->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Capsule, Engine::Vector3{0.8f, 1.8f, 0.8f});
                body->SetSharedMaterial(Engine::Material::Create("Target", {0.55f, 0.5f, 0.45f, 1}, Engine::ShaderKind::Lit));
                t->AddComponent<HealthBar>()->ResetHealth(1000);
                targets.push_back(AddDamageNumbers(*t));
            }
        });
        world.StepFrames(10, 1.0 / 60.0);  // the bridges take their managers
    }
    void Hit(int target, int damage, const char* key) {
        targets[static_cast<std::size_t>(target)]->GetComponent<HealthBar>()->GetDamagedEvent().Invoke(damage, {}, key, GunType::Pistol);
    }
    // Screen pixel of a world point (rows from the top).
    [[nodiscard]] std::pair<int, int> Pixel(Engine::Vector3 p) const {
        const Engine::Vector3 v = camera->WorldToViewportPoint(p);
        return {static_cast<int>(v.x * kW), static_cast<int>((1.0f - v.y) * kH)};
    }
    static std::filesystem::path ShotPath(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(dir);
        return dir / (name + ".png");
    }

    Engine::Camera* camera = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
    StageFeedbackParts parts;
    std::vector<TextDamageBridge*> targets;
};

TEST_F(FeedbackPictureTest, NumbersRiseOverTheTargetsAndTheBigMessagesPulse) {
    BuildStage();
    Hit(0, 23, "default");
    Hit(1, 57, "critical");
    Hit(2, 8, "default");
    parts.messages->Show(57, 1, 2.0f);
    parts.messages->Show(120, 2, 1.5f);
    Engine::FrameImage img;
    std::string why;
    if (!Engine::RenderOffscreenImage(world, 14, img, kW, kH, &why)) GTEST_SKIP() << "no GL: " << why;
    EXPECT_TRUE(Engine::SavePng(img, ShotPath("damage_numbers_and_messages").string()));

    EXPECT_GT(Measure(img, Whole(img)).lumaSpread, 20.0) << "looks blank";
    // Above each target's head the number stands out from the sky behind it.
    for (int i = 0; i < 3; ++i) {
        const auto [x, y] = Pixel(targets[static_cast<std::size_t>(i)]->transform()->position() + Engine::Vector3{0, 2.2f, 0});
        const Region above{std::max(0, x - 70), std::max(0, y - 90), std::min(kW, x + 70), std::min(kH, y + 30)};
        EXPECT_GT(Measure(img, above).lumaSpread, 12.0) << "no number over target " << i;
        if (i == 1) {
            EXPECT_GT(CountNear(img, above, 255, 230, 30, 60), 30) << "the critical number burns yellow";
        }
    }
    // The big messages near the upper middle: the critical one in gold, the coin one in yellow.
    const Region middle{320, 120, 960, 420};
    EXPECT_GT(CountNear(img, middle, 255, 209, 0, 30) + CountNear(img, middle, 255, 255, 0, 30), 800);
}

TEST_F(FeedbackPictureTest, APlayerHitFlashesTheScreenRed) {
    BuildStage();
    parts.damage->Show();
    Engine::FrameImage img;
    std::string why;
    if (!Engine::RenderOffscreenImage(world, 12, img, kW, kH, &why)) GTEST_SKIP() << "no GL: " << why;  // the first peak
    EXPECT_TRUE(Engine::SavePng(img, ShotPath("hit_flash").string()));
    const RegionStats s = Measure(img, Whole(img));
    EXPECT_GT(s.r, s.g + 60.0) << "the screen is not red";
    EXPECT_GT(s.r, s.b + 60.0);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
