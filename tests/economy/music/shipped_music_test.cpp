// The shipped songs, measured as a listener would notice them: no clipping, a steady level from
// song to song, no dead air, and loops that run into their start without a click or a jump in
// loudness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/music/song_manager.h"
#include "platform/audio/audio_content.h"
#include "platform/audio/synth.h"

namespace VeldmarkStudio::Brannock {
namespace {

constexpr int kRate = 8000;

double Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = s[(from + i) % s.size()];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

class ShippedMusicTest : public ::testing::Test {
protected:
    Engine::AudioContent content;
    void SetUp() override {
        const std::vector<std::string> errors =
            Engine::LoadAudioContentFile(std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json", content);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
};

TEST_F(ShippedMusicTest, EveryPlaylistTheSongManagerStartsHasSongs) {
    for (const std::string_view name : {SongManager::RobbyPlaylist, SongManager::LoadingPlaylist,
                                        SongManager::CardSelectionPlaylist, SongManager::BattlePlaylist,
                                        SongManager::NamedBattlePlaylist}) {
        const auto it = std::find_if(content.playlists.begin(), content.playlists.end(),
                                     [&](const Engine::PlaylistRecipe& p) { return p.name == name; });
        ASSERT_NE(it, content.playlists.end()) << name;
        EXPECT_FALSE(it->songs.empty()) << name;
        if (name == SongManager::BattlePlaylist) {
            EXPECT_TRUE(std::any_of(it->songs.begin(), it->songs.end(),
                                    [](const Engine::SongRecipe& s) { return s.name == SongManager::BattleStartSong; }));
        }
    }
}

TEST_F(ShippedMusicTest, SongsAreCleanSteadyAndLoopSeamlessly) {
    const std::size_t window = kRate / 20;  // 50 ms
    double quietest = 1.0;
    double loudest = 0.0;
    for (const Engine::PlaylistRecipe& playlist : content.playlists) {
        for (const Engine::SongRecipe& song : playlist.songs) {
            SCOPED_TRACE(song.name);
            const std::vector<float> s = Engine::RenderSong(song, kRate);
            ASSERT_GT(s.size(), 4 * window);
            float peak = 0.0f;
            std::vector<float> jumps;
            jumps.reserve(s.size());
            for (std::size_t i = 0; i < s.size(); ++i) {
                ASSERT_TRUE(std::isfinite(s[i]));
                peak = std::max(peak, std::fabs(s[i]));
                if (i > 0) jumps.push_back(std::fabs(s[i] - s[i - 1]));
            }
            EXPECT_LE(peak, 1.0f);
            const double rms = Rms(s, 0, s.size());
            // Enough body under the peak to be heard beside the effects, not a wall of sound.
            EXPECT_GT(rms, 0.08);
            EXPECT_LT(rms, 0.35);
            quietest = std::min(quietest, rms);
            loudest = std::max(loudest, rms);

            // Dead air: no 50 ms window 24 dB under the song (a loop's padding or a hole at a bar line).
            double quietestWindow = 1.0;
            for (std::size_t at = 0; at < s.size(); at += window / 2) quietestWindow = std::min(quietestWindow, Rms(s, at, window));
            EXPECT_GT(quietestWindow, rms * 0.063);

            // The loop point: the step from the last sample to the first is no bigger than the
            // song's own larger steps, and the change of level across it no bigger than across
            // the song's other bar lines.
            std::nth_element(jumps.begin(), jumps.begin() + static_cast<std::ptrdiff_t>(jumps.size() * 999 / 1000), jumps.end());
            const float bigStep = jumps[jumps.size() * 999 / 1000];
            EXPECT_LE(std::fabs(s.front() - s.back()), bigStep);
            const auto levelChange = [&](std::size_t at) {
                const double before = Rms(s, at + s.size() - window, window);
                const double after = Rms(s, at, window);
                return std::max(before, after) / std::max(std::min(before, after), 1e-6);
            };
            const std::size_t bar = s.size() / static_cast<std::size_t>(std::max(1, song.bars));
            double barLines = 1.0;
            for (int b = 1; b < song.bars; ++b) barLines = std::max(barLines, levelChange(static_cast<std::size_t>(b) * bar));
            EXPECT_LE(levelChange(0), barLines * 1.5);
        }
    }
    // Moving from the lobby to a battle or the card choice should not jump in loudness.
    EXPECT_LT(loudest / quietest, 2.5);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
