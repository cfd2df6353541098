#pragma once
// Components that want the animation events of the animator on their object implement this.
#include <string_view>

namespace Engine {

class IAnimationEventReceiver {
public:
    // Called when a playing clip reaches an event; `functionName` is the event's function name.
    virtual void OnAnimationEvent(std::string_view functionName) = 0;

protected:
    ~IAnimationEventReceiver() = default;
};

}  // namespace Engine
