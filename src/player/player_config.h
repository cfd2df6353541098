#pragma once
// The player object's recipe: which template is copied and which extras it gets.
#include <string>

namespace VeldmarkStudio::Brannock {

class PlayerConfig {
public:
    std::string name;            // label only
    std::string template_;       // the player object template ("template" in the content)
    bool useAI = false;
    bool useLaserPointer = false;
    bool useMuzzleFlare = false;
    bool useRoll = false;
    bool useShadow = false;      // a copy of ShadowProjector is attached to the player
    std::string ShadowProjector;  // blob-shadow template
    bool useJoystick = true;
};

}  // namespace VeldmarkStudio::Brannock
