// The stage introduction: the rail ride between waypoints, its one arrival, the hand-over and the
// play camera flying into the stage's framing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_path.h"
#include "platform/camera/dolly_cart.h"
#include "platform/camera/virtual_camera.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "player/aim/distance_check.h"
#include "player/camera/camera_move_controller.h"
#include "player/camera/rail_controller.h"
#include "support/world_fixture.h"

namespace {

using Engine::Vector3;
using namespace VeldmarkStudio::Brannock;

struct Levels final : IMonsterLevel {
    std::vector<int> set;
    void SetLevel(int level) override { set.push_back(level); }
};

// The stage driver's part of the hand-over: rail camera off.
struct HandOver final : IStageIntroduction {
    Engine::VirtualCamera* rail = nullptr;
    int calls = 0;
    void Off() override {
        ++calls;
        rail->SetEnabled(false);
    }
};

class StageCameraTest : public Brannock::Testing::WorldTest {
protected:
    static constexpr int kStages = 5;
    RailController* rail = nullptr;
    CameraMoveController* mover = nullptr;
    DistanceCheck* trigger = nullptr;
    Engine::VirtualCamera* railCamera = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::Transform* positionAxis = nullptr;
    Engine::Transform* rotationAxis = nullptr;
    Engine::Transform* zoom = nullptr;
    Levels levels;
    HandOver handOver;
    int arrivals = 0;
    int completes = 0;

    [[nodiscard]] static Vector3 Waypoint(int i) { return {0.0f, 0.0f, 20.0f * static_cast<float>(i)}; }
    [[nodiscard]] static Vector3 FocusRotation(int i) { return {0.0f, i % 2 == 0 ? 0.0f : 90.0f, 0.0f}; }

    void SetUp() override {
        world.BeginConstruction();
        Engine::GameObject* railObject = Make("Camera Rail");
        auto* path = Make("Path", railObject->transform())->AddComponent<Engine::CameraPath>();
        path->looped = true;
        Engine::Transform* lookRoot = Make("Look At Targets", railObject->transform())->transform();
        for (int i = 0; i < kStages; ++i) {
            path->AddWaypoint(Waypoint(i));
            Make("Look At", lookRoot)->transform()->SetPosition(Waypoint(i) + Vector3{0.0f, 1.0f, 2.0f});
        }
        Engine::GameObject* cartObject = Make("Dolly Cart", railObject->transform());
        auto* cart = cartObject->AddComponent<Engine::DollyCart>();
        cart->SetPath(path);
        cart->orientAlongPath = false;
        trigger = cartObject->AddComponent<DistanceCheck>();
        trigger->CloseEvent.AddListener([this] { ++arrivals; });
        Engine::GameObject* vcam = Make("Rail Camera");
        railCamera = vcam->AddComponent<Engine::VirtualCamera>();

        Engine::GameObject* axis = Make("Camera Position Axis");
        positionAxis = axis->transform();
        rotationAxis = Make("Camera Rotation Axis", positionAxis)->transform();
        zoom = Make("Camera Zoom", rotationAxis)->transform();
        zoom->SetLocalPosition({0.0f, 16.0f, -12.0f});
        zoom->SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
        Engine::GameObject* cam = Make("Main Camera", zoom);
        cam->SetTag(std::string(Engine::Tags::MainCamera));
        camera = cam->AddComponent<Engine::Camera>();
        camera->SetFieldOfView(40.0f);
        auto* brain = cam->AddComponent<Engine::CameraBrain>();
        brain->defaultBlend = 0.5f;

        rail = railObject->AddComponent<RailController>();
        rail->AbleAutoLookTarget = false;
        rail->DollyCart = cartObject->transform();
        rail->LookAtTargetRoot = lookRoot;
        rail->VirtualCamera = railCamera;
        rail->DistanceCheck = trigger;
        rail->path = path;
        rail->cart = cart;
        rail->CartSpeed = 20.0f;  // one waypoint a second
        for (int i = 0; i < kStages; ++i) rail->FollowOffset.push_back({0.0f, 26.0f, -18.0f - static_cast<float>(i)});

        mover = railObject->AddComponent<CameraMoveController>();
        mover->railController = rail;
        mover->CameraPositionAxis = positionAxis;
        mover->CameraRotationAxis = rotationAxis;
        mover->MainCamera = camera;
        mover->distanceCheck = trigger;
        mover->MonsterFactory = &levels;
        mover->StageManager = &handOver;
        mover->MaxLevel = kStages;
        for (int i = 0; i < kStages; ++i) mover->FocusOffset.push_back({{}, FocusRotation(i)});
        mover->ChangeCompleteEvent.AddListener([this] { ++completes; });
        handOver.rail = railCamera;
        world.EndConstruction();
        Frames(1);
    }

    // Steps 20 ms frames until `done`, up to `seconds`; the seconds it took.
    template <class F>
    float Until(F done, float seconds) {
        float t = 0.0f;
        while (!done() && t < seconds) {
            Frames(1, 0.02);
            t += 0.02f;
        }
        return t;
    }
};

TEST_F(StageCameraTest, TheRideEndsInThePlayFramingOfTheStage) {
    mover->Change(1);
    EXPECT_EQ(levels.set, std::vector<int>{1});
    EXPECT_EQ(rail->Previous(), 1);
    EXPECT_EQ(rail->Next(), 2);
    EXPECT_EQ(railCamera->follow(), rail->DollyCart.get());

    Until([&] { return arrivals > 0; }, 5.0f);
    ASSERT_EQ(arrivals, 1);
    EXPECT_EQ(railCamera->lookAt(), rail->LookAtTargets[2]);
    EXPECT_EQ(railCamera->followOffset(), (Vector3{0.0f, 26.0f, -20.0f}));

    // Three seconds later the stage takes over and the play camera flies in.
    const float handedOver = Until([&] { return handOver.calls > 0; }, 5.0f);
    EXPECT_NEAR(handedOver, 3.0f, 0.05f);
    Until([&] { return completes > 0; }, 2.0f);
    ASSERT_EQ(completes, 1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(positionAxis->position(), Waypoint(2));
    EXPECT_NEAR(Engine::Quaternion::Angle(rotationAxis->localRotation(), Engine::Quaternion::Euler(FocusRotation(2))), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 65.0f);
    EXPECT_TRUE(Engine::AudioSystem::Current().FiredEventNames().back() == "SFX_CameraWhoosh");

    // Once the brain has blended back from the rail camera, the main camera sits on its mount.
    Frames(40, 0.02);
    const Vector3 expected = zoom->TransformPoint(Vector3{});
    EXPECT_NEAR(Vector3::Distance(camera->transform()->position(), expected), 0.0f, 1e-3f);
}

TEST_F(StageCameraTest, TheLastStageRidesOnToTheFirstWaypoint) {
    mover->Change(4);
    EXPECT_EQ(mover->CurrentLevel, 4);
    EXPECT_EQ(mover->NextLevel, 0);
    EXPECT_EQ(rail->Previous(), 4);
    EXPECT_EQ(rail->Next(), 0);
    Until([&] { return arrivals > 0; }, 5.0f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(Vector3::Distance(rail->DollyCart->position(), Waypoint(0)), 0.0f, 1.0f);
}

TEST_F(StageCameraTest, ALevelPastTheLastStageStartsOverWithALogLine) {
    Engine::LogCapture log;
    mover->CurrentLevel = kStages;
    mover->Change(3);
    EXPECT_EQ(mover->CurrentLevel, 0);
    EXPECT_EQ(mover->NextLevel, 1);
    EXPECT_TRUE(log.Contains("최고 스테이지를 초과하였습니다. 0번으로 이동합니다"));
}

// A stage the map does not have (the lobby's choice out of step with the rail) still gives a
// ride, from the first stage, so the introduction ends and the player is freed.
TEST_F(StageCameraTest, AStageTheMapDoesNotHaveStartsOverAtTheFirstAndStillRides) {
    for (const int asked : {kStages, kStages + 3, -1}) {
        SCOPED_TRACE(asked);
        Engine::LogCapture log;
        mover->CurrentLevel = 0;
        arrivals = 0;
        mover->Change(asked);
        EXPECT_EQ(mover->CurrentLevel, 0);
        EXPECT_EQ(mover->NextLevel, 1);
        EXPECT_EQ(rail->Previous(), 0);
        EXPECT_EQ(rail->Next(), 1);
        EXPECT_TRUE(log.Contains("최고 스테이지를 초과하였습니다. 0번으로 이동합니다"));
        Until([&] { return arrivals > 0; }, 5.0f);
        EXPECT_EQ(arrivals, 1);
    }
}

// A new ride begun before the last one arrived waits its own second before it can report.
TEST_F(StageCameraTest, ARideBegunMidRideIsArmedASecondAfterItsOwnStart) {
    mover->Change(0);
    Frames(40, 0.02);  // 0.8 s into the first ride
    mover->Change(2);
    Frames(15, 0.02);  // 1.1 s after the first start, 0.3 s after the second
    EXPECT_TRUE(trigger->Close) << "armed by the first ride's timer";
    const float armed = Until([&] { return !trigger->Close || arrivals > 0; }, 2.0f);
    EXPECT_NEAR(armed, 0.7f, 0.05f);
    Until([&] { return arrivals > 0; }, 5.0f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(rail->TargetIndex, 3);
}

TEST_F(StageCameraTest, TheArrivalTriggerIsArmedOnlyASecondAfterTheRideStarts) {
    mover->Change(0);
    Frames(20, 0.02);  // 0.4 s
    EXPECT_TRUE(trigger->Close);
    Until([&] { return !trigger->Close; }, 2.0f);
    EXPECT_FALSE(trigger->Close);
    // The cart rides on past the waypoint: the trigger stays closed after its one report.
    Until([&] { return arrivals > 0; }, 5.0f);
    Frames(100, 0.02);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(trigger->Close);
}

}  // namespace
