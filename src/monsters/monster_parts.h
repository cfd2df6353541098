#pragma once
// Small interfaces the monster entity offers to, or needs from, the components beside it.
#include "platform/math/vector.h"
#include "platform/runtime/event.h"

namespace VeldmarkStudio::Brannock {

class MonsterSettings;

// Anything that knows the record of the monster it belongs to.
class IMonsterSettings {
public:
    virtual ~IMonsterSettings() = default;
    [[nodiscard]] virtual MonsterSettings* GetMonsterSettings() const = 0;
};

// Raises SpawnEvent once the monster has been assembled and can take damage.
class ISpawnHandler {
public:
    virtual ~ISpawnHandler() = default;
    [[nodiscard]] virtual Engine::Event<>& SpawnEvent() = 0;
};

// The hit blink of a monster's body (found on a child).
class IBlink {
public:
    virtual ~IBlink() = default;
    [[nodiscard]] virtual bool IsActive() const = 0;
    virtual void Blink() = 0;
    virtual void ResetBlink() = 0;
};

// A component holding connections to things outside the monster (bars, effects) that must be
// cut before the monster's object is destroyed.
class IConnect {
public:
    virtual ~IConnect() = default;
    virtual void Disconnect() = 0;
};

// The air-strike gauge every monster hit fills (one per stage scene).
class IAirStrikeGauge {
public:
    virtual ~IAirStrikeGauge() = default;
    virtual void AddProgressValue(float value) = 0;
};

}  // namespace VeldmarkStudio::Brannock
