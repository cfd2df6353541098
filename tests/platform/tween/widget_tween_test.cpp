// Tweens on the real interface widgets: a popup's group fading in while the game stands still,
// a label's pulse and fade, an image's tint.
#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

class WidgetTweenTest : public WorldTest {
protected:
    GameObject* UiObject(const char* name) {
        GameObject* go = Make(name);
        go->AddComponent<UI::RectTransform>();
        return go;
    }
};

TEST_F(WidgetTweenTest, GroupTextAndImageFadeAndTintToTheirEnds) {
    auto* group = UiObject("popup")->AddComponent<UI::CanvasGroup>();
    auto* label = UiObject("label")->AddComponent<UI::Text>();
    auto* image = UiObject("backdrop")->AddComponent<UI::Image>();
    group->SetAlpha(0.0f);
    label->SetColor(Color{1.0f, 0.82f, 0.0f, 1.0f});
    image->SetColor(Color{0.0f, 0.0f, 0.0f, 0.7f});
    Time::SetTimeScale(0.0f);  // a popup freezes the game and still opens
    int opened = 0;
    Tween::Fade(group, 1.0f, 0.5f).SetUpdate(true).OnComplete([&] { ++opened; });
    Tween::Scale(label->transform(), 2.0f, 0.075f).SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo).SetUpdate(true)
        .OnComplete([&] { Tween::Fade(label, 0.0f, 0.5f).SetUpdate(true); });
    Tween::ColorTo(image, Color::clear(), 0.2f).SetUpdate(true);
    Frames(15, 0.02);  // 0.3 s
    EXPECT_EQ(image->color(), Color::clear());
    EXPECT_EQ(label->transform()->localScale(), Vector3::one());  // out and back
    EXPECT_GT(label->color().a, 0.0f);
    EXPECT_LT(label->color().a, 1.0f);
    Frames(25, 0.02);  // 0.8 s
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(label->color(), (Color{1.0f, 0.82f, 0.0f, 0.0f}));  // faded, its colour kept
    EXPECT_FALSE(Tween::IsTweening(label));
    EXPECT_FALSE(Tween::IsTweening(group));
    Time::SetTimeScale(1.0f);
}

}  // namespace
