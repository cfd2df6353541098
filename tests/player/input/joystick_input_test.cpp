// The "Move" stick as the game reads it: a finger anywhere puts it down, lifting reads (0, 0) in
// that very frame, keys steer while no finger is down; and the ground point under the finger.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/physics/physics.h"
#include "platform/runtime/screen.h"
#include "player/input/move_touch_point_to_ray_position.h"
#include "player/input/start_stop_inputs.h"
#include "player/input/stick_fixture.h"

namespace {

using Engine::InputEvent;
using Engine::InputEventType;
using Engine::Vector2;
using Engine::Vector3;
using VeldmarkStudio::Common::JoystickInput;

class JoystickInputTest : public Brannock::Testing::StickWorldTest {
protected:
    [[nodiscard]] Vector2 At(float fx, float fy) const {
        return {fx * static_cast<float>(Engine::Screen::width()), fy * static_cast<float>(Engine::Screen::height())};
    }
    void Touch(InputEventType phase, Vector2 at) { input->PushEvent(InputEvent::Touch(phase, 0, at)); }
};

TEST_F(JoystickInputTest, AFingerOnTheStickSteersAndLiftingItReadsZeroAtOnce) {
    EXPECT_EQ(joystickInput->Instance, joystickInput);
    Touch(InputEventType::TouchBegan, At(0.25f, 0.5f));
    Frames(1);
    EXPECT_EQ(joystickInput->state, JoystickInput::State::Down);
    Touch(InputEventType::TouchMoved, At(0.25f, 0.5f) + Vector2{0.0f, stick->radiusPixels()});
    Frames(1);
    EXPECT_NEAR(joystickInput->Vertical(), 1.0f, 1e-3f);
    EXPECT_NEAR(joystickInput->Horizontal(), 0.0f, 1e-3f);
    Touch(InputEventType::TouchEnded, At(0.25f, 0.5f) + Vector2{0.0f, stick->radiusPixels()});
    Frames(1);
    EXPECT_EQ(joystickInput->state, JoystickInput::State::Up);
    EXPECT_EQ(joystickInput->GetJoystickInput(), (Vector2{0.0f, 0.0f}));
}

TEST_F(JoystickInputTest, ATouchAnywhereCountsAsDown) {
    Touch(InputEventType::TouchBegan, At(0.8f, 0.7f));  // the right half, off the stick
    Frames(1);
    EXPECT_EQ(joystickInput->state, JoystickInput::State::Down);
    EXPECT_EQ(joystickInput->clickEvent, JoystickInput::ClickEvent::MouseDown);
    EXPECT_EQ(joystickInput->GetJoystickInput(), (Vector2{0.0f, 0.0f}));  // the stick itself is not held
    Touch(InputEventType::TouchEnded, At(0.8f, 0.7f));
    Frames(1);
    EXPECT_EQ(joystickInput->clickEvent, JoystickInput::ClickEvent::MouseUp);
}

TEST_F(JoystickInputTest, KeysAndAControllerSteerWhileNoFingerIsDown) {
    input->PushEvent(InputEvent::Key(Engine::KeyCode::A, true));
    Frames(1);
    EXPECT_EQ(joystickInput->state, JoystickInput::State::Up);
    EXPECT_NEAR(joystickInput->Horizontal(), -1.0f, 1e-3f);
    input->PushEvent(InputEvent::Key(Engine::KeyCode::A, false));
    Stick(0.0f, -0.5f);
    Frames(1);
    EXPECT_NEAR(joystickInput->Vertical(), -0.5f, 1e-3f);
}

TEST_F(JoystickInputTest, WithoutTheNamedStickTheAxesReadZero) {
    joystickInput->JoystickTag = "Aim";
    Stick(1.0f, 1.0f);
    Frames(1);
    EXPECT_EQ(joystickInput->GetJoystickInput(), (Vector2{0.0f, 0.0f}));
}

TEST_F(JoystickInputTest, TouchAndKeyInputsRaiseStartAndEnd) {
    auto* touch = Make("Touch")->AddComponent<VeldmarkStudio::Brannock::TouchInput>();
    auto* keys = Make("Keys")->AddComponent<VeldmarkStudio::Brannock::KeyInput>();
    int touchStarts = 0, touchEnds = 0, keyStarts = 0, keyEnds = 0;
    touch->StartEvent().AddListener([&] { ++touchStarts; });
    touch->EndEvent().AddListener([&] { ++touchEnds; });
    keys->StartEvent().AddListener([&] { ++keyStarts; });
    keys->EndEvent().AddListener([&] { ++keyEnds; });
    Frames(2);
    EXPECT_EQ(touchEnds, 2);
    Touch(InputEventType::TouchBegan, At(0.5f, 0.5f));
    input->PushEvent(InputEvent::Key(Engine::KeyCode::LeftAlt, true));
    Frames(3);
    EXPECT_EQ(touchStarts, 3);
    EXPECT_EQ(keyStarts, 1);  // the first touch acts as the primary mouse button: "Fire1"
    EXPECT_EQ(keyEnds, 1);    // left alt is "Fire2"
}

class GroundPointTest : public JoystickInputTest {};

TEST_F(GroundPointTest, OnlyGroundUnderTheFingerMovesTheMarker) {
    Engine::GameObject* cam = Make("Main Camera");
    cam->SetTag(std::string(Engine::Tags::MainCamera));
    cam->AddComponent<Engine::Camera>();
    cam->transform()->SetPosition({0.0f, 10.0f, 0.0f});
    cam->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    Engine::GameObject* ground = Make("Ground");
    ground->AddComponent<Engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    Engine::GameObject* crate = Make("Crate");
    crate->SetLayer(Engine::Layers::Props);
    crate->AddComponent<Engine::BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    crate->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    auto* marker = Make("Marker")->AddComponent<VeldmarkStudio::Brannock::MoveTouchPointToRayPosition>();
    int reports = 0;
    marker->GetUpdatePositionEvent().AddListener([&](Vector3) { ++reports; });
    Frames(1);

    // Straight down through the crate: the prop is looked through and the ground found below it.
    input->PushEvent(InputEvent::Touch(InputEventType::TouchBegan, 0, At(0.5f, 0.5f)));
    Frames(1);
    EXPECT_EQ(reports, 1);
    EXPECT_NEAR(marker->GetHitPoint().y, 0.0f, 1e-3f);
    EXPECT_NEAR(marker->transform()->position().x, 0.0f, 0.05f);

    // Over nothing but a prop (the ground taken away) the marker stays where it was.
    Engine::Object::Destroy(ground);
    Frames(2);
    const int held = reports;  // every frame the finger stays down over ground reports again
    const Vector3 before = marker->transform()->position();
    input->PushEvent(InputEvent::Touch(InputEventType::TouchMoved, 0, At(0.52f, 0.5f)));
    Frames(2);
    EXPECT_EQ(reports, held);
    EXPECT_EQ(marker->transform()->position(), before);
}

}  // namespace
