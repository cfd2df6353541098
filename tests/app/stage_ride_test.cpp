// Every stage position's introduction ride, on every map's real layout, lasts a few seconds:
// the first position (reached the long way round the looped rail) as much as the others.
#include <gtest/gtest.h>

#include <string>

#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "player/aim/distance_check.h"
#include "player/camera/camera_move_controller.h"
#include "player/camera/rail_controller.h"
#include "player/camera/stage_camera_rig.h"
#include "platform/runtime/engine.h"

namespace {

namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

TEST(StageRide, EveryPositionIsReachedWithinAFewSeconds) {
    const Content::SceneLayoutSet layouts = Content::LoadSceneLayouts(BRANNOCK_CONTENT_DIR);
    ASSERT_FALSE(layouts.layouts.empty());
    for (const Content::SceneLayout& layout : layouts.layouts) {
        Engine::World world;
        world.MakeCurrent();
        world.BeginConstruction();
        Content::BuiltStageScene built = Content::BuildStageScene(layout);
        B::StageCameraRig rig = B::BuildStageCameraRig(layout, built);
        world.EndConstruction();
        ASSERT_NE(rig.introduction, nullptr) << layout.name;
        const int stages = static_cast<int>(layout.stagePositions.size());
        rig.introduction->MaxLevel = stages;
        int arrivals = 0;
        rig.rail->DistanceCheck->CloseEvent.AddListener([&] { ++arrivals; });
        world.StepFrames(1, 1.0 / 60.0);
        for (int stage = 0; stage < stages; ++stage) {
            const int before = arrivals;
            rig.introduction->Change(stage);
            int frames = 0;
            // 30 frames a second: the cart moves well under the trigger's reach per frame.
            while (arrivals == before && frames < 30 * 30) {
                world.StepFrames(1, 1.0 / 30.0);
                ++frames;
            }
            const float seconds = static_cast<float>(frames) / 30.0f;
            EXPECT_GE(seconds, 1.5f) << layout.name << " stage " << stage;
            EXPECT_LE(seconds, B::RailController::LongestRide + 0.3f) << layout.name << " stage " << stage;
        }
    }
}

}  // namespace
