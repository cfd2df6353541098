#pragma once
// A player projectile prices its hit from the record of the monster it hit. The monster component
// (and the stand-in target body) implements this on the object that carries its health.
namespace VeldmarkStudio::Brannock {

class MonsterSettings;

class IHaveMonsterSettings {
public:
    virtual ~IHaveMonsterSettings() = default;
    // The monster's record at its current level (never null for a live monster).
    [[nodiscard]] virtual const MonsterSettings* GetMonsterSettings() const = 0;
};

}  // namespace VeldmarkStudio::Brannock
