#pragma once
// Builds a small scene in a fresh world and draws it offscreen; skips when no GL context can be
// made on this machine.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/camera/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "platform/render/image_checks.h"

namespace Brannock::Testing {

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    Engine::World world;

    // Registers and loads a scene built by `build`.
    void Scene(const std::function<void()>& build) {
        world.RegisterScene("RenderTest", build);
        world.LoadSceneNow(world.SceneIndex("RenderTest"));
    }
    // Draws `frames` frames; the test is skipped when there is no GL.
    bool Draw(Engine::FrameImage& out, int frames = 2) {
        std::string error;
        if (!Engine::RenderOffscreenImage(world, frames, out, kWidth, kHeight, &error)) {
            skipReason_ = error;
            return false;
        }
        return true;
    }
    std::string skipReason_;

    // The usual pieces.
    static Engine::GameObject* Ground(Engine::Color color = {0.40f, 0.62f, 0.30f, 1.0f}, float size = 200.0f) {
        auto* g = Engine::GameObject::Create("Ground");
        auto* r = g->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Plane, Engine::Vector3{size, 1, size});
        r->SetSharedMaterial(Engine::Material::Create("Ground", color, Engine::ShaderKind::Lit));
        return g;
    }
    static Engine::Camera* MainCamera(Engine::Vector3 position, Engine::Vector3 lookAt) {
        auto* c = Engine::GameObject::Create("Main Camera");
        c->SetTag("MainCamera");
        c->transform()->SetPosition(position);
        c->transform()->LookAt(lookAt);
        return c->AddComponent<Engine::Camera>();
    }
    static Engine::Light* Sun() {
        auto* s = Engine::GameObject::Create("Sun");
        s->transform()->SetEulerAngles({50, -30, 0});
        return s->AddComponent<Engine::Light>();
    }
};

// Draws, or skips the test with the reason.
#define BRANNOCK_DRAW_OR_SKIP(img, ...)                                                  \
    do {                                                                                 \
        if (!Draw(img __VA_OPT__(, ) __VA_ARGS__)) GTEST_SKIP() << "no GL: " << skipReason_; \
    } while (0)

}  // namespace Brannock::Testing
