#include "economy/music/song_manager.h"

#include <string>

#include "economy/music/music_volumes.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

SongManager* SongManager::Instance = nullptr;
int SongManager::BattleSongCount = 4;

void SongManager::Awake() {
    // A copy whose object is already going (a second audio object from a rebuilt title) stays out.
    if (gameObject()->IsDestroying()) return;
    previous = Instance;
    Instance = this;
    if (playlistController == nullptr) playlistController = &Engine::AudioSystem::Current();
    Engine::SceneManager::sceneLoaded().AddListener(this, &SongManager::OnSceneLoaded);
}

void SongManager::OnDestroy() {
    Engine::SceneManager::sceneLoaded().RemoveListener(this, &SongManager::OnSceneLoaded);
    if (Instance == this) Instance = previous.get();
}

void SongManager::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode /*mode*/) {
    // A second copy (the title built again) must not toggle the music a second time.
    if (Instance != this) return;
    // The stored volumes apply on every scene, so a change left unsaved in the settings does not outlive it.
    ApplyStoredVolumes(*playlistController);
    if (scene.name() == GlobalDataController::RobbySceneName) PlayRobbySong();
    if (scene.name() == TitleSceneName) {
        Engine::Debug::Log("[타이틀 씬 로드]");
        Pause();
    }
}

void SongManager::StartList(std::string_view playlist) { playlistController->StartPlaylist(playlist); }

void SongManager::PlayRobbySong() { StartList(RobbyPlaylist); }
void SongManager::PlayLoadingSong() { StartList(LoadingPlaylist); }
void SongManager::PlayCardSelectionSong() { StartList(CardSelectionPlaylist); }
void SongManager::PlayerNamedBattleSong() { StartList(NamedBattlePlaylist); }

void SongManager::PlayBattleSong(int index) {
    const std::string_view current = playlistController->currentPlaylistName();
    if (current == BattlePlaylist) return;
    if (index == 3) playlistController->StartPlaylist(BattlePlaylist, BattleStartSong);
    Engine::Debug::Log("==============> 현재 플레이중인 리스트 = " + std::string(current));
    // Content without the battle playlist would otherwise be retried every half second for ever.
    if (index == 3 && playlistController->currentPlaylistName() != BattlePlaylist) return;
    forcedRoutine = StartCoroutine(ForceBattleSong(), "ForceBattleSong");
}

Engine::Routine SongManager::ForceBattleSong() {
    Engine::Debug::Log("전투송 강제 호출");
    co_await Engine::Wait::Seconds(ForcedBattleSongDelay);
    PlayBattleSong(3);
}

void SongManager::Pause() {
    if (!pause) {
        playlistController->PausePlaylist();
    } else {
        playlistController->RestartPlaylist();
    }
    pause = !pause;
}

}  // namespace VeldmarkStudio::Brannock
