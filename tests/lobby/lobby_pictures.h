#pragma once
// Saving and checking the lobby's pictures: drawn offscreen, kept under screenshots/ in the build
// tree for a person to judge. A test is skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/camera/camera.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"

namespace VeldmarkStudio::Brannock::Testing {

inline std::filesystem::path ShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

inline void AddMainCamera() {
    auto* camera = Engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>();
}

// Draws one frame, saves it as `name`.png and hands it to the checks; false when GL is missing.
inline bool Shoot(Engine::World& world, const std::string& name, Engine::FrameImage& img, std::string& why) {
    if (!Engine::RenderOffscreenImage(world, 1, img, 1280, 720, &why)) return false;
    EXPECT_TRUE(Engine::SavePng(img, ShotPath(name).string()));
    return true;
}

inline int Near(const Engine::FrameImage& img, ::Brannock::Testing::Region r, Engine::Color c, int tolerance = 30) {
    return ::Brannock::Testing::CountNear(img, r, static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255),
                                          tolerance);
}

}  // namespace VeldmarkStudio::Brannock::Testing
