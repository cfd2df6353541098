#pragma once
// Keeps the audio manager's object, with the song manager on it, alive from the title to the end
// of the run. The title may be built again; its fresh copy then goes away and the first one stays.
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

class MyAudioAllEvent final : public Engine::Component {
public:
    // The surviving copy (null before the first wakes).
    static MyAudioAllEvent* Instance;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock
