// Firing the game's sound events in steady play allocates nothing, headless or with an output
// that mixes; fades and songs running meanwhile change nothing about that.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc_probe.h"
#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::AllocationProbe;
using Brannock::Testing::WorldTest;

namespace {

// Runs a fixed schedule of audio calls until warm-up allocations are behind it, then counts heap
// allocations over 600 more frames and expects zero. Each frame makes its calls, steps the world
// and, in the mixing runs, pulls a buffer of output; the bool parameter picks between those runs
// and headless ones. Both tests load the content before they name an event or a playlist.
class AudioSteadyState : public WorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AudioSteadyState, AFightsEventsAndFadesAllocateNothingPerFrame) {
    AudioSystem& audio = AudioSystem::Current();
    ASSERT_TRUE(audio.LoadContentFile(std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json").empty());
    const bool mixing = GetParam();
    if (mixing) audio.OpenOfflineOutput(8000);
    audio.SetLogCapacity(256);  // reached quickly, so trimming the log is part of the measured frames
    audio.StartPlaylist("Battle playlist");
    // Sized before the probe exists, so the buffer is not counted; 8000 samples a second over 60
    // frames is 133.3, rounded up.
    std::vector<float> out(134);
    int fadesDone = 0;
    const auto play = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            audio.FireCustomEvent("CustomEvent_FireAssaultRifleWithBullet", {1, 0, 2});
            audio.FireCustomEvent("SFX_ZombieHit", {3, 1, 4});
            if (f % 10 == 0) audio.FireCustomEvent("CustomEvent_PlayerFootsteps", {});
            if (f % 60 == 0) {
                audio.FireCustomEvent("SFX_MaleLaugh", {});
                audio.FadeBusToVolume("Player Laugh", 0.0f, 0.2f, [&audio, &fadesDone] {
                    ++fadesDone;
                    // The bus stops before its volume is restored, so the rest of the laugh is not
                    // heard at full level. Without the restore, the next fade would start from 0.
                    audio.StopBus("Player Laugh");
                    audio.SetBusVolume("Player Laugh", 1.0f);
                });
            }
            Frames(1);
            if (mixing) audio.PullOutput(out);
        }
    };
    play(240);
    const AllocationProbe probe;
    play(600);
    EXPECT_EQ(probe.Count(), 0u);
    // Four fades start in the warm-up and ten in the measured run, 14 in total, so the bound
    // tolerates one missing.
    EXPECT_GE(fadesDone, 13);
}

TEST_P(AudioSteadyState, SwitchingSongsAllocatesNothingOnceTheyAreRendered) {
    AudioSystem& audio = AudioSystem::Current();
    ASSERT_TRUE(audio.LoadContentFile(std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json").empty());
    const bool mixing = GetParam();
    if (mixing) audio.OpenOfflineOutput(8000);
    audio.SetLogCapacity(256);
    std::vector<float> out(134);
    const char* playlists[] = {"Robby playlist", "Battle playlist", "Card Selection playlist", "Named Battle playlist",
                               "Loading playlist"};
    const auto play = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            // The five playlists take 100 frames to go round, so the 120 warm-up frames start each
            // at least once.
            if (f % 20 == 0) audio.StartPlaylist(playlists[(f / 20) % 5]);
            // On frames such as 40 and 100 the line above runs too, so two playlist starts fall
            // within one frame.
            if (f % 30 == 10) audio.StartPlaylist("Battle playlist", "Battle/4.Let's Rock_loop");
            if (f % 50 == 25) {
                audio.PausePlaylist();
                audio.RestartPlaylist();
            }
            Frames(1);
            if (mixing) audio.PullOutput(out);
        }
    };
    play(120);
    const AllocationProbe probe;
    play(600);
    EXPECT_EQ(probe.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndMixing, AudioSteadyState, ::testing::Bool());

}  // namespace
