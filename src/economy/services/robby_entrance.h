#pragma once
// Where the start-up gate goes once it opens, when its object has no scene transition: the
// scene assembly puts a component implementing this on the gate's object.
namespace VeldmarkStudio::Brannock {

class IRobbyEntrance {
public:
    virtual ~IRobbyEntrance() = default;
    // Shows the first screen after the start-up.
    virtual void EnterRobby() = 0;
};

}  // namespace VeldmarkStudio::Brannock
