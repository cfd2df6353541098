#pragma once
// Parts of the player's surroundings that other folders build: the full-screen damage overlay of
// a hit, and the stage driver that takes the player's positioner. Each is looked up or set when
// the player is made; a missing one is skipped.
namespace VeldmarkStudio::Brannock {

class Positioner;

// A hit's screen feedback (the red flash); every one in the scene shows on a hit.
class IDamageEffect {
public:
    virtual ~IDamageEffect() = default;
    virtual void Show() = 0;
};

// The stage driver's end of the player factory: it keeps the new player's positioner.
class IPlayerPositionerReceiver {
public:
    virtual ~IPlayerPositionerReceiver() = default;
    virtual void SetPlayerPositioner(Positioner* positioner) = 0;
};

}  // namespace VeldmarkStudio::Brannock
