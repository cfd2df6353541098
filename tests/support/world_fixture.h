#pragma once
// A fresh engine world per test, stepped with a fixed frame time.
#include <gtest/gtest.h>

#include "platform/runtime/world.h"

namespace Brannock::Testing {

class WorldTest : public ::testing::Test {
protected:
    Engine::World world;
    static constexpr double kFrame = 1.0 / 60.0;

    void Frames(int n, double frameSeconds = kFrame) { world.StepFrames(n, frameSeconds); }
    Engine::GameObject* Make(const char* name, Engine::Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent);
    }
};

}  // namespace Brannock::Testing
