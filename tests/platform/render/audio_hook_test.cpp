// The window opens the audio manager's output device and closes it again (SDL's dummy driver in
// tests).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/render/audio_hook.h"
#include "platform/runtime/engine.h"

namespace {
using namespace Engine;

TEST(AudioHook, OpensAndClosesTheManagersDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a machine without sound still has SDL's silent driver
    World world;
    world.MakeCurrent();
    if (!RenderDetail::OpenAudioDevice(world)) GTEST_SKIP() << "no audio device here";
    ASSERT_NE(AudioSystem::CurrentOrNull(), nullptr);
    EXPECT_TRUE(AudioSystem::Current().deviceOpen());
    RenderDetail::CloseAudioDevice(world);
    EXPECT_FALSE(AudioSystem::Current().deviceOpen());
}

}  // namespace
