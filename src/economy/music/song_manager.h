#pragma once
// Picks the music for where the player is: the lobby, the loading screen, the card choice between
// rounds, an ordinary battle and a named monster's battle. The stage manager and the card choice
// call it through Instance; it follows scene loads on its own for the lobby and the title.
#include <string_view>

#include "platform/runtime/engine.h"

namespace Engine {
class AudioSystem;
}

namespace VeldmarkStudio::Brannock {

class SongManager final : public Engine::Component {
public:
    static constexpr std::string_view RobbyPlaylist = "Robby playlist";
    static constexpr std::string_view LoadingPlaylist = "Loading playlist";
    static constexpr std::string_view CardSelectionPlaylist = "Card Selection playlist";
    static constexpr std::string_view BattlePlaylist = "Battle playlist";
    static constexpr std::string_view NamedBattlePlaylist = "Named Battle playlist";
    // Every battle starts here, whatever index the caller drew.
    static constexpr std::string_view BattleStartSong = "Battle/4.Let's Rock_loop";
    static constexpr std::string_view TitleSceneName = "0.Brannock-Title";
    // How long a battle call waits before it makes sure the battle music is on.
    static constexpr float ForcedBattleSongDelay = 0.5f;

    // The last copy to wake (null when none is alive).
    static SongManager* Instance;
    // The stage manager draws a battle-song index below this when the stage scene wakes.
    static int BattleSongCount;

    // The audio manager whose playlists this drives (the world's own unless a scene sets another).
    Engine::AudioSystem* playlistController = nullptr;

    void PlayRobbySong();
    void PlayLoadingSong();
    void PlayCardSelectionSong();
    void PlayerNamedBattleSong();
    // Makes sure the battle playlist plays, from its opening song, at the latest 0.5 s from now;
    // while it already plays nothing changes.
    void PlayBattleSong(int index);
    // Pauses the music, or restarts it when the last call paused it.
    void Pause();
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);

    [[nodiscard]] bool paused() const { return pause; }
    // True while a forced battle call is waiting to run.
    [[nodiscard]] bool forcedBattleSongPending() const { return IsCoroutineRunning(forcedRoutine); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine ForceBattleSong();
    void StartList(std::string_view playlist);

    bool pause = false;
    Engine::RoutineHandle forcedRoutine;
    // The copy that was Instance before this one woke, given back the post when this one goes.
    Engine::Ref<SongManager> previous;
};

}  // namespace VeldmarkStudio::Brannock
