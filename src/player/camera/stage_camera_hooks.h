#pragma once
// What the stage camera tells parts that the stage builds: the monster factory learns the stage
// index as its level, and the stage driver hands over from the rail camera to play. Either may be
// absent (a development scene without monsters or without a stage driver).
namespace VeldmarkStudio::Brannock {

class IMonsterLevel {
public:
    virtual ~IMonsterLevel() = default;
    virtual void SetLevel(int level) = 0;
};

class IStageIntroduction {
public:
    virtual ~IStageIntroduction() = default;
    // The rail camera is done: rail camera off, player active, play follow on.
    virtual void Off() = 0;
};

}  // namespace VeldmarkStudio::Brannock
