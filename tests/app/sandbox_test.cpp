// The sandbox scene's walk, headless: the "Move" stick moves the walker relative to the camera,
// and the camera follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/devoverlay/dev_overlay.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/engine.h"
#include "sandbox_scene.h"

namespace {
using namespace Engine;

// Drives the sandbox scene without a renderer. Each test makes its own World current, registers
// the scene from the content directory and, where that succeeds, loads it by index and finds the
// walker by name. Input goes in as key events and takes effect only as frames are stepped at a
// fixed 1/60 second, so distances follow from frame counts. Results are read back from transforms,
// the developer panel count or the registration error.
TEST(Sandbox, KeysWalkTheCapsuleAndTheCameraFollows) {
    World world;
    world.MakeCurrent();
    std::string error;
    ASSERT_TRUE(Brannock::App::RegisterSandboxScene(world, BRANNOCK_CONTENT_DIR, &error)) << error;
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kSandboxSceneName));
    // Both start positions are read after these frames, so any first-frame placement of the camera
    // is not counted as movement.
    world.StepFrames(2, 1.0 / 60.0);
    GameObject* walker = GameObject::Find("Sandbox Walker");
    ASSERT_NE(walker, nullptr);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 start = walker->transform()->position();
    const Vector3 camStart = cam->transform()->position();

    // Up on the stick walks away from the camera; the default speed is 5 units a second.
    InputSystem::Install(world).PushEvent(InputEvent::Key(KeyCode::W, true));
    // 60 frames of 1/60 second make one second, hence the 5 units expected below; the 0.6
    // tolerance is about seven frames of walking.
    world.StepFrames(60, 1.0 / 60.0);
    const Vector3 moved = walker->transform()->position() - start;
    Vector3 away = cam->transform()->forward();
    away.y = 0.0f;
    // Dropping y shortens a pitched forward vector, so it needs unit length again or the dot
    // product would read less than the distance walked.
    away = away.normalized();
    EXPECT_NEAR(Vector3::Dot(moved, away), 5.0f, 0.6f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    const Vector3 camMoved = cam->transform()->position() - camStart;
    EXPECT_NEAR((camMoved - moved).magnitude(), 0.0f, 0.05f) << "the camera keeps its offset";

    // Letting go stops it at once.
    InputSystem::Install(world).PushEvent(InputEvent::Key(KeyCode::W, false));
    // The release needs a frame to be processed before the resting position is taken; the ten
    // frames after it must add nothing.
    world.StepFrames(1, 1.0 / 60.0);
    const Vector3 stopped = walker->transform()->position();
    world.StepFrames(10, 1.0 / 60.0);
    EXPECT_NEAR((walker->transform()->position() - stopped).magnitude(), 0.0f, 1e-4f);
}

// Clicks every button the sandbox's developer section shows.
class ClickingPanel final : public DevOverlay::Panel {
public:
    std::vector<std::string> lines;
    void Text(std::string_view line) override { lines.emplace_back(line); }
    // Returning true reports a click on every draw, so one pass over the panels fires each
    // button's action.
    bool Button(std::string_view label) override {
        lines.emplace_back(label);
        return true;
    }
    bool Checkbox(std::string_view, bool&) override { return false; }
    bool SliderFloat(std::string_view, float&, float, float) override { return false; }
    void Separator() override {}
};

TEST(Sandbox, ItsDeveloperSectionLivesWithTheSceneAndSendsTheWalkerHome) {
    World world;
    world.MakeCurrent();
    ASSERT_TRUE(Brannock::App::RegisterSandboxScene(world, BRANNOCK_CONTENT_DIR));
    world.RegisterScene("Empty", [] {});
    // Compared as a difference, so panels registered elsewhere don't affect the result.
    const std::size_t before = DevOverlay::PanelCount();
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kSandboxSceneName));
    EXPECT_EQ(DevOverlay::PanelCount(), before + 1);
    GameObject* walker = GameObject::Find("Sandbox Walker");
    ASSERT_NE(walker, nullptr);
    const Vector3 start = walker->transform()->position();
    // Moves the walker about 4.2 units off; no frames are stepped afterwards, so the button's
    // action must bring it back within the draw call.
    walker->transform()->SetPosition(start + Vector3{3, 0, 3});

    ClickingPanel panel;
    std::vector<std::string> titles;
    DevOverlay::DrawPanels(panel, {}, [&](std::string_view t) { titles.emplace_back(t); }, [] {});
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Sandbox"), titles.end());
    EXPECT_NEAR((walker->transform()->position() - start).magnitude(), 0.0f, 1e-4f);

    world.LoadSceneNow(world.SceneIndex("Empty"));
    EXPECT_EQ(DevOverlay::PanelCount(), before);
}

TEST(Sandbox, PropsStopTheWalker) {
    World world;
    world.MakeCurrent();
    ASSERT_TRUE(Brannock::App::RegisterSandboxScene(world, BRANNOCK_CONTENT_DIR));
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kSandboxSceneName));
    world.StepFrames(1, 1.0 / 60.0);
    GameObject* walker = GameObject::Find("Sandbox Walker");
    ASSERT_NE(walker, nullptr);
    Vector3 away = Camera::main()->transform()->forward();
    away.y = 0.0f;
    away = away.normalized();
    const Vector3 start = walker->transform()->position();
    // A crate 3 units ahead, 1 deep.
    GameObject* crate = GameObject::Create("Test Crate");
    crate->SetLayer(Layers::Props);
    // The centre is 3.5 ahead and the box 1 deep, so the near face is at 3.5 - 0.5 = 3.0. Raising
    // it by half its height puts its base level with the walker's position.
    crate->transform()->SetPosition(start + away * 3.5f + Vector3{0, 0.5f, 0});
    crate->AddComponent<BoxCollider>()->SetSize({4, 1, 1});
    InputSystem::Install(world).PushEvent(InputEvent::Key(KeyCode::W, true));
    // 1.5 seconds at 5 units a second would cover 7.5 units unhindered, well past the crate's far
    // face at 4.0.
    world.StepFrames(90, 1.0 / 60.0);
    const float walked = Vector3::Dot(walker->transform()->position() - start, away);
    EXPECT_GT(walked, 2.3f);
    EXPECT_LT(walked, 2.7f) << "stopped with its body against the crate's near face at 3.0";
}

TEST(Sandbox, AMissingStageLayoutIsReportedAndNothingRegistered) {
    World world;
    world.MakeCurrent();
    std::string error;
    EXPECT_FALSE(Brannock::App::RegisterSandboxScene(world, "/nonexistent-content", &error));
    EXPECT_NE(error.find("2.Brannock-Downtown"), std::string::npos) << error;
    // A negative index means no scene has that name.
    EXPECT_LT(world.SceneIndex(Brannock::App::kSandboxSceneName), 0);
}

}  // namespace
