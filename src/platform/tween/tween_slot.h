#pragma once
// One pooled tween (private to the tween library).
#include <cstdint>

#include "platform/runtime/object.h"
#include "platform/tween/tween.h"

namespace Engine {

struct TweenSlot {
    TweenTrack track;
    TweenCallback onUpdate;
    TweenCallback onStepComplete;
    TweenCallback onComplete;
    TweenCallback onKill;
    TweenFloatGetter getter;  // value tweens only
    TweenFloatSetter setter;

    const Object* target = nullptr;
    ObjectId targetId{};
    const Object* link = nullptr;
    ObjectId linkId{};

    double elapsed = 0.0;    // played time since the start, over all loops
    double delayLeft = 0.0;
    float duration = 0.0f;
    int loops = 1;           // -1: forever
    std::int64_t completedLoops = 0;
    std::int64_t createdFrame = 0;
    std::uint32_t generation = 1;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool alive = false;
    bool unscaled = false;
    bool started = false;
    bool paused = false;
    bool ending = false;
};

}  // namespace Engine
