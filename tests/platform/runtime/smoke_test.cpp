/*
 * Checks that a made object keeps its name and three frames run.
 */
#include <gtest/gtest.h>
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"
using Brannock::Testing::WorldTest;
TEST_F(WorldTest, Smoke) { auto* g = Make("a"); EXPECT_EQ(g->name(), "a"); Frames(3); }
