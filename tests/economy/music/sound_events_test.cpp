// Every sound event and bus the game fires is in the shipped audio content, is heard, and goes
// through the bus the game later fades or stops (a laugh on another bus would outlive the player).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "support/world_fixture.h"

namespace {

// One row of the table: firing the event must be heard, and when a bus is named, a new voice must
// appear on it.
struct EventCase {
    const char* event;
    const char* bus;  // the bus its sounds must play on; nullptr where the game never touches it
};

// What the stages, monsters, player, camera, props and pick-ups fire.
const EventCase kEvents[] = {
    {"SFX_CinematicCameraWhoosh", nullptr}, {"SFX_CameraWhoosh", nullptr},
    {"SFX_CountDefault", nullptr},          {"SFX_CountEnd", nullptr},
    {"SFX_ZombieHit", nullptr},             {"SFX_NamedZombieHit", nullptr},
    {"SFX_NamedMonsterGrowl", nullptr},     {"SFX_NamedMonsterAttack", nullptr},
    {"MonsterDead", nullptr},               {"SFX_NamedMonsterDead", nullptr},
    {"CustomEvent_CallAirStrike", nullptr}, {"SFX_FemaleDeath", nullptr},
    {"SFX_MaleDeath", nullptr},             {"FemaleHurt", nullptr},
    {"MaleHurt", nullptr},                  {"SFX_FemaleBreathing", "SFX Breathing"},
    {"SFX_MaleBreathing", "SFX Breathing"}, {"SFX_FemaleLaugh", "Player Laugh"},
    {"SFX_MaleLaugh", "Player Laugh"},      {"CustomEvent_ReloadPistol", "Reload"},
    {"CustomEvent_ReloadShotgun", "Reload"}, {"CustomEvent_ReloadAssaultRifle", "Reload"},
    {"CustomEvent_ReloadSniperRifle", "Reload"}, {"CustomEvent_PlayerFootsteps", nullptr},
    {"SFX_Holster", nullptr},               {"ObjectsHit", nullptr},
    {"SFX_BushHit", nullptr},               {"SFX_RockHit", nullptr},
    {"SFX_GetCoin", nullptr},               {"SFX_GetXP", nullptr},
};

class SoundEventsTest : public ::Brannock::Testing::WorldTest {
protected:
    // Bound after the base fixture's constructor has run, since base classes are initialised
    // before members.
    Engine::AudioSystem& audio = Engine::AudioSystem::Current();
    // Reused by each Peak() call; its 2048 floats set how much output one call pulls.
    std::vector<float> block = std::vector<float>(2048);

    void SetUp() override {
        // An empty result means the content loaded. A fatal failure here makes gtest skip the test
        // body, so no test runs against missing content.
        ASSERT_TRUE(audio.LoadContentFile(std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json").empty());
        audio.OpenOfflineOutput(8000);
    }
    // Pulls one block and returns its largest magnitude. Silence() and the bus test discard the
    // result and call it only to move the output on.
    float Peak() {
        audio.PullOutput(block);
        float peak = 0.0f;
        // The absolute value counts negative swings too: samples 0.1 and -0.4 give 0.4, and an
        // all-zero block gives exactly 0.
        for (const float v : block) peak = std::max(peak, std::fabs(v));
        return peak;
    }
    // Without this between events, the sound of the previous one could make a silent event look
    // audible.
    void Silence() {
        audio.StopBus("SFX");
        // Stopped by name as well, so the result does not depend on whether stopping "SFX" reaches
        // these buses.
        for (const char* bus : {"UI", "Monsters", "Footsteps", "Reload", "Player Laugh", "SFX Breathing"}) audio.StopBus(bus);
        (void)Peak();
    }
};

// Returns 42 cases: the 30 in the table and 4 guns times 3 kinds of ammunition.
std::vector<EventCase> AllEvents() {
    std::vector<EventCase> all(std::begin(kEvents), std::end(kEvents));
    // Shots: "CustomEvent_Fire" + gun + "With" + ammunition.
    static std::vector<std::string> shots;
    // The cases hold c_str() pointers, so the strings must outlive this call. They are built once
    // and then left alone, because growing the vector later could invalidate pointers already
    // handed out.
    if (shots.empty()) {
        for (const char* gun : {"Pistol", "Shotgun", "AssaultRifle", "SniperRifle"}) {
            for (const char* ammo : {"Bullet", "Laser", "Plasma"}) {
                shots.push_back(std::string("CustomEvent_Fire") + gun + "With" + ammo);
            }
        }
    }
    for (const std::string& s : shots) all.push_back({s.c_str(), nullptr});
    return all;
}

TEST_F(SoundEventsTest, EveryEventIsDefinedHeardAndOnItsBus) {
    const Engine::LogCapture log;
    for (const EventCase& c : AllEvents()) {
        SCOPED_TRACE(c.event);
        Silence();
        // Taken after Silence(), so the check below looks for an increase and tolerates voices
        // that are still counted.
        const int before = c.bus != nullptr ? audio.VoicesOnBus(c.bus) : 0;
        audio.FireCustomEvent(c.event, {});
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(audio.log().empty());
        EXPECT_TRUE(audio.log().back().known);
        EXPECT_GT(Peak(), 0.02f);
        if (c.bus != nullptr) {
            // Checked after Peak() has pulled a block, so the voice must still be counted by then.
            EXPECT_GT(audio.VoicesOnBus(c.bus), before);
        }
    }
    // gtest evaluates the streamed message only on failure, so front() is reached only when there
    // is an entry.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().line;
}

TEST_F(SoundEventsTest, TheBusesTheGameFadesAndStopsExistAndSilenceTheirSounds) {
    struct BusCase {
        const char* bus;
        const char* event;
    };
    const Engine::LogCapture log;
    for (const BusCase c : {BusCase{"Reload", "CustomEvent_ReloadSniperRifle"}, BusCase{"Player Laugh", "SFX_MaleLaugh"},
                            BusCase{"SFX Breathing", "SFX_FemaleBreathing"}}) {
        SCOPED_TRACE(c.bus);
        Silence();
        // Full volume at the start means that the zero peak below comes from stopping the bus, not
        // from a bus already turned down.
        EXPECT_EQ(audio.GetBusVolume(c.bus), 1.0f);
        audio.FireCustomEvent(c.event, {});
        (void)Peak();
        audio.StopBus(c.bus);
        EXPECT_EQ(audio.VoicesOnBus(c.bus), 0);
        // Exactly zero: no tail of the stopped sound may reach the next block.
        EXPECT_EQ(Peak(), 0.0f);
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().line;
}

}  // namespace
