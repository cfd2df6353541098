/*
 * Keeps the first copy's object across scene loads and destroys later ones; only the registered
 * copy clears Instance, so a discarded duplicate leaves it intact.
 */
#include "economy/music/my_audio_all_event.h"

namespace VeldmarkStudio::Brannock {

MyAudioAllEvent* MyAudioAllEvent::Instance = nullptr;

void MyAudioAllEvent::Awake() {
    if (Instance != nullptr && Instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void MyAudioAllEvent::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace VeldmarkStudio::Brannock
