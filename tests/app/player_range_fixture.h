#pragma once
// The player range loaded fresh for each test from one content pack per suite; the selections
// the range makes are cleared after each test so the next one picks its own gun and character.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content_loader.h"
#include "content/scene_builder.h"
#include "platform/input/input_system.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "player/camera/cam_follow.h"
#include "player_range_scene.h"
#include "state/global_data_controller.h"

namespace Brannock::Testing {

class PlayerRangeFixture : public ::testing::Test {
protected:
    static inline std::unique_ptr<VeldmarkStudio::Brannock::Content::ContentPack> pack;
    Engine::World world;

    static void SetUpTestSuite() {
        namespace Content = VeldmarkStudio::Brannock::Content;
        auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        pack = std::make_unique<Content::ContentPack>(std::move(loaded.pack));
    }
    static void TearDownTestSuite() { pack.reset(); }

    void SetUp() override {
        world.MakeCurrent();
        // Seeded, so a failure here is the same failure on every run.
        Engine::Random::InitState(1);
        std::string error;
        ASSERT_TRUE(Brannock::App::RegisterPlayerRangeScene(world, *pack, &error)) << error;
        world.LoadSceneNow(world.SceneIndex(Brannock::App::kPlayerRangeSceneName));
    }
    void TearDown() override {
        using VeldmarkStudio::Brannock::GlobalDataController;
        GlobalDataController::SelectedWeaponCard = nullptr;
        GlobalDataController::SelectedAmmoCard = nullptr;
        GlobalDataController::SelectedCharacterCard = nullptr;
    }

    // The play camera has taken over from the rail camera's ride.
    [[nodiscard]] bool Playing() const {
        const Engine::GameObject* axis =
            Engine::GameObject::Find(std::string(VeldmarkStudio::Brannock::Content::SceneNames::CameraPositionAxis));
        return axis != nullptr && axis->GetComponent<VeldmarkStudio::Camera::CustomCamFollow>() != nullptr;
    }
    // Presses and releases `key`, a frame each.
    void Key(Engine::KeyCode key) {
        Engine::InputSystem& input = Engine::InputSystem::Install(world);
        input.PushEvent(Engine::InputEvent::Key(key, true));
        world.StepFrames(1, 1.0 / 60.0);
        input.PushEvent(Engine::InputEvent::Key(key, false));
        world.StepFrames(1, 1.0 / 60.0);
    }
};

}  // namespace Brannock::Testing
